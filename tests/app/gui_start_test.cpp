#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/run_program.h"
#include "support/temp_folder.h"

// The desktop program as a whole, started from a shell on this machine.
namespace dunefold {
namespace {

using testing::ReadFile;
using testing::RunRedirected;
using testing::TempDir;

constexpr const char* kNoDisplayLine =
    "DUNEFOLD needs a graphical desktop; no display was found (DISPLAY / WAYLAND_DISPLAY unset)\n";

struct Started {
  int status;
  std::string out;
  std::string err;
};

// Runs the program with the three variables that tell where windows go set to the
// given values (nullptr: unset), and settings kept inside the scratch folder.
Started StartWith(const TempDir& dir, const char* display, const char* wayland,
                  const char* platform) {
  const auto put = [](const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  };
  put("DISPLAY", display);
  put("WAYLAND_DISPLAY", wayland);
  put("QT_QPA_PLATFORM", platform);
  setenv("XDG_CONFIG_HOME", dir.str().c_str(), 1);
  const std::string out = dir / "out.txt";
  const std::string err = dir / "err.txt";
  const int status = RunRedirected({DUNEFOLD_GUI_PATH, dir / "a.wav"}, out, err, false);
  return {status, ReadFile(out), ReadFile(err)};
}

TEST(GuiStartTest, WithoutAnyDisplayItSaysSoInOneLineAndExitsWithOne) {
  struct Case {
    const char* label;
    const char* value;  // of all three variables
  };
  for (const Case& c : {Case{"unset", nullptr}, Case{"empty", ""}}) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    const Started run = StartWith(dir, c.value, c.value, c.value);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, kNoDisplayLine);
    EXPECT_EQ(run.out, "");
  }
}

TEST(GuiStartTest, ADisplayNameLeavesTheConnectionToQt) {
  // No X server answers there, so Qt itself gives up; the line is not ours.
  TempDir dir;
  const Started run = StartWith(dir, ":65123", nullptr, nullptr);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.status, 1);
  EXPECT_EQ(run.err.find("needs a graphical desktop"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace dunefold
