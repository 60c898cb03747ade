/*
 * Checks the Locations dialog through the DialogSet. It covers each dialect's defaults and the row
 * layout, and the status labels that follow typing. It also covers the tab order; how OK, Cancel,
 * the close box and keys save or drop edits; and job count parsing. Further tests cover paths that
 * are not UTF-8, emptied paths going back to their defaults, and browse buttons. Each test uses a
 * fresh DialogFixture, and Restart between steps proves what survives only through the saved file.
 */
#include "ui/dialogs/locations_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "dialog_test_support.h"
#include "forms/locations_rows.h"

namespace dunefold {
namespace {

using namespace std::string_literals;
using testing::Child;
using testing::Click;
using testing::DialogFixture;
using testing::Press;
using testing::WhenModal;

// Returns empty text when the box is missing, after Child has already recorded the failure, so the
// test goes on.
QString Text(QDialog& dialog, const char* box) {
  auto* edit = Child<QLineEdit>(dialog, box);
  return edit != nullptr ? edit->text() : QString();
}

// Sets the text directly, with no key events.
void Type(QDialog& dialog, const char* box, const char* text) {
  if (auto* edit = Child<QLineEdit>(dialog, box)) edit->setText(QString::fromUtf8(text));
}

TEST(LocationsDialog, FirstRunShowsEveryToolsDefaultTopToBottom) {
  struct Case {
    Dialect dialect;
    std::vector<std::string> texts;
  };
  // The expected texts are in row order, lame first and wvunpack last.
  const Case cases[] = {
      {Dialect::Batch,
       {"lame.exe", "tag.exe", "faad.exe", "mppdec.exe", "oggdec.exe", "flac.exe", "la.exe",
        "lpac.exe", "mac.exe", "optimfrog.exe", "shorten.exe", "wvunpack.exe"}},
      {Dialect::Sh,
       {"lame", "dunefold-tag", "faad", "mpcdec", "oggdec", "flac", "la", "lpac", "mac",
        "optimfrog", "shorten", "wvunpack"}},
  };
  // Row suffixes for the control names: "txt", "lbl", "cmd" and "lbl…Status" are put around each
  // one.
  const std::vector<std::string> names = {"lame",   "tag",       "faad",    "mppdec",
                                          "oggdec", "flac",      "la",      "lpac",
                                          "mac",    "optimfrog", "shorten", "wvunpack"};
  for (const Case& c : cases) {
    DialogFixture f(c.dialect);
    // Read before the dialog was ever shown: from nothing saved, without loading it.
    const ToolPaths tools = f.dialogs->Tools();
    EXPECT_EQ(tools, DefaultToolPaths(c.dialect));
    EXPECT_EQ(f.dialogs->LoadedLocations(), nullptr);
    LocationsDialog* dialog = &f.dialogs->LoadLocations();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->Paths(), tools);

    // The rows as a person sees them: label, box and "..." on one line, in order.
    const QList<QLineEdit*> found = dialog->findChildren<QLineEdit*>();
    std::vector<QLineEdit*> boxes(found.begin(), found.end());
    // Twelve tool path boxes plus the Jobs box.
    ASSERT_EQ(boxes.size(), 13u);
    // Sorting by vertical position gives the on-screen order from top to bottom.
    std::sort(boxes.begin(), boxes.end(),
              [](QLineEdit* a, QLineEdit* b) { return a->y() < b->y(); });
    // Below the tools' rows and above OK and Cancel, the Jobs row: the dialect's default
    // count.
    QLineEdit* jobs = boxes.back();
    EXPECT_EQ(jobs->objectName().toStdString(), "txtJobs");
    EXPECT_EQ(jobs->text().toStdString(), std::to_string(DefaultJobCount(c.dialect)));
    EXPECT_EQ(f.dialogs->JobCount(), DefaultJobCount(c.dialect));
    auto* ok = Child<QPushButton>(*dialog, "OKButton");
    auto* jobsLabel = Child<QLabel>(*dialog, "lblJobs");
    ASSERT_TRUE(ok && jobsLabel);
    EXPECT_EQ(jobsLabel->text().toStdString(), "Jobs");
    EXPECT_LT(jobs->y() + jobs->height(), ok->y());
    // boxes[11] is the last tool row, wvunpack.
    EXPECT_GT(jobs->y(), boxes[11]->y() + boxes[11]->height());
    EXPECT_EQ(jobs->x(), boxes[0]->x()) << "lined up with the path boxes";
    EXPECT_EQ(jobsLabel->y(), jobs->y());
    EXPECT_LE(ok->y() + ok->height(), dialog->height());
    EXPECT_LT(jobsLabel->x() + jobsLabel->width(), jobs->x());
    // Each row's label, box, "..." button and status label share one line, left to right.
    for (std::size_t row = 0; row < 12; ++row) {
      SCOPED_TRACE(names[row]);
      EXPECT_EQ(boxes[row]->objectName().toStdString(), "txt" + names[row]);
      EXPECT_EQ(boxes[row]->text().toStdString(), c.texts[row]);
      auto* label = Child<QLabel>(*dialog, ("lbl" + names[row]).c_str());
      auto* browse = Child<QPushButton>(*dialog, ("cmd" + names[row]).c_str());
      ASSERT_TRUE(label && browse);
      EXPECT_EQ(label->text().toStdString(), names[row]);
      EXPECT_EQ(browse->text(), QStringLiteral("..."));
      EXPECT_EQ(browse->y(), boxes[row]->y());
      EXPECT_LT(label->x() + label->width(), boxes[row]->x());
      EXPECT_LT(boxes[row]->x() + boxes[row]->width(), browse->x());
      auto* status = Child<QLabel>(*dialog, ("lbl" + names[row] + "Status").c_str());
      ASSERT_TRUE(status);
      EXPECT_EQ(status->y(), boxes[row]->y());
      EXPECT_LT(browse->x() + browse->width(), status->x());
      EXPECT_FALSE(status->text().isEmpty());
    }
  }
}

// Reads the "lbl<tool>Status" label; a missing label gives empty text.
QString StatusOf(QDialog& dialog, const char* tool) {
  auto* label = Child<QLabel>(dialog, ("lbl" + std::string(tool) + "Status").c_str());
  return label != nullptr ? label->text() : QString();
}

// The labels tell what a job started from the program folder would find, from the
// load on, and follow each key typed.
TEST(LocationsDialog, EachRowTellsWhetherItsToolIsThereAsItIsTyped) {
  DialogFixture f(Dialect::Sh);
  const std::string lame = f.folder.Write("Tools/lame", "#!/bin/sh\n");
  // Owner read, write and execute make the script runnable for the job.
  std::filesystem::permissions(lame, std::filesystem::perms::owner_all);
  {
    // The form state file is written by hand, in binary mode with CRLF line ends under [Control
    // Data], before Restart reads it.
    std::ofstream ini(f.formStateFile, std::ios::binary);
    ini << "[Control Data]\r\ndlgLocations.txtlame.Value=/nowhere/lame\r\n"
        << "dlgLocations.txttag.Value=Tools/lame\r\n";
  }
  f.Restart();
  LocationsDialog& d = f.dialogs->LoadLocations();
  EXPECT_EQ(StatusOf(d, "lame"), QStringLiteral("not found")) << "as saved";
  EXPECT_EQ(StatusOf(d, "tag"), QStringLiteral("found")) << "from the program folder";

  auto* box = Child<QLineEdit>(d, "txtlame");
  ASSERT_NE(box, nullptr);
  // Selecting all and pressing Backspace empties the box with a real key, so the dialog's
  // text-change handling runs.
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(StatusOf(d, "lame"), QStringLiteral("no path given"));
  QTest::keyClicks(box, QString::fromStdString(lame));
  EXPECT_EQ(StatusOf(d, "lame"), QStringLiteral("found"));
  // One Backspace turns the path ending in "Tools/lame" into one ending in "Tools/lam".
  QTest::keyClick(box, Qt::Key_Backspace);
  EXPECT_EQ(StatusOf(d, "lame"), QStringLiteral("not found")) << "Tools/lam is not there";
  EXPECT_EQ(StatusOf(d, "tag"), QStringLiteral("found")) << "other rows keep theirs";

  // A browse marks the row it fills.
  f.fileDialogs.openAnswers.push_back({1, {"lame"}, f.folder / "Tools", false});
  Click(d, "cmdflac");
  EXPECT_EQ(Text(d, "txtflac").toStdString(), lame);
  EXPECT_EQ(StatusOf(d, "flac"), QStringLiteral("found"));
}

// A bare name is looked for on PATH by a sh job; the label says "found" and its tool
// tip where.
TEST(LocationsDialog, ABareNameFoundOnPathShowsWhereInItsToolTip) {
  DialogFixture f(Dialect::Sh);
  LocationsDialog& d = f.dialogs->LoadLocations();
  // "sh" is a bare name looked up on the test machine's PATH.
  Type(d, "txtlame", "sh");
  EXPECT_EQ(StatusOf(d, "lame"), QStringLiteral("found"));
  auto* label = Child<QLabel>(d, "lbllameStatus");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->toolTip().endsWith(QStringLiteral("/sh"))) << label->toolTip().toStdString();
  Type(d, "txtlame", "no-such-tool-here");
  EXPECT_EQ(StatusOf(d, "lame"), QStringLiteral("not found on PATH"));
  EXPECT_TRUE(label->toolTip().isEmpty());
}

TEST(LocationsDialog, KeyboardOrderIsOkCancelTheBoxesAndJobsThenTheBrowseButtons) {
  DialogFixture f(Dialect::Batch);
  LocationsDialog& d = f.dialogs->LoadLocations();
  std::vector<std::string> order;
  QWidget* w = Child<QWidget>(d, "OKButton");
  // Walks the focus chain from OK until it comes back to OK, keeping only widgets that take Tab
  // focus, so labels are skipped.
  do {
    if (w->focusPolicy() & Qt::TabFocus) order.push_back(w->objectName().toStdString());
    w = w->nextInFocusChain();
  } while (w != Child<QWidget>(d, "OKButton") && order.size() < 40);
  std::vector<std::string> expected = {"OKButton", "CancelButton"};
  // kLocationsRows gives the rows' order, so the boxes follow it, then Jobs, then the browse
  // buttons.
  for (const Tool tool : kLocationsRows) expected.push_back("txt" + std::string(ToolName(tool)));
  expected.push_back("txtJobs");  // the box below the last path box
  for (const Tool tool : kLocationsRows) expected.push_back("cmd" + std::string(ToolName(tool)));
  EXPECT_EQ(order, expected);
}

TEST(LocationsDialog, OkKeepsATypedPathAcrossARestartAndCancelDropsIt) {
  DialogFixture f(Dialect::Batch);
  WhenModal([](QDialog& d) {
    EXPECT_EQ(d.objectName(), QStringLiteral("dlgLocations"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Locations"));
    Type(d, "txtlame", "C:\\Tools\\lame.exe");
    Type(d, "txtwvunpack", "D:\\WavPack 4\\wvunpack.exe");
    Click(d, "OKButton");
  });
  // ShowLocations blocks until the queued act closes the dialog.
  f.dialogs->ShowLocations(nullptr);
  EXPECT_EQ(f.dialogs->LoadedLocations(), nullptr) << "OK unloads the dialog";
  // Each saved line is "dialog.control.Value=text" with a CRLF end.
  EXPECT_NE(f.Ini().find("dlgLocations.txtlame.Value=C:\\Tools\\lame.exe\r\n"), std::string::npos)
      << f.Ini();

  f.Restart();
  // Only the two typed rows differ from the Batch defaults.
  ToolPaths expected = DefaultToolPaths(Dialect::Batch);
  expected[Tool::Lame] = "C:\\Tools\\lame.exe";
  expected[Tool::Wvunpack] = "D:\\WavPack 4\\wvunpack.exe";
  EXPECT_EQ(f.dialogs->Tools(), expected);

  // Cancel and the close box drop what was typed; the next reader gets the last OK.
  for (const char* how : {"Cancel", "close box"}) {
    SCOPED_TRACE(how);
    const std::string before = f.Ini();
    WhenModal([how](QDialog& d) {
      EXPECT_EQ(Text(d, "txtlame"), QStringLiteral("C:\\Tools\\lame.exe"));
      Type(d, "txtlame", "E:\\elsewhere\\lame.exe");
      Type(d, "txttag", "E:\\elsewhere\\tag.exe");
      if (std::string_view(how) == "Cancel")
        Click(d, "CancelButton");
      else
        d.close();
    });
    f.dialogs->ShowLocations(nullptr);
    EXPECT_EQ(f.dialogs->LoadedLocations(), nullptr);
    EXPECT_EQ(f.dialogs->Tools(), expected);
    // The file stays byte for byte as it was before.
    EXPECT_EQ(f.Ini(), before) << "nothing is saved";
  }
}

TEST(LocationsDialog, TheJobCountIsSavedByOkUnderItsOwnKeyAndReadByTheNextJob) {
  // What is typed, what OK leaves in the box and the file, and what jobs then use.
  const struct {
    const char* typed;
    std::string saved;
    unsigned used;
  } cases[] = {
      {"3", "3", 3},   {" 12 ", "12", 12}, {"256", "256", 256},
      {"257", "1", 1},  // none usable: the batch default goes back in
      {"0", "1", 1},   {"two", "1", 1},    {"", "1", 1},
  };
  // Each case gets its own fixture, so no count carries over. For example, " 12 " is trimmed to
  // 12, while 257, 0, "two" and the empty text all put "1" back.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    DialogFixture f(Dialect::Batch);
    WhenModal([&c](QDialog& d) {
      Type(d, "txtJobs", c.typed);
      Click(d, "OKButton");
    });
    f.dialogs->ShowLocations(nullptr);
    EXPECT_NE(f.Ini().find("dlgLocations.txtJobs.Value=" + c.saved + "\r\n"), std::string::npos)
        << f.Ini();
    f.Restart();
    // After the restart the count is read without the dialog loaded, and loading it shows the
    // saved text.
    EXPECT_EQ(f.dialogs->JobCount(), c.used);
    EXPECT_EQ(Text(f.dialogs->LoadLocations(), "txtJobs").toStdString(), c.saved);
  }

  // Cancel drops a typed count.
  DialogFixture f(Dialect::Sh);
  WhenModal([](QDialog& d) {
    Type(d, "txtJobs", "7");
    EXPECT_EQ(Child<QLineEdit>(d, "txtJobs")->isVisible(), true);
    Click(d, "CancelButton");
  });
  f.dialogs->ShowLocations(nullptr);
  // With Cancel, no txtJobs key exists at all.
  EXPECT_EQ(f.Ini().find("txtJobs"), std::string::npos) << f.Ini();
  EXPECT_EQ(f.dialogs->JobCount(), DefaultJobCount(Dialect::Sh));
}

TEST(LocationsDialog, APathThatIsNoUtf8ComesBackByteForByteAfterOk) {
  DialogFixture f(Dialect::Batch);
  // Holds a lone byte 0xE9 that is not valid UTF-8 on its own.
  const std::string latin1 = "C:\\Musik\\Caf\xE9\\lame.exe";
  {
    std::ofstream ini(f.formStateFile, std::ios::binary);
    ini << "[Control Data]\r\ndlgLocations.txtlame.Value=" << latin1 << "\r\n";
  }
  f.Restart();
  EXPECT_EQ(f.dialogs->Tools()[Tool::Lame], latin1);
  WhenModal([](QDialog& d) {
    Type(d, "txttag", "C:\\Tools\\tag.exe");  // an edit elsewhere in the dialog
    Click(d, "OKButton");
  });
  f.dialogs->ShowLocations(nullptr);
  // The untouched lame box is written back with the same bytes, not re-encoded.
  EXPECT_NE(f.Ini().find("dlgLocations.txtlame.Value=" + latin1 + "\r\n"), std::string::npos)
      << f.Ini();
  f.Restart();
  EXPECT_EQ(f.dialogs->Tools()[Tool::Lame], latin1);
}

TEST(LocationsDialog, EscDoesNothingAndEnterIsOk) {
  DialogFixture f(Dialect::Batch);
  WhenModal([](QDialog& d) {
    // Focus goes to the flac box, so Press sends the keys there.
    Child<QLineEdit>(d, "txtflac")->setFocus();
    Type(d, "txtflac", "C:\\FLAC\\flac.exe");
    Press(d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible()) << "Esc leaves the dialog open";
    Press(d, Qt::Key_Return);
    // Return in a line edit triggers the default OK button.
    EXPECT_FALSE(d.isVisible()) << "Enter is OK";
  });
  f.dialogs->ShowLocations(nullptr);
  // The restart shows the Enter really saved.
  f.Restart();
  EXPECT_EQ(f.dialogs->Tools()[Tool::Flac], "C:\\FLAC\\flac.exe");
}

TEST(LocationsDialog, AnEmptiedPathComesBackAsItsDefault) {
  DialogFixture f(Dialect::Batch);
  WhenModal([](QDialog& d) {
    Type(d, "txtlame", "C:\\Tools\\lame.exe");
    Click(d, "OKButton");
  });
  f.dialogs->ShowLocations(nullptr);
  WhenModal([](QDialog& d) {
    Type(d, "txtlame", "");
    Click(d, "OKButton");
  });
  f.dialogs->ShowLocations(nullptr);
  // The emptied box is saved as an empty value.
  EXPECT_NE(f.Ini().find("dlgLocations.txtlame.Value=\r\n"), std::string::npos) << f.Ini();

  f.Restart();
  // An empty saved value reads back as the Batch default "lame.exe", and the box shows that.
  EXPECT_EQ(f.dialogs->Tools()[Tool::Lame], "lame.exe");
  WhenModal([](QDialog& d) {
    EXPECT_EQ(Text(d, "txtlame"), QStringLiteral("lame.exe"));
    Click(d, "CancelButton");
  });
  f.dialogs->ShowLocations(nullptr);
}

TEST(LocationsDialog, BrowseTakesTheFolderAndTheFirstChosenFile) {
  struct Case {
    const char* what;
    OpenDialogResult answer;
    std::string expected;
  };
  // The folder may or may not end in a separator. With two files only the first is taken. The
  // default-made answer is the cancel case, which keeps "C:\Old\lame.exe".
  const Case cases[] = {
      {"one file", {1, {"lame.exe"}, "C:\\Tools\\", false}, "C:\\Tools\\lame.exe"},
      {"a drive root", {1, {"lame.exe"}, "D:\\", false}, "D:\\lame.exe"},
      {"two files", {2, {"a.exe", "b.exe"}, "C:\\Tools", false}, "C:\\Tools\\a.exe"},
      {"a cancel", {}, "C:\\Old\\lame.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogFixture f(Dialect::Batch);
    f.fileDialogs.openAnswers.push_back(c.answer);
    QWidget* shown = nullptr;
    WhenModal([&](QDialog& d) {
      shown = &d;
      Type(d, "txtlame", "C:\\Old\\lame.exe");
      Click(d, "cmdlame");
      EXPECT_EQ(Text(d, "txtlame").toStdString(), c.expected);
      EXPECT_EQ(Text(d, "txttag"), QStringLiteral("tag.exe")) << "other rows keep their text";
      Click(d, "OKButton");
    });
    f.dialogs->ShowLocations(nullptr);
    EXPECT_TRUE(f.messages.shown.empty()) << "nothing is reported";
    ASSERT_EQ(f.fileDialogs.openFilters.size(), 1u);
    // The filter is pairs of description and pattern joined by NUL: the default file name, then
    // *.exe, then all files. The s suffix keeps the embedded NULs in the std::string.
    EXPECT_EQ(f.fileDialogs.openFilters[0],
              "lame.exe\0lame.exe\0Executable files (*.exe)\0*.exe\0All files (*.*)\0*.*"s);
    // The dialog that owns the file dialog is the Locations dialog.
    EXPECT_EQ(f.fileDialogs.owners[0], shown) << "the dialog owns the file dialog";
    EXPECT_EQ(f.dialogs->Tools()[Tool::Lame], c.expected);
  }
}

TEST(LocationsDialog, EachBrowseButtonFillsItsOwnRowWithItsOwnFilter) {
  DialogFixture f(Dialect::Batch);
  // One answer is queued per row, in order, so the click on the row at index 2 takes "pick2.exe".
  for (std::size_t row = 0; row < kToolCount; ++row)
    f.fileDialogs.openAnswers.push_back(
        {1, {"pick" + std::to_string(row) + ".exe"}, "C:\\T\\", false});
  WhenModal([](QDialog& d) {
    for (const Tool tool : kLocationsRows) Click(d, ("cmd" + std::string(ToolName(tool))).c_str());
    Click(d, "OKButton");
  });
  f.dialogs->ShowLocations(nullptr);
  const ToolPaths tools = f.dialogs->Tools();
  const ToolPaths defaults = DefaultToolPaths(Dialect::Batch);
  ASSERT_EQ(f.fileDialogs.openFilters.size(), kToolCount);
  for (std::size_t row = 0; row < kToolCount; ++row) {
    const Tool tool = kLocationsRows[row];
    SCOPED_TRACE(ToolName(tool));
    EXPECT_EQ(tools[tool], "C:\\T\\pick" + std::to_string(row) + ".exe");
    EXPECT_EQ(f.fileDialogs.openFilters[row], ToolBrowseFilter(defaults[tool]));
    // Each filter starts with the tool's default name twice, as description and as pattern.
    EXPECT_TRUE(f.fileDialogs.openFilters[row].starts_with(defaults[tool] + '\0' + defaults[tool]));
  }
}

}  // namespace
}  // namespace dunefold
