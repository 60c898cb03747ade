#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dunefold {

// On Windows the programs run in the UTF-8 code page (their manifests ask for it), so the
// core's texts hold any file name. Files that other programs read byte for byte (the job
// script that cmd runs, the settings files that earlier versions wrote) keep the
// system's ANSI code page wherever their text fits it. On POSIX the texts are the bytes
// of the names as they are, and nothing here changes them.

// The text in the system's ANSI code page; nullopt when a character has no exact
// counterpart there (a look-alike never takes its place). The text itself where the
// program's texts are in that code page already (POSIX, or a Windows that ignores the
// manifest).
std::optional<std::string> ToAnsiCodePage(std::string_view text);

// Whether the system's OEM code page, in which a console reads batch files unless told
// otherwise, holds every character of the text exactly. True on POSIX.
bool FitsOemCodePage(std::string_view text);

// Bytes in the system's ANSI code page as the program's text.
std::string FromAnsiCodePage(std::string_view bytes);

// The UTF-8 byte order mark, which opens a settings file that is in UTF-8.
inline constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// A settings file (dunefold.ini, presets.cfg) as text: a file that starts with the UTF-8
// byte order mark is UTF-8; any other is in the ANSI code page, as the programs have
// always written it.
std::string SettingsText(std::string_view bytes);

// The bytes of a settings file for the text: the ANSI code page when the text fits it,
// so that a file stays what an earlier version reads; else UTF-8 after the mark.
std::string SettingsBytes(std::string_view text);

}  // namespace dunefold
