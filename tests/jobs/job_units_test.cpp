#include "jobs/job_units.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "job_test_support.h"
#include "support/temp_folder.h"
#ifndef _WIN32
#include "support/run_program.h"
#endif

namespace dunefold {
namespace {

using testing::ShRequest;

TEST(JobUnitsTest, OneLineAUnitAndOnlyForShJobs) {
  JobRequest r = ShRequest({{"01.wav", "/lib/A/", "Lib/A/"},
                            {"02.wav", "/lib/A/", "Lib/A/"},
                            SourceEntry::AlbumSeparator(),
                            {"01.wav", "/lib/B/", "Lib/B/"},
                            SourceEntry::AlbumSeparator()});
  r.gapless = true;
  const JobResult albums = BuildUnitLines(JobKind::Encode, r, false);
  ASSERT_FALSE(albums.IsStop()) << albums.stopMessage;
  EXPECT_EQ(std::count(albums.script.begin(), albums.script.end(), '\n'), 2);
  EXPECT_TRUE(albums.script.starts_with("sh -c \"$(printf %b '")) << albums.script;

  r.gapless = false;
  EXPECT_EQ(BuildUnitLines(JobKind::Encode, r, false).stopMessage, kAlbumSeparatorsOnlyInNogap);
  r.entries.pop_back();
  r.entries.erase(r.entries.begin() + 2);
  const JobResult files = BuildUnitLines(JobKind::Decode, r, false);
  EXPECT_EQ(std::count(files.script.begin(), files.script.end(), '\n'), 3);
  r.dialect = Dialect::Batch;
  EXPECT_EQ(BuildUnitLines(JobKind::Encode, r, false).stopMessage, kUnitsNeedSh);
}

#ifndef _WIN32
// What sh makes of a line is the unit's own job script, after its folders and (with
// an update) the test that ends it when its outputs are up to date; names that sh,
// printf and quotes treat specially come through whole.
TEST(JobUnitsTest, ALineIsTheUnitsJobScriptWhateverItsNames) {
  const std::string name = "01 it's \\n \\\\ 100% $x \"q\"\nnext.wav";
  JobRequest r = ShRequest({{name, "/lib/A b/", "Lib/A b/"}});
  const JobResult line = BuildUnitLines(JobKind::Encode, r, true);
  ASSERT_FALSE(line.IsStop()) << line.stopMessage;
  ASSERT_EQ(std::count(line.script.begin(), line.script.end(), '\n'), 1);

  // The line with printf's output shown rather than run.
  testing::TempDir dir;
  const std::string shown = "printf %s " + line.script.substr(std::string("sh -c ").size());
  ASSERT_EQ(testing::RunRedirected({"sh", "-c", shown}, dir / "out", dir / "err", false), 0)
      << testing::ReadFile(dir / "err");

  JobRequest unit = r;
  unit.programFolder = "/";
  unit.pauseWanted = false;
  const std::string output = "'/mp3/Lib/A b/01 it'\\''s \\n \\\\ 100% $x \"q\"\nnext.mp3'";
  const std::string source = "'/lib/A b/01 it'\\''s \\n \\\\ 100% $x \"q\"\nnext.wav'";
  EXPECT_EQ(testing::ReadFile(dir / "out"), "mkdir -p -- '/mp3/Lib/A b/' || exit 1\nup=1\n{ [ -s " +
                                                output + " ] && ! [ " + source + " -nt " + output +
                                                " ]; } || up=\n[ -z \"$up\" ] || exit 0\n" +
                                                BuildEncodeScript(unit).script);
}
#endif

}  // namespace
}  // namespace dunefold
