#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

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

// Options answer as dunefold-cli's do, without a display, and never become list rows.
TEST(GuiStartTest, OptionsAnswerAndEndWithoutADisplay) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string outStart;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"--help"}, 0, "Usage: dunefold [OPTION]... [--] [FILE|FOLDER]...\n", ""},
      {{"a.wav", "-h"}, 0, "Usage: dunefold", ""},
      {{"--version"}, 0, std::string("dunefold ") + DUNEFOLD_VERSION_TEXT + "\n", ""},
      {{"--nonsense", "a.wav"},
       2,
       "",
       "dunefold: unknown option --nonsense (see dunefold --help)\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    setenv("XDG_CONFIG_HOME", dir.str().c_str(), 1);
    std::vector<std::string> argv = {DUNEFOLD_GUI_PATH};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const int status = RunRedirected(argv, dir / "out.txt", dir / "err.txt", false);
    EXPECT_EQ(status, c.status) << c.args.front();
    EXPECT_EQ(ReadFile(dir / "out.txt").rfind(c.outStart, 0), 0u) << ReadFile(dir / "out.txt");
    EXPECT_EQ(ReadFile(dir / "err.txt"), c.err);
    EXPECT_FALSE(std::filesystem::exists(dir / "dunefold")) << "no settings are written";
  }
}

// After Qt took its own options, a one-dash option neither knows is refused too.
TEST(GuiStartTest, AnOptionQtDoesNotKnowIsRefusedToo) {
  TempDir dir;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("XDG_CONFIG_HOME", dir.str().c_str(), 1);
  const int status = RunRedirected({DUNEFOLD_GUI_PATH, "-x", "--", "-a.wav"}, dir / "out.txt",
                                   dir / "err.txt", false);
  EXPECT_EQ(status, 2);
  // Qt may say a word of its own first.
  EXPECT_TRUE(
      ReadFile(dir / "err.txt").ends_with("dunefold: unknown option -x (see dunefold --help)\n"))
      << ReadFile(dir / "err.txt");
  EXPECT_FALSE(std::filesystem::exists(dir / "dunefold/dunefold.ini"));
}

}  // namespace
}  // namespace dunefold
