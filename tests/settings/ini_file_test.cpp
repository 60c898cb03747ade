/*
 * Tests the INI text model and the file helpers built on it. The parameterized read cases feed raw
 * text into IniDocument and check what Find returns for one section and key. The write cases run
 * SetValue once and compare the whole resulting Text. The IniFileTest cases use real files in a
 * TempDir through WriteIniValue, ReadIniValue, DeleteIniFile, IniDocument::Open and EditIniFile.
 * They check both the reported result and what is left on disk for oversized files, folders,
 * FIFOs, symlinks and missing folders.
 */
#include "settings/ini_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "support/temp_folder.h"

namespace dunefold {
namespace {

using testing::ReadFile;
using testing::TempDir;

// One read scenario. The name doubles as the gtest case name, text is the whole document, and
// value is what Find must yield, with nullopt meaning the key is not found.
struct ReadCase {
  const char* name;
  std::string text;
  const char* section;
  const char* key;
  std::optional<std::string> value;
};

class IniReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(IniReadTest, FindsTheValue) {
  const ReadCase& c = GetParam();
  EXPECT_EQ(IniDocument(c.text).Find(c.section, c.key), c.value);
}

// A 300-byte value used by Cut254 to show that Find returns only the first 254 bytes; Exactly254
// shows that a value of exactly that length comes back whole.
const std::string k300(300, 'x');

// The cases pin down the parsing rules. Sections and keys match without regard to case. Blanks
// around keys, values and bracketed names are dropped, and one matching pair of quotes is
// stripped. The first matching key wins, and later sections with the same name are searched too.
// Lines before any header, lines without '=' and lines starting with ';' are not keys. A NUL byte
// ends a value. The lambda turns each case name into the test name, so names must be unique
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    ::testing::Values(
        ReadCase{"Plain", "[A]\r\nk=v\r\n", "A", "k", "v"},
        ReadCase{"SectionCaseIgnored", "[Form Data]\r\nk=v\r\n", "FORM data", "k", "v"},
        ReadCase{"KeyCaseIgnored", "[A]\r\nfrmMain.Left=1\r\n", "A", "FRMMAIN.left", "1"},
        ReadCase{"BlanksAroundDropped", "[A]\r\n  k \t=  v w \t\r\n", "A", "k", "v w"},
        ReadCase{"BlanksInsideBracketsDropped", "[ A ]\r\nk=v\r\n", "A", "k", "v"},
        ReadCase{"DoubleQuotesDropped", "[A]\r\nk=\"  v \"\r\n", "A", "k", "  v "},
        ReadCase{"SingleQuotesDropped", "[A]\r\nk='v'\r\n", "A", "k", "v"},
        ReadCase{"OnlyOnePairDropped", "[A]\r\nk=\"\"v\"\"\r\n", "A", "k", "\"v\""},
        ReadCase{"UnmatchedQuoteKept", "[A]\r\nk=\"v\r\n", "A", "k", "\"v"},
        ReadCase{"LoneQuoteKept", "[A]\r\nk=\"\r\n", "A", "k", "\""},
        ReadCase{"EmptyValue", "[A]\r\nk=\r\n", "A", "k", ""},
        ReadCase{"EqualsInValue", "[A]\r\nk=a=b\r\n", "A", "k", "a=b"},
        ReadCase{"LfOnlyLines", "[A]\nj=1\nk=2\n", "A", "k", "2"},
        ReadCase{"NoLineEndAtEnd", "[A]\r\nk=v", "A", "k", "v"},
        ReadCase{"FirstOfTwoKeys", "[A]\r\nk=1\r\nk=2\r\n", "A", "k", "1"},
        ReadCase{"OtherSection", "[A]\r\nk=1\r\n[B]\r\nk=2\r\n", "B", "k", "2"},
        ReadCase{"RepeatedSectionSearched", "[A]\r\nj=1\r\n[B]\r\n[A]\r\nk=3\r\n", "A", "k", "3"},
        ReadCase{"KeyBeforeAnySection", "k=1\r\n[A]\r\n", "A", "k", std::nullopt},
        ReadCase{"MissingSection", "[A]\r\nk=1\r\n", "B", "k", std::nullopt},
        ReadCase{"MissingKey", "[A]\r\nk=1\r\n", "A", "j", std::nullopt},
        ReadCase{"CommentIsNoKey", "[A]\r\n;k=1\r\n", "A", ";k", std::nullopt},
        ReadCase{"LineWithoutEquals", "[A]\r\nk\r\n", "A", "k", std::nullopt},
        ReadCase{"Cut254", "[A]\r\nk=" + k300 + "\r\n", "A", "k", std::string(254, 'x')},
        ReadCase{"Exactly254", "[A]\r\nk=" + std::string(254, 'y') + "\r\n", "A", "k",
                 std::string(254, 'y')},
        ReadCase{"NulEndsValue", std::string("[A]\r\nk=ab\0cd\r\n", 14), "A", "k", "ab"},
        ReadCase{"EightBitBytesKept", "[A]\r\nk=\xE9t\xE9\r\n", "A", "k", "\xE9t\xE9"},
        ReadCase{"EmptyText", "", "A", "k", std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

// One edit scenario: SetValue(section, key, value) applied to before must turn the document's Text
// into exactly after.
struct WriteCase {
  const char* name;
  std::string before;
  const char* section;
  const char* key;
  std::string value;
  std::string after;
};

class IniWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(IniWriteTest, EditsTheText) {
  const WriteCase& c = GetParam();
  IniDocument doc(c.before);
  doc.SetValue(c.section, c.key, c.value);
  EXPECT_EQ(doc.Text(), c.after);
}

// The expected texts show how SetValue edits. A missing section is appended at the end, and a new
// key goes after the last non-blank line of the first matching section, before any blank lines. An
// existing key is rewritten as key=value, keeping its stored spelling. A last line without CRLF,
// or ending in a bare CR, is completed with CRLF first. An LF-only file keeps LF when a value is
// replaced. A value is cut at its first line break.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteTest,
    ::testing::Values(
        WriteCase{"NewFile", "", "A", "k", "v", "[A]\r\nk=v\r\n"},
        WriteCase{"EmptyValueKept", "", "A", "k", "", "[A]\r\nk=\r\n"},
        WriteCase{"NewSectionAtEnd", "[A]\r\nk=v\r\n", "B", "j", "w",
                  "[A]\r\nk=v\r\n[B]\r\nj=w\r\n"},
        WriteCase{"NewKeyAtEndOfItsSection", "[A]\r\nk=v\r\n[B]\r\nj=w\r\n", "A", "n", "1",
                  "[A]\r\nk=v\r\nn=1\r\n[B]\r\nj=w\r\n"},
        WriteCase{"NewKeyBeforeBlankLines", "[A]\r\nk=v\r\n\r\n[B]\r\n", "a", "n", "1",
                  "[A]\r\nk=v\r\nn=1\r\n\r\n[B]\r\n"},
        WriteCase{"ReplacedInPlaceKeepingSpelling", "[A]\r\n  Key = old \r\nz=1\r\n", "a", "KEY",
                  "new", "[A]\r\nKey=new\r\nz=1\r\n"},
        WriteCase{"ReplacedInRepeatedSection", "[A]\r\n[B]\r\n[A]\r\nk=1\r\n", "A", "k", "2",
                  "[A]\r\n[B]\r\n[A]\r\nk=2\r\n"},
        WriteCase{"NewKeyGoesToFirstOfRepeatedSections", "[A]\r\nk=1\r\n[A]\r\n", "A", "j", "2",
                  "[A]\r\nk=1\r\nj=2\r\n[A]\r\n"},
        WriteCase{"LastLineWithoutLineEnd", "[A]\r\nk=v", "A", "j", "w", "[A]\r\nk=v\r\nj=w\r\n"},
        WriteCase{"LastLineEndingInABareCr", "[A]\r", "a", "k", "v", "[A]\r\nk=v\r\n"},
        WriteCase{"NewSectionAfterABareCr", "[A]\r\nk=v\r", "B", "j", "w",
                  "[A]\r\nk=v\r\n[B]\r\nj=w\r\n"},
        WriteCase{"NewSectionAfterLineWithoutEnd", "[A]\r\nk=v", "B", "j", "w",
                  "[A]\r\nk=v\r\n[B]\r\nj=w\r\n"},
        WriteCase{"LfOnlyFileKeepsItsLines", "[A]\nk=v\n", "A", "k", "x", "[A]\nk=x\n"},
        WriteCase{"OtherLinesUntouched", "; note\r\n[A]\r\nk = v\r\nfree text\r\n", "A", "j", "w",
                  "; note\r\n[A]\r\nk = v\r\nfree text\r\nj=w\r\n"},
        WriteCase{"LineBreakCutsValue", "", "A", "k", "one\r\ntwo=2", "[A]\r\nk=one\r\n"},
        WriteCase{"EightBitValue", "", "A", "k", "D:\\M\xFCsik\\", "[A]\r\nk=D:\\M\xFCsik\\\r\n"}),
    [](const auto& p) { return std::string(p.param.name); });

// The third write names the section and key in different case, so it replaces frmMain.Left in
// place instead of adding a line. A missing key or a missing file reads as an empty string rather
// than failing.
TEST(IniFileTest, WrittenValuesReadBackThroughTheFile) {
  TempDir dir;
  const std::string path = dir / "dunefold.ini";
  ASSERT_TRUE(WriteIniValue(path, "Form Data", "frmMain.Left", "1200"));
  ASSERT_TRUE(WriteIniValue(path, "Control Data", "frmMain.txtPath.Value", "D:\\Music\\"));
  ASSERT_TRUE(WriteIniValue(path, "form data", "FRMMAIN.LEFT", "15"));
  EXPECT_EQ(
      ReadFile(path),
      "[Form Data]\r\nfrmMain.Left=15\r\n[Control Data]\r\nfrmMain.txtPath.Value=D:\\Music\\\r\n");
  EXPECT_EQ(ReadIniValue(path, "Control Data", "frmMain.txtPath.Value"), "D:\\Music\\");
  EXPECT_EQ(ReadIniValue(path, "Control Data", "absent"), "");
  EXPECT_EQ(ReadIniValue(dir / "missing.ini", "Form Data", "frmMain.Left"), "");
}

// DeleteIniFile reports success both when it removes the file and when there is no file left to
// remove.
TEST(IniFileTest, DeletingRemovesTheFileAndAMissingFileIsNoFailure) {
  TempDir dir;
  const std::string path = dir.Write("dunefold.ini", "[A]\r\nk=v\r\n");
  EXPECT_TRUE(DeleteIniFile(path));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(DeleteIniFile(path));
}

// A file one byte over kMaxIniFileBytes is refused as a whole: reads give an empty string, Open
// fails with a size message, and a write fails and leaves the bytes exactly as they were.
TEST(IniFileTest, AnOversizedFileReadsAsAbsentAndIsNotOverwritten) {
  TempDir dir;
  std::string big = "[A]\r\nk=v\r\n";
  big.resize(kMaxIniFileBytes + 1, 'z');
  const std::string path = dir.Write("dunefold.ini", big);
  EXPECT_EQ(ReadIniValue(path, "A", "k"), "");
  const auto opened = IniDocument::Open(path);
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.message(), "larger than " + std::to_string(kMaxIniFileBytes) + " bytes");
  EXPECT_FALSE(WriteIniValue(path, "A", "k", "new"));
  EXPECT_EQ(ReadFile(path), big);
}

// A directory at the settings path reads as absent, the write fails, and the directory is still
// there afterwards.
TEST(IniFileTest, AFolderInPlaceOfTheFileReadsAsAbsentAndFailsToWrite) {
  TempDir dir;
  const std::string path = dir.MakeFolder("dunefold.ini");
  EXPECT_EQ(ReadIniValue(path, "A", "k"), "");
  EXPECT_FALSE(WriteIniValue(path, "A", "k", "v"));
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

#ifndef _WIN32
// Opening a FIFO for reading blocks until a writer appears, so Open must report it as not a
// regular file without waiting. EditIniFile then fails with the path and that reason and never
// calls the edit callback, and the FIFO stays in place.
TEST(IniFileTest, AFifoInPlaceOfTheFileIsLeftAloneAndNamed) {
  TempDir dir;
  const std::string path = dir / "dunefold.ini";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const auto opened = IniDocument::Open(path);  // must not wait
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.message(), "not a regular file");
  bool edited = false;
  const Status written = EditIniFile(path, [&](IniDocument&) { edited = true; });
  EXPECT_FALSE(written.ok());
  EXPECT_EQ(written.message(), path + " cannot be read (not a regular file)");
  EXPECT_FALSE(edited);
  EXPECT_TRUE(std::filesystem::is_fifo(path));
}

// The link target is relative, so it resolves from the link's own folder. Writing through the link
// edits the target file and leaves the link a link, so a read through the link sees the new value.
TEST(IniFileTest, ALinkedFileStaysALinkAndItsTargetIsEdited) {
  TempDir dir;
  const std::string real = dir.Write("elsewhere/mine.ini", "[A]\r\nk=old\r\n");
  const std::string link = dir / "dunefold.ini";
  std::filesystem::create_symlink("elsewhere/mine.ini", link);
  ASSERT_TRUE(WriteIniValue(link, "A", "k", "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(real), "[A]\r\nk=new\r\n");
  EXPECT_EQ(ReadIniValue(link, "A", "k"), "new");
}
#endif

// When the folder does not exist, the write fails and no file appears at the path.
TEST(IniFileTest, AWriteIntoAMissingFolderFailsWithoutLeavingAFile) {
  TempDir dir;
  const std::string path = dir / "no such folder/dunefold.ini";
  EXPECT_FALSE(WriteIniValue(path, "A", "k", "v"));
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The first line, with leading non-text bytes and a NUL before "[A]", does not count as a section
// header, so the control-byte key falls before any section. The stray bracket lines and the bare
// "=" line do not stop k=v from being found under A and rewritten.
TEST(IniFileTest, BinaryGarbageReadsWhatMakesSense) {
  using namespace std::string_literals;
  const std::string text = "\xFF\xFE\0[A]\r\n\x01\x02=\x03\r\n[A\r\nk=v\r\n]]]\r\n=\r\n"s;
  const IniDocument doc(text);
  EXPECT_EQ(doc.Find("A", "k"), "v");
  EXPECT_EQ(doc.Find("A", "\x01\x02"), std::nullopt);  // before any section
  IniDocument edited(text);
  edited.SetValue("A", "k", "w");
  EXPECT_EQ(edited.Find("A", "k"), "w");
}

}  // namespace
}  // namespace dunefold
