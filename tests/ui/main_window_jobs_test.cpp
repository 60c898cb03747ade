#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <csignal>
#include <filesystem>
#include <fstream>

#include "jobs/job_command.h"
#include "jobs/job_request.h"
#include "jobs/job_result.h"
#include "ui/source_list_model.h"
#include "ui_fakes.h"

extern char** environ;

namespace dunefold {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WindowFixture;
namespace fs = std::filesystem;

class WindowJobs : public ::testing::Test {
 protected:
  WindowJobs() { f.window->show(); }

  // Adds the files through the open dialog; they exist, as files picked there do.
  void Add(std::vector<std::string> names, const std::string& folder) {
    for (const auto& name : names) {
      const fs::path path = fs::path(folder) / name;
      if (!fs::exists(path)) std::ofstream(path, std::ios::binary) << testing::SourceStart(name);
    }
    const int count = static_cast<int>(names.size());
    f.fileDialogs.openAnswers.push_back({count, std::move(names), folder, false});
    f.Click("cmdAdd");
  }
  void SetSwitches(const char* text) {
    f.Find<QComboBox>("cmbPreset")->setEditText(QString::fromUtf8(text));
  }
  void SetOutput(const std::string& text) {
    f.Find<QLineEdit>("txtPath")->setText(QString::fromStdString(text));
  }
  std::string Output() const { return f.Find<QLineEdit>("txtPath")->text().toStdString(); }
  std::string ScriptPath() const { return JobScriptPath(f.programFolder, NativeDialect()); }

  // What the builders make of the window's state, as the user set it up.
  JobRequest Request(const std::string& outputFolder, bool gapless, bool tagging) const {
    JobRequest request;
    request.dialect = NativeDialect();
    request.entries = f.window->Sources().List().Entries();
    request.switchLine = f.Find<QComboBox>("cmbPreset")->currentText().toStdString();
    request.outputFolder = outputFolder;
    request.tools = f.jobSettings.tools;
    request.gapless = gapless;
    request.tagging = tagging;
    request.tags = CleanTagSettings(f.jobSettings.tags);
    request.programFolder = f.programFolder;
    request.pauseWanted = true;  // the terminal stays open at the end
    return request;
  }

  // A stop message in a box titled DUNEFOLD with OK alone; nothing written or started.
  void ExpectStopped(std::string_view message) {
    ASSERT_EQ(f.messages.shown.size(), 1u);
    EXPECT_EQ(f.messages.shown[0].text, message);
    EXPECT_EQ(f.messages.shown[0].title, "DUNEFOLD");
    EXPECT_EQ(f.messages.shown[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(f.messages.owners[0], f.window.get());
    EXPECT_FALSE(fs::exists(ScriptPath()));
    EXPECT_TRUE(f.launcher.started.empty());
    f.messages.shown.clear();
    f.messages.owners.clear();
  }

  // The job ran its own copy of the script, which holds what go.sh holds.
  void ExpectStartedOnce() {
    ASSERT_EQ(f.launcher.started.size(), 1u);
    const std::string run = f.launcher.started[0];
    EXPECT_EQ(run.rfind((fs::path(f.programFolder) / "jobs").string(), 0), 0u) << run;
    EXPECT_EQ(ReadFile(run), ReadFile(ScriptPath()));
  }

  WindowFixture f;
  TempDir music;
};

TEST_F(WindowJobs, EncodeWritesTheBuildersScriptAndStartsIt) {
  Add({"01 Intro.flac", "it's 100%.wav"}, music.str());
  SetSwitches("-V 2");
  const std::string out = music / "out dir";
  SetOutput("  " + out + " ");
  f.Click("cmdGo");

  EXPECT_TRUE(f.messages.shown.empty());
  EXPECT_EQ(Output(), out + "/") << "the normalised folder is written back";
  EXPECT_TRUE(fs::is_directory(out)) << "the output folder is created";
  ExpectStartedOnce();
  const JobResult expected = BuildEncodeScript(Request(out + "/", false, false));
  ASSERT_FALSE(expected.IsStop());
  EXPECT_EQ(ReadFile(ScriptPath()), JobScriptBytes(expected.script, NativeDialect()));
}

TEST_F(WindowJobs, GaplessEncodeWithTagsCleansAndWritesThemBack) {
  f.jobSettings.tags.method = TagMethod::Custom;
  f.jobSettings.tags.scheme = "  N - T\n";
  f.jobSettings.tags.album = "  Live\n";
  Add({"a.wav", "b.wav"}, music.str() + "/");
  f.Find<QCheckBox>("chkNogap")->click();
  f.Find<QCheckBox>("chkTag")->click();
  f.Click("cmdAlbum");
  Add({"c.wav"}, music.str() + "/");
  SetSwitches("-b 192");
  const TagSettings typed = f.jobSettings.tags;
  f.Click("cmdGo");

  EXPECT_TRUE(f.messages.shown.empty());
  EXPECT_EQ(Output(), "<< same as input folder >>");
  EXPECT_EQ(f.jobSettings.tags, CleanTagSettings(typed));
  EXPECT_EQ(f.jobSettings.tags.album, "Live");
  JobRequest request = Request("<< same as input folder >>", true, true);
  const JobResult expected = BuildEncodeScript(request);
  ASSERT_FALSE(expected.IsStop());
  EXPECT_EQ(ReadFile(ScriptPath()), JobScriptBytes(expected.script, NativeDialect()));
  EXPECT_NE(expected.script.find("--nogap"), std::string::npos);
  EXPECT_EQ(f.launcher.started.size(), 1u);
}

TEST_F(WindowJobs, DecodeWritesTheDecodeScript) {
  Add({"a.mp3", "b.mp2"}, music.str());
  f.jobSettings.tags.album = "  not cleaned by Decode ";
  f.Find<QCheckBox>("chkTag")->click();
  f.Click("cmdDecode");
  EXPECT_TRUE(f.messages.shown.empty());
  const JobResult expected = BuildDecodeScript(Request("<< same as input folder >>", false, true));
  ASSERT_FALSE(expected.IsStop());
  EXPECT_EQ(ReadFile(ScriptPath()), JobScriptBytes(expected.script, NativeDialect()));
  EXPECT_EQ(f.jobSettings.tags.album, "  not cleaned by Decode ");
  ExpectStartedOnce();
}

TEST_F(WindowJobs, EmptyListStopsBeforeAnythingIsTouched) {
  SetOutput("  /nowhere/at all ");
  for (const char* button : {"cmdGo", "cmdDecode"}) {
    f.Click(button);
    ExpectStopped("Nothing to do!");
    EXPECT_EQ(Output(), "  /nowhere/at all ") << button;
  }
}

// The window's own lookup, the real one: a job whose LAME is not where its path says
// is stopped before anything is written, and starts once LAME is there.
TEST_F(WindowJobs, AJobWhoseToolIsMissingSaysSoAndStartsNothing) {
  f.lookUpTool = LookUpTool;
  f.Reopen();
  f.window->show();
  const std::string lame = music / "bin/lame";
  f.jobSettings.tools[Tool::Lame] = lame;
  Add({"a.wav"}, music.str());
  f.Click("cmdGo");
  ExpectStopped("The job needs tools that cannot be found: lame (not found)");

  music.Write("bin/lame", "#!/bin/sh\n");
  fs::permissions(lame, fs::perms::owner_all);
  f.Click("cmdGo");
  EXPECT_TRUE(f.messages.shown.empty());
  ExpectStartedOnce();
}

TEST_F(WindowJobs, EachStopMessageShowsAndNothingIsWritten) {
  // Separators without No Gap stop Encode, and always stop Decode.
  Add({"a.wav"}, music.str());
  f.Find<QCheckBox>("chkNogap")->click();
  f.Click("cmdAlbum");
  f.Find<QCheckBox>("chkNogap")->click();
  Add({"b.wav"}, music.str());
  f.Click("cmdGo");
  ExpectStopped("Album seperators only allowed in NOGAP mode");
  f.Find<QCheckBox>("chkNogap")->click();
  SetOutput(music / "wavs");
  f.Click("cmdDecode");
  ExpectStopped("Album seperators only allowed in NOGAP mode");

  // No Gap with a file that is not WAV.
  Add({"c.flac"}, music.str());
  f.Click("cmdGo");
  ExpectStopped("'No Gap' only works with WAV files");

  // Copying tags in No Gap mode.
  f.Click("cmdClear");
  Add({"a.wav"}, music.str());
  f.Find<QCheckBox>("chkTag")->click();
  f.jobSettings.tags.method = TagMethod::Copy;
  const std::string out = music / "made anyway";
  SetOutput(out);
  f.Click("cmdGo");
  ExpectStopped("You can't copy tags from wav files!");
  // What came before the builder stays done.
  EXPECT_EQ(Output(), out + "/");
  EXPECT_TRUE(fs::is_directory(out));
}

TEST_F(WindowJobs, StopLeavesAnEarlierScriptAsItWas) {
  Add({"a.wav"}, music.str());
  f.Click("cmdGo");
  ASSERT_TRUE(f.messages.shown.empty());
  const std::string before = ReadFile(ScriptPath());
  // The job ends (while it runs, Encode is its Stop).
  ASSERT_EQ(f.launcher.started.size(), 1u);
  std::ofstream(f.launcher.started[0] + ".result", std::ios::binary)
      << "dunefold-result 1\nfiles 1\nfailed 0\nstatus 0\n";
  auto* go = f.Find<QPushButton>("cmdGo");
  ASSERT_TRUE(QTest::qWaitFor([&] { return go->text() == QStringLiteral("&Encode"); }, 10000));
  f.Find<QCheckBox>("chkNogap")->click();
  Add({"b.ogg"}, music.str());
  f.Click("cmdGo");
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].text, "'No Gap' only works with WAV files");
  EXPECT_EQ(ReadFile(ScriptPath()), before);
  EXPECT_EQ(f.launcher.started.size(), 1u);
}

TEST_F(WindowJobs, LaunchFailureIsShownWithThePath) {
  Add({"a.wav"}, music.str());
  f.launcher.answer = Status::Failure("Cannot start xterm for the job script " + ScriptPath());
  f.Click("cmdGo");
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].title, "DUNEFOLD");
  EXPECT_EQ(f.messages.shown[0].buttons, MessageButtons::Ok);
  EXPECT_NE(f.messages.shown[0].text.find(ScriptPath()), std::string::npos)
      << f.messages.shown[0].text;
  EXPECT_TRUE(fs::exists(ScriptPath())) << "the script stays written for the user to run";
}

TEST(WindowJobsWriteFailure, IsShownWithThePathAndNothingStarts) {
  TempDir dir;
  // A program folder that is a file: the script cannot be written into it.
  const std::string notAFolder = dir.Write("plain file");
  WindowFixture f(notAFolder);
  dir.Write("a.wav", testing::kWaveStart);
  f.fileDialogs.openAnswers.push_back({1, {"a.wav"}, dir.str(), false});
  f.Click("cmdAdd");
  f.Click("cmdGo");
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_NE(f.messages.shown[0].text.find(notAFolder), std::string::npos)
      << f.messages.shown[0].text;
  EXPECT_EQ(f.messages.shown[0].title, "DUNEFOLD");
  EXPECT_TRUE(f.launcher.started.empty());
}

// What the user answers when outputs exist already.
struct ExistingAnswerCase {
  const char* name;
  MessageAnswer answer;
  bool started;
};

void PrintTo(const ExistingAnswerCase& c, std::ostream* os) { *os << c.name; }

class WindowExistingOutputs : public WindowJobs,
                              public ::testing::WithParamInterface<ExistingAnswerCase> {};

TEST_P(WindowExistingOutputs, OneQuestionThenTheAnswersJob) {
  const std::string mine = music.Write("one.mp3", "the user's own");
  Add({"one.wav", "two.wav"}, music.str());
  f.messages.questionAnswer = GetParam().answer;
  f.Click("cmdGo");
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].title, "DUNEFOLD");
  EXPECT_EQ(f.messages.shown[0].buttons, MessageButtons::OverwriteSkipUpdateCancel);
  EXPECT_EQ(f.messages.shown[0].text.rfind("1 output file exists already:\n" + mine + "\n", 0), 0u)
      << f.messages.shown[0].text;
  EXPECT_EQ(f.launcher.started.size(), GetParam().started ? 1u : 0u);
  if (GetParam().started) {
    const std::string script = ReadFile(f.launcher.started[0]);
    EXPECT_NE(script.find("two.wav"), std::string::npos);
    EXPECT_EQ(script.find("one.wav") != std::string::npos,
              GetParam().answer == MessageAnswer::Overwrite);
  }
  EXPECT_EQ(ReadFile(mine), "the user's own");  // the job has not run yet
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WindowExistingOutputs,
    ::testing::Values(ExistingAnswerCase{"Overwrite", MessageAnswer::Overwrite, true},
                      ExistingAnswerCase{"Skip", MessageAnswer::Skip, true},
                      // one.mp3 is newer than one.wav, so "Only changed" leaves it.
                      ExistingAnswerCase{"OnlyChanged", MessageAnswer::Update, true},
                      ExistingAnswerCase{"Cancel", MessageAnswer::Cancel, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(WindowJobs, EncodeTurnsIntoStopWhileItsJobRunsAndStopEndsTheJob) {
  Add({"a.wav"}, music.str());
  auto* go = f.Find<QPushButton>("cmdGo");
  f.Click("cmdGo");
  ASSERT_EQ(f.launcher.started.size(), 1u);
  EXPECT_EQ(go->text().toStdString(), "Sto&p");
  // A click before the job's terminal told its process: nothing to end yet, and said so.
  f.Click("cmdGo");
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_TRUE(f.messages.shown[0].text.starts_with("The job's process is not known"))
      << f.messages.shown[0].text;
  // The terminal records the job's process (here a stand-in that waits); Stop ends it.
  pid_t job = 0;
  char sleepProgram[] = "sleep";
  char seconds[] = "60";
  char* argv[] = {sleepProgram, seconds, nullptr};
  ASSERT_EQ(posix_spawnp(&job, "sleep", nullptr, nullptr, argv, environ), 0);
  std::ofstream(f.launcher.started[0] + ".pid", std::ios::binary) << job;
  f.Click("cmdGo");
  EXPECT_EQ(f.launcher.started.size(), 1u) << "no second job";
  int status = 0;
  ASSERT_EQ(waitpid(job, &status, 0), job);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  EXPECT_EQ(f.messages.shown.size(), 1u);
}

TEST_F(WindowJobs, TheJobSettingMakesTheScriptRunItsUnitsSeveralAtATime) {
  Add({"a.wav", "b.wav", "c.wav"}, music.str());
  f.jobSettings.jobs = 2;
  f.Click("cmdGo");
  ExpectStartedOnce();
  JobRequest request = Request("<< same as input folder >>", false, false);
  request.jobs = 2;
  const JobResult expected = BuildEncodeScript(request);
  ASSERT_FALSE(expected.IsStop());
  EXPECT_EQ(ReadFile(ScriptPath()), JobScriptBytes(expected.script, NativeDialect()));
  EXPECT_NE(expected.script.find("run_units 2"), std::string::npos);
}

// The window hears of the end of a job it started while it stays usable, and shows the
// summary on a line below its designed controls, which keep their places.
TEST_F(WindowJobs, AnEndedJobsSummaryShowsOnAStatusLineBelowTheDesignedControls) {
  Add({"a.wav", "b.wav"}, music.str());
  const QSize before = f.window->size();
  const QRect goBefore = f.Find("cmdGo")->geometry();
  const QRect listBefore = f.Find("lvMp3")->geometry();
  auto* status = f.Find<QLabel>("lblStatus");
  ASSERT_NE(status, nullptr);
  EXPECT_FALSE(status->isVisible()) << "nothing to tell before a job";
  EXPECT_EQ(f.window->StatusLineHeight(), 0);

  f.Click("cmdGo");
  ExpectStartedOnce();
  const std::string run = f.launcher.started[0];
  EXPECT_TRUE(f.window->WatchingJobs());
  EXPECT_TRUE(status->isVisible());
  EXPECT_EQ(status->text().toStdString(), "Encode started: 2 files.");
  EXPECT_EQ(status->toolTip(), status->text());
  const int line = f.window->StatusLineHeight();
  EXPECT_GT(line, 0);
  EXPECT_EQ(f.window->size(), before + QSize(0, line)) << "the window grew by the line";
  EXPECT_EQ(f.Find("cmdGo")->geometry(), goBefore);
  EXPECT_EQ(f.Find("lvMp3")->geometry(), listBefore);
  EXPECT_GE(status->y(), f.Find("txtPath")->geometry().bottom());

  // Meanwhile the window takes other work.
  Add({"c.wav"}, music.str());
  EXPECT_EQ(f.window->Sources().List().Count(), 3u);

  std::ofstream(run + ".result", std::ios::binary)
      << "dunefold-result 1\nfailed-source " << (music / "b.wav")
      << "\nfiles 2\nfailed 1\nstatus 1\n";
  const std::string summary = "Encode finished: 1 done, 1 failed (b.wav).";
  EXPECT_TRUE(QTest::qWaitFor([&] { return status->toolTip().toStdString() == summary; }, 10000))
      << status->toolTip().toStdString();
  EXPECT_EQ(status->text().toStdString(), summary) << "a short summary shows whole";
  EXPECT_TRUE(f.window->WatchingJobs()) << "its terminal, still starting, is waited for";
  EXPECT_FALSE(fs::exists(run + ".result"));
  // The desktop is told only when the user works elsewhere.
  EXPECT_EQ(f.notifier.shown, f.window->isActiveWindow()
                                  ? std::vector<std::string>{}
                                  : std::vector<std::string>{"DUNEFOLD: " + summary});
  EXPECT_EQ(f.window->size(), before + QSize(0, line)) << "grown once";

  // A summary wider than the line gives way at its end; the tool tip holds it whole.
  const std::string log = (music / std::string(300, 'x')) + ".log";
  f.Click("cmdClear");
  Add({"d.wav", "e.wav", "f.wav"}, music.str());
  f.Click("cmdGo");
  ASSERT_EQ(f.launcher.started.size(), 2u);
  std::ofstream(f.launcher.started[1] + ".result", std::ios::binary)
      << "dunefold-result 1\nunit 1 done 1\nunit 2 done 1\nunit 3 failed 1 " << log
      << "\nfiles 3\nfailed 1\nstatus 1\n";
  const std::string wide = "Encode finished: 2 done, 1 failed (f.wav). Log: " + log;
  EXPECT_TRUE(QTest::qWaitFor([&] { return status->toolTip().toStdString() == wide; }, 10000))
      << status->toolTip().toStdString();
  const QString shown = status->text();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("Encode finished: 2 done, 1 failed (f.wav).")))
      << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_LE(QFontMetrics(status->font()).horizontalAdvance(shown), status->width());

  // The saved size is the designed window's, without the line.
  f.Reopen();
  f.window->show();
  EXPECT_EQ(f.window->size(), before);
  EXPECT_FALSE(f.Find<QLabel>("lblStatus")->isVisible());
}

TEST_F(WindowJobs, AMissingSourceIsAskedAboutAndLeftOutOrNothingStarts) {
  Add({"a.mp3", "b.mp3"}, music.str());
  fs::remove(music.path() / "a.mp3");
  f.Click("cmdDecode");  // Cancel, the fake's answer
  ASSERT_EQ(f.messages.shown.size(), 1u);
  EXPECT_EQ(f.messages.shown[0].text,
            "1 source cannot be used:\n\na.mp3: not found\n\nLeave them out of the job?");
  EXPECT_EQ(f.messages.shown[0].buttons, MessageButtons::LeaveOutCancel);
  EXPECT_EQ(f.messages.owners[0], f.window.get());
  EXPECT_TRUE(f.launcher.started.empty());
  EXPECT_FALSE(fs::exists(ScriptPath()));

  f.messages.questionAnswer = MessageAnswer::LeaveOut;
  f.Click("cmdDecode");
  ExpectStartedOnce();
  const std::string script = ReadFile(ScriptPath());
  EXPECT_EQ(script.find("a.mp3"), std::string::npos);
  EXPECT_NE(script.find("b.mp3"), std::string::npos);
  // The row left out says why.
  const QAbstractItemModel* rows = f.Find<QTreeView>("lvMp3")->model();
  EXPECT_EQ(rows->data(rows->index(0, 1)).toString().toStdString(), "cannot be used");
  EXPECT_EQ(rows->data(rows->index(1, 1)).toString().toStdString(), "waiting");
}

// A real job, run as the terminal would run it, with a stand-in LAME that takes a moment
// for each file, fails on one and hangs on another: the list follows each file from
// waiting to its end, a file whose bytes are no WAVE file is left out at the question,
// and Stop ends the job, the rows telling which files were done.
TEST_F(WindowJobs, ARealJobsRowsFollowEachFileAndStopEndsIt) {
  const std::string lame = music.Write("tools/lame",
                                       "#!/bin/sh\n"
                                       "eval \"src=\\${$(($# - 1))}\" \"out=\\${$#}\"\n"
                                       "case $src in\n"
                                       "  *bad*) echo \"cannot read $src\" >&2; exit 1 ;;\n"
                                       "  *slow*) echo '  1500/8000   (19%)|' >&2; sleep 60 ;;\n"
                                       "esac\n"
                                       "sleep 0.3\n"
                                       "cp -- \"$src\" \"$out\"\n");
  fs::permissions(lame, fs::perms::owner_all);
  f.jobSettings.tools[Tool::Lame] = lame;
  // Two at a time: each file's tools then write to a log of its own, which tells why
  // it failed and how far LAME came.
  f.jobSettings.jobs = 2;
  f.launcher.runLog = music / "job.log";
  const std::string in = music.MakeFolder("in");
  std::ofstream(fs::path(in) / "junk.wav", std::ios::binary) << "random bytes, no header";
  Add({"a.wav", "junk.wav", "bad.wav", "slow.wav", "c.wav"}, in);
  auto* list = f.Find<QTreeView>("lvMp3");
  const QAbstractItemModel* rows = list->model();
  const auto states = [&] {
    std::vector<std::string> texts;
    for (int row = 0; row < rows->rowCount(); ++row)
      texts.push_back(rows->data(rows->index(row, 1)).toString().toStdString());
    return texts;
  };
  // Marked as it joined the list.
  EXPECT_EQ(states(), (std::vector<std::string>{"", "cannot be used", "", "", ""}));
  EXPECT_EQ(rows->data(rows->index(1, 1), Qt::ToolTipRole).toString().toStdString(),
            "its first bytes are not those of a WAV file");

  f.messages.questionAnswer = MessageAnswer::LeaveOut;
  f.Click("cmdGo");
  ASSERT_EQ(f.launcher.running.size(), 1u)
      << (f.messages.shown.empty() ? "" : f.messages.shown[0].text);
  auto* go = f.Find<QPushButton>("cmdGo");
  EXPECT_EQ(go->text().toStdString(), "Sto&p");
  EXPECT_TRUE(QTest::qWaitFor(
      [&] {
        return states() ==
               std::vector<std::string>{"done", "cannot be used", "failed", "encoding 19%", "done"};
      },
      20000))
      << ::testing::PrintToString(states());
  // The progress bar and the title count the files that ended.
  const auto* bar = f.Find<QProgressBar>("barJob");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->maximum(), 4);
  EXPECT_EQ(bar->value(), 3);
  EXPECT_TRUE(f.window->windowTitle().startsWith(QStringLiteral("2 of 4 done, 1 failed")))
      << f.window->windowTitle().toStdString();
  const QString screenshots = QCoreApplication::applicationDirPath() + "/screenshots";
  QDir().mkpath(screenshots);
  EXPECT_TRUE(f.window->grab().save(screenshots + "/frmMain-job.png"));
  // Why bad.wav failed: its tool's words, on a double click.
  emit list->doubleClicked(rows->index(2, 0));
  ASSERT_EQ(f.messages.shown.size(), 2u);
  EXPECT_NE(f.messages.shown[1].text.find("cannot read"), std::string::npos)
      << f.messages.shown[1].text;

  f.Click("cmdGo");  // Stop
  EXPECT_TRUE(QTest::qWaitFor([&] { return go->text() == QStringLiteral("&Encode"); }, 20000));
  EXPECT_EQ(states(),
            (std::vector<std::string>{"done", "cannot be used", "failed", "stopped", "done"}));
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(f.window->windowTitle(), QStringLiteral("DUNEFOLD"));
  EXPECT_TRUE(fs::exists(fs::path(in) / "a.mp3"));
  EXPECT_FALSE(fs::exists(fs::path(in) / "slow.mp3")) << "a file cut short is no output";
  EXPECT_TRUE(fs::exists(fs::path(in) / "c.mp3"));
}

}  // namespace
}  // namespace dunefold
