#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dunefold {

// The code points of a UTF-8 text; nullopt when it is not well-formed UTF-8 (overlong
// forms, surrogates and values above U+10FFFF included).
std::optional<std::u32string> DecodeUtf8(std::string_view text);

}  // namespace dunefold
