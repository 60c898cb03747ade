// The default tool paths, and where the POSIX tag tool is looked for.

#include "jobs/tool_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace dunefold::testing {
namespace {

namespace fs = std::filesystem;

TEST(DefaultToolPaths, BareNamesForEachHost) {
  const ToolPaths batch = DefaultToolPaths(Dialect::Batch, "");
  const ToolPaths sh = DefaultToolPaths(Dialect::Sh, "");
  EXPECT_EQ(batch[Tool::Lame], "lame.exe");
  EXPECT_EQ(batch[Tool::Tag], "tag.exe");
  EXPECT_EQ(batch[Tool::Wvunpack], "wvunpack.exe");
  EXPECT_EQ(sh[Tool::Lame], "lame");
  EXPECT_EQ(sh[Tool::Tag], "dunefold-tag");
  EXPECT_EQ(sh[Tool::Mppdec], "mpcdec");
}

// What stands beside the program under the name dunefold-tag, and whether the POSIX
// default then names it by its full path.
struct BesideCase {
  std::string what;
  bool used;
};

class TagToolBeside : public ::testing::TestWithParam<BesideCase> {};

TEST_P(TagToolBeside, IsTheDefaultOnlyWhenItCanRun) {
  const BesideCase& c = GetParam();
  TempDir tmp;
  const std::string folder = tmp.MakeFolder("bin dir 'x'");
  const std::string tool = folder + "/dunefold-tag";
  if (c.what == "program") {
    tmp.Write("bin dir 'x'/dunefold-tag", "#!/bin/sh\n");
    fs::permissions(tool, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  } else if (c.what == "not executable") {
    tmp.Write("bin dir 'x'/dunefold-tag", "#!/bin/sh\n");
    fs::permissions(tool, fs::perms::owner_read | fs::perms::owner_write);
  } else if (c.what == "folder") {
    tmp.MakeFolder("bin dir 'x'/dunefold-tag");
  }

  const ToolPaths sh = DefaultToolPaths(Dialect::Sh, folder);
  EXPECT_EQ(sh[Tool::Tag], c.used ? tool : "dunefold-tag");
  EXPECT_EQ(sh[Tool::Lame], "lame");  // the other tools stay bare names
  // A batch script runs tag.exe, whatever this machine holds.
  EXPECT_EQ(DefaultToolPaths(Dialect::Batch, folder)[Tool::Tag], "tag.exe");
}

std::vector<BesideCase> BesideCases() {
  std::vector<BesideCase> cases = {{"program", true}, {"nothing", false}, {"folder", false}};
#ifndef _WIN32
  cases.push_back({"not executable", false});  // Windows has no execute permission
#endif
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Cases, TagToolBeside, ::testing::ValuesIn(BesideCases()),
                         [](const ::testing::TestParamInfo<BesideCase>& param) {
                           std::string name = param.param.what;
                           for (char& ch : name) {
                             if (ch == ' ') ch = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace dunefold::testing
