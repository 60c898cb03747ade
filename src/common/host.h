#pragma once

#include <string>

#include "common/path_style.h"

namespace dunefold {

// The two job script dialects: Windows batch (go.bat) and POSIX sh (go.sh).
enum class Dialect { Batch, Sh };

constexpr PathStyle StyleOf(Dialect dialect) {
  return dialect == Dialect::Batch ? PathStyle::Windows : PathStyle::Posix;
}

constexpr Dialect NativeDialect() {
  return NativePathStyle() == PathStyle::Windows ? Dialect::Batch : Dialect::Sh;
}

// The system's version record as GetVersionExA fills it; `queried` is false when the
// call failed or the system is not Windows.
struct OsVersion {
  bool queried = false;
  int platform = 0;  // 1: the 9x family, 2: the NT family
  int major = 0;
  int minor = 0;
};

OsVersion QueryOsVersion();

bool IsWinNT4(const OsVersion& v);
bool IsWin2000(const OsVersion& v);
bool IsWinXP(const OsVersion& v);
// Every NT-family version after XP (5.2 and later).
bool IsWinAfterXP(const OsVersion& v);

// A console job closes when it ends; on every NT-family Windows from 4 on the script
// pauses so that the user can read what it printed. None on the 9x family.
bool PauseTrailerWanted(const OsVersion& v);

// The folder that holds settings, presets and the job script, without a trailing
// separator unless it is a root. Windows: the executable's folder. POSIX: the per-user
// folder $XDG_CONFIG_HOME/dunefold (~/.config/dunefold), created on first use.
std::string ProgramFolder(bool create = true);

// The running executable's path, and the folder that holds it without a trailing
// separator.
std::string ExecutablePath();
std::string ExecutableFolder();

// Joins a folder and a file name with one separator of the style.
std::string JoinPath(const std::string& folder, const std::string& name, PathStyle style);

}  // namespace dunefold
