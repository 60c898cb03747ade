/*
 * Tests how tools are found before a job runs. LookUpTool resolves one tool text, for a given
 * dialect and program folder, into found or missing with a reason. ToolsNeeded picks the tools
 * that a job kind and its source files call for, and MissingToolsMessage joins the failed lookups
 * of those tools into one message. PATH is set per test through ScopedPath, and programs are small
 * files given execute permission inside TempDirs.
 */
#include "jobs/tool_check.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_folder.h"

namespace dunefold {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

}  // namespace

// Lets gtest print a ToolLookup as found or missing with its text when an EXPECT_EQ fails; it sits
// in namespace dunefold, outside the anonymous namespace.
void PrintTo(const ToolLookup& lookup, std::ostream* out) {
  *out << (lookup.found ? "found" : "missing") << " \"" << lookup.text << "\"";
}

namespace {

// Sets PATH for one test and puts the old one back.
class ScopedPath {
 public:
  explicit ScopedPath(const std::string& value) {
    // old_ stays empty when PATH was unset; otherwise the text is copied into a string at once,
    // before Set changes the environment.
    if (const char* old = std::getenv("PATH")) old_ = old;
    Set(value);
  }
  ~ScopedPath() { Set(old_ ? *old_ : std::string()); }

 private:
  static void Set(const std::string& value) {
#ifdef _WIN32
    _putenv_s("PATH", value.c_str());
#else
    ::setenv("PATH", value.c_str(), 1);
#endif
  }
  std::optional<std::string> old_;
};

// Writes a shell-script header and grants the owner read, write and execute, which makes the file
// count as a program on POSIX.
std::string MakeProgram(const TempDir& dir, const std::string& relative) {
  const std::string path = dir.Write(relative, "#!/bin/sh\n");
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

#ifndef _WIN32
TEST(LookUpTool, ASkJobFindsBareNamesOnPathAndPathsAsTheyStand) {
  TempDir bin;
  TempDir program;
  const std::string lame = MakeProgram(bin, "lame");
  const std::string notes = bin.Write("notes", "text");  // not a program: no execute bit
  fs::permissions(notes, fs::perms::owner_read | fs::perms::owner_write);
  MakeProgram(program, "tools/flac");
  // The first PATH entry does not exist, so a lookup must pass over it to reach bin.
  ScopedPath path("/nonexistent:" + bin.str());
  // Bare names are searched on PATH and report the full path found. Texts with a slash are taken
  // relative to the program folder and report plain found. Nothing is trimmed, so "lame " with a
  // trailing blank is missing.
  const struct {
    const char* text;
    ToolLookup expected;
  } cases[] = {
      {"lame", {true, "found: " + lame}},
      {"faad", {false, "not found on PATH"}},
      {"notes", {false, "not found on PATH"}},
      {"", {false, "no path given"}},
      {"tools/flac", {true, "found"}},  // from the program folder, where the job starts
      {"tools/oggdec", {false, "not found"}},
      {"lame ", {false, "not found on PATH"}},  // used as typed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LookUpTool(c.text, Dialect::Sh, program.str()), c.expected);
  }
  EXPECT_EQ(LookUpTool(lame, Dialect::Sh, program.str()), (ToolLookup{true, "found"}));
  EXPECT_EQ(LookUpTool(notes, Dialect::Sh, program.str()), (ToolLookup{false, "not found"}));
  EXPECT_EQ(LookUpTool(program / "tools", Dialect::Sh, program.str()),
            (ToolLookup{false, "not found"}))
      << "a folder is no program";
}
#endif

TEST(LookUpTool, ABatchJobFindsABareNameInTheProgramFolderFirstWithItsExtensions) {
  TempDir program;
  TempDir bin;
  MakeProgram(program, "lame.EXE");  // as PATHEXT spells it, for a case-sensitive test system
  const std::string faad = MakeProgram(bin, "faad.EXE");
#ifdef _WIN32
  ScopedPath path(bin.str());
#else
  ScopedPath path(bin.str() + ";");  // the separator a Windows PATH uses
#endif
  // A bare name found in the program folder reports plain found, while one found only on PATH
  // reports its full path. A name with its extension in neither place is missing on PATH.
  EXPECT_EQ(LookUpTool("lame.EXE", Dialect::Batch, program.str()), (ToolLookup{true, "found"}));
  EXPECT_EQ(LookUpTool("lame", Dialect::Batch, program.str()), (ToolLookup{true, "found"}));
  EXPECT_EQ(LookUpTool("faad", Dialect::Batch, program.str()),
            (ToolLookup{true, "found: " + faad}));
  EXPECT_EQ(LookUpTool("flac.exe", Dialect::Batch, program.str()),
            (ToolLookup{false, "not found on PATH"}));
}

TEST(ToolsNeeded, LameTheSourcesDecodersAndTheTagToolWhenItTags) {
  JobRequest request;
  request.dialect = Dialect::Sh;
  request.entries = {{"a.flac", "/m/"}, {"b.MP3", "/m/"},  SourceEntry::AlbumSeparator(),
                     {"c.ogg", "/m/"},  {"d.flac", "/m/"}, {"notes.txt", "/m/"}};
  // Tools come in Tool order, not entry order: c.ogg follows a.flac, yet Oggdec comes before Flac.
  // d.flac adds no second Flac, and neither the MP3 nor the txt source adds a tool.
  EXPECT_EQ(ToolsNeeded(JobKind::Encode, request),
            (std::vector<Tool>{Tool::Lame, Tool::Oggdec, Tool::Flac}));
  request.tagging = true;
  request.tags.method = TagMethod::Auto;
  EXPECT_EQ(ToolsNeeded(JobKind::Encode, request),
            (std::vector<Tool>{Tool::Lame, Tool::Tag, Tool::Oggdec, Tool::Flac}));
  // With tagging on but the method set to None, the tag tool is dropped again.
  request.tags.method = TagMethod::None;
  EXPECT_EQ(ToolsNeeded(JobKind::Encode, request),
            (std::vector<Tool>{Tool::Lame, Tool::Oggdec, Tool::Flac}));
  EXPECT_EQ(ToolsNeeded(JobKind::Decode, request), std::vector<Tool>{Tool::Lame});
  request.entries = {SourceEntry::AlbumSeparator()};
  EXPECT_TRUE(ToolsNeeded(JobKind::Encode, request).empty()) << "nothing to do needs nothing";
}

#ifndef _WIN32
TEST(MissingToolsMessage, NamesEachMissingToolAndWhyInToolOrder) {
  TempDir bin;
  TempDir program;
  MakeProgram(bin, "lame");
  ScopedPath path(bin.str());
  JobRequest request;
  request.dialect = Dialect::Sh;
  request.programFolder = program.str();
  request.tools = DefaultToolPaths(Dialect::Sh, "");
  request.tools[Tool::Flac] = "/opt/nowhere/flac";
  request.entries = {{"a.flac", "/m/"}, {"c.ogg", "/m/"}, {"d.wav", "/m/"}};
  // Lame is on PATH, so it is not named. The bare oggdec default and the absolute flac path each
  // fail with their own reason.
  EXPECT_EQ(MissingToolsMessage(JobKind::Encode, request),
            "The job needs tools that cannot be found: oggdec (not found on PATH), flac (not "
            "found)");
  request.entries = {{"d.wav", "/m/"}};
  EXPECT_EQ(MissingToolsMessage(JobKind::Encode, request), "");
}
#endif

}  // namespace
}  // namespace dunefold
