/*
 * Unit tests for the pure helpers behind the program's file and folder dialogs and its window
 * placement. They cover parsing filter text into description and pattern pairs, and turning pairs
 * into Qt name filters that match either letter case. They also cover mapping between remembered
 * 1-based filter positions and dialog indexes, splitting chosen paths into a folder and file
 * names, adding a separator to a browsed folder, and centring a window. Most tests are tables
 * whose expected values are worked out in the cases themselves.
 */
#include "ui/dialog_logic.h"

#include <gtest/gtest.h>

#include <QDir>

#include "support/temp_folder.h"
#include "ui/main_window.h"

namespace dunefold {
namespace {

using namespace std::string_literals;

TEST(ParseFilterText, EmptyTextOffersAllFilesAlone) {
  // Empty text yields one catch-all pair rather than an empty list.
  EXPECT_EQ(ParseFilterText(""), (std::vector<FilterPair>{{"All Files (*.*)", "*.*"}}));
}

TEST(ParseFilterText, BarsAndNulsGiveTheSamePairs) {
  const std::vector<FilterPair> expected = {{"Programs (*.exe)", "*.exe"},
                                            {"MusePack (*.mpc, *.mp+)", "*.mpc; *.mp+"},
                                            {"All files", "*.*"}};
  // The s suffix builds a std::string that keeps its embedded NULs; a plain literal would end at
  // the first one.
  const std::string withNuls =
      "Programs (*.exe)\0*.exe\0MusePack (*.mpc, *.mp+)\0*.mpc; *.mp+\0All files\0*.*"s;
  EXPECT_EQ(
      ParseFilterText("Programs (*.exe)|*.exe|MusePack (*.mpc, *.mp+)|*.mpc; *.mp+|All files|*.*"),
      expected);
  EXPECT_EQ(ParseFilterText(withNuls), expected);
  // The Windows form ends in two NULs; a mixed text reads the same.
  EXPECT_EQ(ParseFilterText(withNuls + "\0\0"s), expected);
  EXPECT_EQ(ParseFilterText(
                "Programs (*.exe)|*.exe\0MusePack (*.mpc, *.mp+)|*.mpc; *.mp+\0All files|*.*"s),
            expected);
}

TEST(ParseFilterText, DescriptionWithoutPatternKeepsAnEmptyPattern) {
  // An odd number of fields leaves the last description paired with an empty pattern.
  EXPECT_EQ(ParseFilterText("Text|*.txt|Lonely"),
            (std::vector<FilterPair>{{"Text", "*.txt"}, {"Lonely", ""}}));
}

TEST(AudioFileFilter, FourteenPairsInTheirOrder) {
  // The filter is read back through ParseFilterText. The first pair must be the union of every
  // format's patterns, and the last pair must be the catch-all.
  const auto pairs = ParseFilterText(AudioFileFilter());
  ASSERT_EQ(pairs.size(), 14u);
  EXPECT_EQ(pairs.front(),
            (FilterPair{"All supported file types",
                        "*.wav; *.mp3; *.ogg; *.mpc; *.mp+; *.aac; *.mp4; *.ape; *.ofr; *.pac; "
                        "*.shn; *.wv; *.flac"}));
  EXPECT_EQ(pairs[6], (FilterPair{"MusePack files (*.mpc, *.mp+)", "*.mpc; *.mp+"}));
  EXPECT_EQ(pairs[8], (FilterPair{"Monkey's Audio files (*.ape)", "*.ape"}));
  EXPECT_EQ(pairs[12], (FilterPair{"OptimFrog files (*.ofr)", "*.ofr"}));
  EXPECT_EQ(pairs.back(), (FilterPair{"All files (*.*)", "*.*"}));
  // NUL separated, with no NUL after the last pattern.
  EXPECT_NE(AudioFileFilter().find('\0'), std::string::npos);
  // back() is the final character, so this rules out a trailing NUL, unlike the double-NUL form
  // the parser also accepts.
  EXPECT_NE(AudioFileFilter().back(), '\0');
}

TEST(QtNameFilters, DescriptionThenPatternsMatchingEitherCase) {
  const QStringList filters =
      QtNameFilters({{"MusePack files (*.mpc, *.mp+)", "*.mpc; *.mp+"}, {"All", "*.*"}});
  ASSERT_EQ(filters.size(), 2);
  // Semicolon separators become spaces, and each letter becomes a bracket class holding both
  // cases, so *.mpc becomes *.[mM][pP][cC]. Non-letters such as + and * stay as they are, so *.*
  // is unchanged.
  EXPECT_EQ(filters[0].toStdString(), "MusePack files (*.mpc, *.mp+) (*.[mM][pP][cC] *.[mM][pP]+)");
  EXPECT_EQ(filters[1].toStdString(), "All (*.*)");
}

// What the patterns match in a real folder, as the Qt dialog lists it.
TEST(QtNameFilters, PatternsSelectFilesWhateverTheirLetterCase) {
  testing::TempDir dir;
  for (const char* name : {"a.wav", "B.WAV", "c.Mp+", "d.mpc", "e.txt", "f.wave"}) dir.Write(name);
  const auto matching = [&](const FilterPair& pair) {
    const QString filter = QtNameFilters({pair}).front();
    // The patterns are what stands between the last brackets.
    const auto open = filter.lastIndexOf(QLatin1Char('('));
    const QStringList patterns =
        filter.mid(open + 1, filter.size() - open - 2).split(QLatin1Char(' '));
    return QDir(QString::fromStdString(dir.str()))
        .entryList(patterns, QDir::Files, QDir::Name)
        .join(QLatin1Char(','))
        .toStdString();
  };
  // f.wave is left out because a pattern must match the whole name. QDir::Name sorts by case here,
  // which puts B.WAV before a.wav.
  EXPECT_EQ(matching({"WAVE", "*.wav"}), "B.WAV,a.wav");
  EXPECT_EQ(matching({"MusePack", "*.mpc; *.mp+"}), "c.Mp+,d.mpc");
}

TEST(PreselectedFilter, RememberedPositionOrTheFirst) {
  struct Case {
    int remembered, count, expected;
  };
  // Remembered positions are 1-based; 0, negative values and anything past count fall back to
  // index 0. So 5 of 14 gives 4, 14 of 14 gives 13, and 15 of 14 gives 0.
  for (const Case c : {Case{0, 14, 0}, Case{1, 14, 0}, Case{5, 14, 4}, Case{14, 14, 13},
                       Case{15, 14, 0}, Case{3, 3, 2}, Case{4, 3, 0}, Case{-1, 3, 0}})
    EXPECT_EQ(PreselectedFilter(c.remembered, c.count), c.expected)
        << c.remembered << " of " << c.count;
}

TEST(SelectedFilterPosition, WholeFilterOrDescriptionAlone) {
  const std::vector<FilterPair> pairs = {
      {"All files", "*.*"}, {"All files (*.*)", "*.*"}, {"FLAC files (*.flac)", "*.flac"}};
  const QStringList filters = QtNameFilters(pairs);
  // The result is a 1-based position, with 0 for no match. The dialog may report either the whole
  // Qt filter or the description alone, and both forms are accepted.
  EXPECT_EQ(SelectedFilterPosition(pairs, filters, filters[2]), 3);
  EXPECT_EQ(SelectedFilterPosition(pairs, filters, QStringLiteral("FLAC files (*.flac)")), 3);
  // Two pairs share the *.* pattern, so the match must be on the description: "All files (*.*)" is
  // pair 2 and "All files" is pair 1. A partial text such as "FLAC" matches nothing.
  EXPECT_EQ(SelectedFilterPosition(pairs, filters, QStringLiteral("All files (*.*)")), 2);
  EXPECT_EQ(SelectedFilterPosition(pairs, filters, QStringLiteral("All files")), 1);
  EXPECT_EQ(SelectedFilterPosition(pairs, filters, QStringLiteral("FLAC")), 0);
  EXPECT_EQ(SelectedFilterPosition(pairs, filters, QString()), 0);
}

TEST(ShapeOpenDialogResult, CancelOneFileAndSeveral) {
  // A cancelled dialog gives an empty list, which yields count 0, no names, an empty folder and
  // the Cancelled flag.
  const OpenDialogResult cancel = ShapeOpenDialogResult({}, PathStyle::Windows);
  EXPECT_EQ(cancel.Count, 0);
  EXPECT_TRUE(cancel.FileNames.empty());
  EXPECT_EQ(cancel.Folder, "");
  EXPECT_TRUE(cancel.Cancelled);

  EXPECT_EQ(ShapeOpenDialogResult({"C:\\Music\\a.wav"}, PathStyle::Windows),
            (OpenDialogResult{1, {"a.wav"}, "C:\\Music\\", false}));
  EXPECT_EQ(ShapeOpenDialogResult({"C:\\Music\\a.wav", "C:\\Music\\b.wav"}, PathStyle::Windows),
            (OpenDialogResult{2, {"a.wav", "b.wav"}, "C:\\Music", false}));
  EXPECT_EQ(ShapeOpenDialogResult({"C:\\b.wav", "C:\\a.wav"}, PathStyle::Windows),
            (OpenDialogResult{2, {"b.wav", "a.wav"}, "C:\\", false}));
  EXPECT_EQ(ShapeOpenDialogResult({"C:\\a.wav"}, PathStyle::Windows),
            (OpenDialogResult{1, {"a.wav"}, "C:\\", false}));

  EXPECT_EQ(ShapeOpenDialogResult({"/home/me/a b.wav"}, PathStyle::Posix),
            (OpenDialogResult{1, {"a b.wav"}, "/home/me/", false}));
  EXPECT_EQ(ShapeOpenDialogResult({"/home/me/x.wav", "/home/me/y.flac"}, PathStyle::Posix),
            (OpenDialogResult{2, {"x.wav", "y.flac"}, "/home/me", false}));
  EXPECT_EQ(ShapeOpenDialogResult({"/x.wav", "/y.flac"}, PathStyle::Posix),
            (OpenDialogResult{2, {"x.wav", "y.flac"}, "/", false}));
}

// 250 names checks that the count and the list are not capped.
TEST(ShapeOpenDialogResult, MoreThanTwoHundredNamesAreAllKept) {
  std::vector<std::string> paths;
  for (int i = 0; i < 250; ++i) paths.push_back("/m/" + std::to_string(i) + ".wav");
  const OpenDialogResult result = ShapeOpenDialogResult(paths, PathStyle::Posix);
  EXPECT_EQ(result.Count, 250);
  ASSERT_EQ(result.FileNames.size(), 250u);
  EXPECT_EQ(result.FileNames[249], "249.wav");
}

TEST(ShapeBrowsedFolder, SeparatorAddedOnceEmptyForCancel) {
  // A separator is added only when it is missing, so roots stay as given. Empty input, which is
  // what a cancel gives, stays empty.
  EXPECT_EQ(ShapeBrowsedFolder("C:\\Music", PathStyle::Windows), "C:\\Music\\");
  EXPECT_EQ(ShapeBrowsedFolder("D:\\", PathStyle::Windows), "D:\\");
  EXPECT_EQ(ShapeBrowsedFolder("", PathStyle::Windows), "");
  EXPECT_EQ(ShapeBrowsedFolder("/home/me/mp3", PathStyle::Posix), "/home/me/mp3/");
  EXPECT_EQ(ShapeBrowsedFolder("/", PathStyle::Posix), "/");
  EXPECT_EQ(ShapeBrowsedFolder("", PathStyle::Posix), "");
}

TEST(CentredPosition, HalvesGoToTheEvenNeighbour) {
  struct Case {
    QSize screen, window;
    QPoint expected;
  };
  for (const Case& c : {
           // Each coordinate is (screen - window) / 2, with halves rounded to the even neighbour.
           // A window larger than the screen gets a negative position: (800 - 1000) / 2 = -100 and
           // (600 - 700) / 2 = -50.
           Case{{1024, 768}, {401, 300}, {312, 234}},  // 512 - 200.5 = 311.5 -> 312
           Case{{1024, 768}, {403, 301}, {310, 234}},  // 310.5 -> 310; 384 - 150.5 = 233.5 -> 234
           Case{{1024, 768}, {400, 303}, {312, 232}},  // 384 - 151.5 = 232.5 -> 232
           Case{{1025, 769}, {400, 300}, {312, 234}},  // 512.5 - 200 = 312.5 -> 312; 234.5 -> 234
           Case{{800, 600}, {1000, 700}, {-100, -50}},
       })
    EXPECT_EQ(CentredPosition(c.screen, c.window), c.expected)
        << c.window.width() << "x" << c.window.height();
}

}  // namespace
}  // namespace dunefold
