#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dunefold {

// Follows a name that is one of Windows's devices (CON, NUL, AUX, PRN, COM1, LPT1, ...,
// with any extension): opening it opens the device, not a file.
inline constexpr std::string_view kDeviceName = " is a device name on Windows";
// Follows a name that ends in a dot or a space, which Windows drops when it opens a file,
// so that another file (or folder) would be taken in its place.
inline constexpr std::string_view kNameEndsInDotOrSpace =
    " ends in a dot or a space, which Windows drops from a name";

// What Windows would not open as the name says, for a path in the Windows style: the
// path up to the first such part, followed by the reason; nullopt for a path whose
// every part Windows takes as it is.
std::optional<std::string> WindowsNameProblem(std::string_view path);

}  // namespace dunefold
