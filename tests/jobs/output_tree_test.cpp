#include "jobs/output_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "common/files.h"
#include "common/text.h"
#include "job_test_support.h"
#include "jobs/job_command.h"
#include "support/temp_folder.h"

namespace dunefold {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempDir;

const std::string kSep(1, SeparatorOf(NativePathStyle()));

// A relative path written with '/' in this system's spelling.
std::string Here(std::string relative) {
  std::replace(relative.begin(), relative.end(), '/', SeparatorOf(NativePathStyle()));
  return relative;
}

// A source and its output whose times differ by the given seconds (output minus source).
void Age(const std::string& source, const std::string& output, int outputNewerBy) {
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(NativePath(source), now - std::chrono::hours(1));
  fs::last_write_time(NativePath(output),
                      now - std::chrono::hours(1) + std::chrono::seconds(outputNewerBy));
}

// A library dropped as "FLAC" with its tree, and an output folder beside it.
struct Tree {
  Tree() {
    request.dialect = NativeDialect();
    request.tools = DefaultToolPaths(request.dialect);
    request.outputFolder = dir / "MP3" + kSep;
  }
  // A source at library/FLAC/<relative folder>/<name>, as the tree scan makes its row.
  SourceEntry& Add(const std::string& relativeFolder, const std::string& name) {
    const std::string folder = dir / Here("FLAC/" + relativeFolder) + kSep;
    dir.Write("FLAC/" + relativeFolder + "/" + name, "RIFF");
    const std::string tree = Here("FLAC/" + relativeFolder + "/");
    request.entries.push_back({name, folder, tree});
    return request.entries.back();
  }
  std::string Output(const std::string& relative) const {
    return dir / Here("MP3/FLAC/" + relative);
  }
  TempDir dir;
  JobRequest request;
};

TEST(OutputTreeTest, OutputsTakeTheirSourcesPlaceSoTwoAlbumsNeverCollide) {
  Tree t;
  t.Add("A/One", "01.wav");
  t.Add("B/Two", "01.wav");
  const auto outputs = PlanOutputs(JobKind::Encode, t.request);
  ASSERT_EQ(outputs.size(), 2u);
  EXPECT_EQ(outputs[0].output, t.Output("A/One/01.mp3"));
  EXPECT_EQ(outputs[1].output, t.Output("B/Two/01.mp3"));
  EXPECT_EQ(CheckJobFiles(JobKind::Encode, t.request).stopMessage, "");
  ASSERT_TRUE(CreateOutputFolders(JobKind::Encode, t.request).ok());
  EXPECT_TRUE(fs::is_directory(NativePath(t.Output("A/One"))));
  EXPECT_TRUE(fs::is_directory(NativePath(t.Output("B/Two"))));

  // Beside the source, a tree row goes beside its source as every row does.
  t.request.outputFolder = std::string(kOutputFolderPlaceholder);
  EXPECT_EQ(PlanOutputs(JobKind::Encode, t.request)[1].output, t.dir / Here("FLAC/B/Two/01.mp3"));
}

TEST(OutputTreeTest, TheScriptWritesIntoTheTree) {
  JobRequest r = testing::ShRequest({{"01.flac", "/lib/FLAC/A/One/", "FLAC/A/One/"}});
  const JobResult result = BuildEncodeScript(r);
  ASSERT_FALSE(result.IsStop()) << result.stopMessage;
  EXPECT_NE(result.script.find("begin '/lib/FLAC/A/One/01.flac' '/mp3/FLAC/A/One/01.mp3'\n"),
            std::string::npos)
      << result.script;
}

TEST(OutputTreeTest, AGaplessAlbumGoesToItsOwnFolderAndMayNotSpanTwo) {
  JobRequest r = testing::ShRequest({{"01.wav", "/lib/FLAC/A/One/", "FLAC/A/One/"},
                                     {"02.wav", "/lib/FLAC/A/One/", "FLAC/A/One/"},
                                     SourceEntry::AlbumSeparator(),
                                     {"01.wav", "/lib/FLAC/B/Two/", "FLAC/B/Two/"}});
  r.gapless = true;
  const JobResult result = BuildEncodeScript(r);
  ASSERT_FALSE(result.IsStop()) << result.stopMessage;
  // Each album is made in a folder of its own beside its first output, in its place in
  // the tree, and moved to the outputs the album line names.
  EXPECT_NE(result.script.find("album '/lib/FLAC/A/One/01.wav' '/mp3/FLAC/A/One/01.mp3' "
                               "'/lib/FLAC/A/One/02.wav' '/mp3/FLAC/A/One/02.mp3'\n"
                               "album_ready && 'lame' -V 2 --nogap '/lib/FLAC/A/One/01.wav' "
                               "'/lib/FLAC/A/One/02.wav' --nogapout \"$stage\"; album_made"),
            std::string::npos)
      << result.script;
  EXPECT_NE(result.script.find("album '/lib/FLAC/B/Two/01.wav' '/mp3/FLAC/B/Two/01.mp3'\n"),
            std::string::npos);
  JobRequest b = testing::BatchRequest({{"01.wav", "E:\\lib\\A\\", "A\\"}});
  b.gapless = true;
  EXPECT_NE(BuildEncodeScript(b).script.find("--nogapout \"F:\\MP3\\A\\.dunefold-album-" +
                                             HexDigest("01.mp3") + "\"\r\n"),
            std::string::npos)
      << BuildEncodeScript(b).script;

  r.entries.erase(r.entries.begin() + 2);  // no separator: one album over two folders
  EXPECT_EQ(BuildEncodeScript(r).stopMessage,
            std::string(kGaplessAlbumSpansFolders) + "/lib/FLAC/B/Two/01.wav");
}

// Every way an output can stand to its source, and what an update does with it.
TEST(OutputTreeTest, AnUpdateRedoesMissingOlderAndEmptyOutputsAndListsOrphans) {
  Tree t;
  t.Add("A/One", "01.wav");  // no output yet
  const auto changed = t.Add("A/One", "02.wav").SourcePath();
  const auto upToDate = t.Add("B/Two", "01.wav").SourcePath();
  const auto empty = t.Add("B/Two", "02.wav").SourcePath();
  const auto same = t.Add("B/Two", "03.wav").SourcePath();
  Age(changed, t.dir.Write("MP3/FLAC/A/One/02.mp3", "old"), -10);
  Age(upToDate, t.dir.Write("MP3/FLAC/B/Two/01.mp3", "new"), 10);
  Age(empty, t.dir.Write("MP3/FLAC/B/Two/02.mp3", ""), 10);
  Age(same, t.dir.Write("MP3/FLAC/B/Two/03.mp3", "same time"), 0);
  t.dir.Write("MP3/FLAC/B/Gone/01.MP3", "no source");
  const std::string orphan = t.dir / Here("MP3/FLAC/B/Gone/01.MP3");
  t.dir.Write("MP3/FLAC/B/Two/folder.jpg", "not an output");
  t.dir.Write("MP3/Other/01.mp3", "outside the tree of this job");

  const UpdatePlan plan = PlanUpdate(JobKind::Encode, t.request);
  EXPECT_EQ(plan.files, 5u);
  EXPECT_EQ(plan.fresh, 1u);
  EXPECT_EQ(plan.changed, 2u);
  ASSERT_EQ(plan.upToDate.size(), 2u);
  EXPECT_EQ(plan.upToDate[0].source, upToDate);
  EXPECT_EQ(plan.upToDate[1].source, same);
  EXPECT_EQ(plan.orphans, std::vector<std::string>{orphan});
  EXPECT_EQ(UpdateSummaryText(plan, JobKind::Encode),
            "5 files: 1 new, 2 changed, 2 up to date\n1 MP3 file" +
                std::string(kWithoutSourceAnyMore) + "\n" + orphan + "\n");
}

TEST(OutputTreeTest, AGaplessAlbumIsRedoneWholeWhenOneTrackChanged) {
  Tree t;
  t.request.gapless = true;
  for (const char* name : {"01.wav", "02.wav"}) {
    const std::string source = t.Add("A/One", name).SourcePath();
    const std::string output = t.dir.Write("MP3/FLAC/A/One/" + std::string(name, 2) + ".mp3", "x");
    Age(source, output, name[1] == '1' ? 10 : -10);
  }
  t.request.entries.push_back(SourceEntry::AlbumSeparator());
  const std::string other = t.Add("B/Two", "01.wav").SourcePath();
  Age(other, t.dir.Write("MP3/FLAC/B/Two/01.mp3", "x"), 10);
  const UpdatePlan plan = PlanUpdate(JobKind::Encode, t.request);
  EXPECT_EQ(plan.changed, 2u);
  ASSERT_EQ(plan.upToDate.size(), 1u);
  EXPECT_EQ(plan.upToDate[0].source, other);
}

TEST(OutputTreeTest, CountsAreGroupedInThousands) {
  UpdatePlan plan;
  plan.files = 1204;
  plan.fresh = 12;
  plan.changed = 3;
  plan.upToDate.resize(1189);
  EXPECT_EQ(UpdateSummaryText(plan, JobKind::Encode),
            "1,204 files: 12 new, 3 changed, 1,189 up to date\n");
  EXPECT_EQ(GroupedCount(0), "0");
  EXPECT_EQ(GroupedCount(999), "999");
  EXPECT_EQ(GroupedCount(1000000), "1,000,000");
}

// A re-run over an unchanged tree starts nothing; one over a changed source redoes only
// that one, and the summary tells both.
TEST(OutputTreeTest, AnUpdateJobStartsNothingWhenAllIsUpToDate) {
  Tree t;
  const std::string a = t.Add("A/One", "01.wav").SourcePath();
  const std::string b = t.Add("A/One", "02.wav").SourcePath();
  Age(a, t.dir.Write("MP3/FLAC/A/One/01.mp3", "x"), 10);
  Age(b, t.dir.Write("MP3/FLAC/A/One/02.mp3", "x"), 10);
  JobChecks checks;
  checks.againstFiles = true;
  checks.update = true;
  std::vector<PlannedOutput> delivered;
  const auto deliver = [&](const std::string&, const std::vector<PlannedOutput>& outputs) {
    delivered = outputs;
    return Status();
  };
  JobRequest request = t.request;
  JobOutcome outcome = RunJobCommand(JobKind::Encode, request, checks, deliver);
  EXPECT_EQ(outcome.kind, JobOutcome::Kind::UpToDate);
  EXPECT_EQ(outcome.updateSummary, "2 files: 0 new, 0 changed, 2 up to date\n");
  EXPECT_TRUE(delivered.empty());

  fs::last_write_time(NativePath(b), fs::file_time_type::clock::now());
  request = t.request;
  outcome = RunJobCommand(JobKind::Encode, request, checks, deliver);
  EXPECT_EQ(outcome.kind, JobOutcome::Kind::Delivered);
  EXPECT_EQ(outcome.updateSummary, "2 files: 0 new, 1 changed, 1 up to date\n");
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].source, b);
  EXPECT_EQ(ReadFile(t.Output("A/One/02.mp3")), "x") << "replaced only by the job itself";
}

// The outputs of an earlier run that the scan of the library found again are left out:
// anywhere in an output folder inside the library; where the output folder holds the
// library, only in the copy of the tree made there (the library's own files stay), and
// none when that copy is the library itself (outputs beside their sources, which
// LeaveOutOutputsOfOtherRows leaves out).
TEST(OutputTreeTest, SourcesInsideTheOutputFolderAreLeftOut) {
  const struct {
    const char* name;
    std::string outputFolder;  // under the test's folder, which holds the library FLAC
    std::string earlier;       // where the scan found an earlier run's 01.mp3
    std::vector<std::string> kept;
  } cases[] = {
      {"inside the library", "FLAC/MP3/", "FLAC/MP3/FLAC/A/One/", {"01.wav", "loose.wav"}},
      {"the library itself", "FLAC/", "FLAC/FLAC/A/One/", {"01.wav", "loose.wav"}},
      {"the library's parent", "", "FLAC/A/One/", {"01.wav", "01.mp3", "loose.wav"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Tree t;
    t.request.outputFolder = t.dir / Here(c.outputFolder);
    if (!t.request.outputFolder.ends_with(kSep)) t.request.outputFolder += kSep;
    t.Add("A/One", "01.wav");
    t.dir.Write(c.earlier + "01.mp3", "ID3");
    t.request.entries.push_back({"01.mp3", t.dir / Here(c.earlier), Here(c.earlier)});
    t.request.entries.push_back({"loose.wav", t.dir / "elsewhere" + kSep});  // not from a tree
    EXPECT_EQ(LeaveOutOutputTree(t.request), 3 - c.kept.size());
    std::vector<std::string> kept;
    for (const auto& entry : t.request.entries) kept.push_back(entry.text);
    EXPECT_EQ(kept, c.kept);
  }

  Tree apart;
  apart.Add("A/One", "01.wav");
  EXPECT_EQ(LeaveOutOutputTree(apart.request), 0u);
}

// A tree whose MP3s lie beside their sources ("same as input folder") is kept up to date
// run after run: the MP3s an earlier run made, one whose source is gone since and the
// tree's own MP3s are outputs, not sources, and an update lists the one without a source.
TEST(OutputTreeTest, ATreesOwnOutputsBesideItsSourcesAreNoSources) {
  Tree t;
  t.request.outputFolder = std::string(kOutputFolderPlaceholder);
  const auto beside = [&](const std::string& name) { return t.dir / Here("FLAC/A/One/" + name); };
  for (const char* name : {"01.mp3", "01.wav", "02.wav", "02.mp3", "03.mp3"}) t.Add("A/One", name);
  Age(beside("01.wav"), beside("01.mp3"), 10);
  Age(beside("02.wav"), beside("02.mp3"), -10);
  t.request.entries.push_back({"loose.mp3", t.dir / "Loose" + kSep});  // not from a tree
  t.dir.Write("Loose/loose.mp3", "ID3");

  JobRequest request = t.request;
  EXPECT_EQ(LeaveOutOutputsOfOtherRows(JobKind::Encode, request), 3u);
  std::vector<std::string> kept;
  for (const auto& entry : request.entries) kept.push_back(entry.text);
  EXPECT_EQ(kept, (std::vector<std::string>{"01.wav", "02.wav", "loose.mp3"}));

  t.request.entries.pop_back();
  JobChecks checks;
  checks.againstFiles = true;
  checks.update = true;
  std::vector<PlannedOutput> delivered;
  const auto deliver = [&](const std::string&, const std::vector<PlannedOutput>& outputs) {
    delivered = outputs;
    return Status();
  };
  request = t.request;
  const JobOutcome outcome = RunJobCommand(JobKind::Encode, request, checks, deliver);
  EXPECT_EQ(outcome.kind, JobOutcome::Kind::Delivered) << outcome.message;
  EXPECT_EQ(outcome.updateSummary, "2 files: 0 new, 1 changed, 1 up to date\n1 MP3 file" +
                                       std::string(kWithoutSourceAnyMore) + "\n" +
                                       beside("03.mp3") + "\n");
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].source, beside("02.wav"));
}

TEST(OutputTreeTest, CoverPicturesAreCopiedWhereMissingAndNeverReplaceAFile) {
  Tree t;
  t.Add("A/One", "01.wav");
  t.Add("A/One", "02.wav");
  t.dir.Write("FLAC/A/One/Folder.jpg", "folder");
  t.dir.Write("FLAC/A/One/cover.png", "cover");
  t.dir.Write("FLAC/A/One/back.jpg", "not a cover");
  t.dir.Write("MP3/FLAC/A/One/cover.png", "the user's own");
  t.request.entries.push_back({"loose.wav", t.dir / "Loose" + kSep});
  t.dir.Write("Loose/loose.wav", "RIFF");
  t.dir.Write("Loose/folder.jpg", "flat outputs take no covers");
  ASSERT_TRUE(CreateOutputFolders(JobKind::Encode, t.request).ok());
  CopyCoverImages(t.request);
  EXPECT_EQ(ReadFile(t.Output("A/One/Folder.jpg")), "folder");
  EXPECT_EQ(ReadFile(t.Output("A/One/cover.png")), "the user's own");
  EXPECT_FALSE(fs::exists(NativePath(t.Output("A/One/back.jpg"))));
  EXPECT_FALSE(fs::exists(NativePath(t.dir / "MP3/folder.jpg")));
  std::size_t files = 0;
  for (const auto& e : fs::directory_iterator(NativePath(t.Output("A/One")))) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 2u) << "no temporary copy is left";
}

}  // namespace
}  // namespace dunefold
