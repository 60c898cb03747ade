/*
 * Tests `SourceList`, the ordered list of rows, covering removal by position, album separators,
 * kept duplicates, moving and stepping rows, tooltips and `EntriesFromDialog`. `ListOf` writes
 * rows from a letter string and `Letters` reads them back, with '|' as a separator, so each case
 * reads as a before and after list. `MoveRows` and `SteppedRowsOrder` yield a `RowOrder`, checked
 * with `IsRowOrder` and `KeepsEveryRow`. `Reorder` applies an order and `PositionsAfter` maps
 * selected positions through one.
 */
#include "sources/source_list.h"

#include <gtest/gtest.h>

namespace dunefold {
namespace {

// Five rows sharing one folder, numbered so removals show which went.
SourceList FiveRows() {
  SourceList list;
  for (const char* name : {"1.wav", "2.wav", "3.wav", "4.wav", "5.wav"}) list.Append({name, "/m/"});
  return list;
}

std::vector<std::string> Texts(const SourceList& list) {
  std::vector<std::string> texts;
  for (const auto& e : list.Entries()) texts.push_back(e.text);
  return texts;
}

TEST(SourceListTest, RemoveRowsKeepsTheOthersInOrder) {
  SourceList list = FiveRows();
  // Positions count from 0 and may come in any order.
  list.RemoveRows({3, 1});  // rows 2 and 4, counted from 1
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"1.wav", "3.wav", "5.wav"}));

  list.RemoveRows({});
  EXPECT_EQ(list.Count(), 3u);
  // A repeated position removes one row, and a position past the end is ignored. Here the list "1,
  // 3, 5" loses only its first row.
  list.RemoveRows({0, 0, 17});
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"3.wav", "5.wav"}));
  list.Clear();
  EXPECT_TRUE(list.Empty());
}

TEST(SourceListTest, AlbumSeparatorOnlyAfterARowThatIsNotOne) {
  SourceList list;
  // `AddAlbumSeparator` tells whether it added one: never on an empty list or right after another
  // separator.
  EXPECT_FALSE(list.AddAlbumSeparator());
  EXPECT_TRUE(list.Empty());
  list.Append({"a.wav", "/m/"});
  EXPECT_TRUE(list.AddAlbumSeparator());
  EXPECT_FALSE(list.AddAlbumSeparator());
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_TRUE(list.At(1).IsAlbumSeparator());
  EXPECT_EQ(list.At(1).text, "< ---------ALBUM SEPERATOR--------- >");
  EXPECT_EQ(list.At(1).text.size(), 37u);
  EXPECT_TRUE(list.At(1).folder.empty());
}

TEST(SourceListTest, DuplicatesAreKept) {
  SourceList list;
  list.Append({"a.wav", "/m/"});
  // `Append` and `AppendAll` keep duplicates.
  list.AppendAll(std::vector<SourceEntry>{{"a.wav", "/m/"}, {"b.wav", "/m/"}});
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"a.wav", "a.wav", "b.wav"}));
}

// Rows named by their text, one letter each, so a case reads as the list it leaves.
std::string Letters(const SourceList& list) {
  std::string letters;
  // Every non-separator row made by `ListOf` starts with its letter, so reading `text[0]` is
  // enough.
  for (const auto& e : list.Entries()) letters += e.IsAlbumSeparator() ? '|' : e.text[0];
  return letters;
}

SourceList ListOf(std::string_view letters) {
  SourceList list;
  for (const char c : letters) {
    if (c == '|')
      list.Append(SourceEntry::AlbumSeparator());
    else
      list.Append({std::string(1, c) + ".wav", "/m/"});
  }
  return list;
}

// `positions` are the selected rows and `before` the index, in the list before the move, of the
// row they go in front of.
struct MoveCase {
  const char* what;
  std::string_view rows;
  std::vector<std::size_t> positions;
  std::size_t before;
  std::string_view after;
};

TEST(SourceListTest, MoveRowsPutsTheRowsTogetherBeforeTheTargetRow) {
  // Worked case "rows apart join": from "abcde", rows 3, 0 and 4 are taken in list order (a, d, e)
  // and placed before c, giving "badec". A target past the end means the end. A target that is
  // itself moved means the next row that stays, so {0, 2} before 2 lands before d.
  const MoveCase cases[] = {
      {"first row down", "abcde", {0}, 3, "bcade"},
      {"last row up", "abcde", {4}, 1, "aebcd"},
      {"last row to the top", "abcde", {4}, 0, "eabcd"},
      {"first row to the end", "abcde", {0}, 5, "bcdea"},
      {"below the last row is the end", "abcde", {1}, 99, "acdeb"},
      {"a block keeps its order", "abcde", {1, 2}, 5, "adebc"},
      {"a block up", "abcde", {3, 4}, 1, "adebc"},
      {"rows apart join, in list order", "abcde", {3, 0, 4}, 2, "badec"},
      {"rows apart to the top", "abcdef", {1, 3, 5}, 0, "bdface"},
      {"onto itself", "abcde", {2}, 2, "abcde"},
      {"onto its own block", "abcde", {1, 2, 3}, 2, "abcde"},
      {"just below itself", "abcde", {2}, 3, "abcde"},
      {"onto a moved row, so before the next that stays", "abcde", {0, 2}, 2, "bacde"},
      {"duplicates and rows past the end", "abcde", {1, 1, 9}, 4, "acdbe"},
      {"nothing", "abcde", {}, 0, "abcde"},
      {"an empty list", "", {0}, 0, ""},
      {"a separator up to where it belongs", "ab|cd", {2}, 1, "a|bcd"},
      {"a separator with its album", "ab|cd|", {3, 4, 5}, 0, "cd|ab|"},
  };
  for (const MoveCase& c : cases) {
    SourceList list = ListOf(c.rows);
    const RowOrder order = list.MoveRows(c.positions, c.before);
    EXPECT_EQ(Letters(list), c.after) << c.what;
    EXPECT_TRUE(IsRowOrder(order, list.Count())) << c.what;
    // `KeepsEveryRow` must hold exactly when the move changed nothing.
    EXPECT_EQ(KeepsEveryRow(order), c.rows == c.after) << c.what;
  }
}

TEST(SourceListTest, AMovedSeparatorStaysOneAndTheButtonLooksAtTheNewLastRow) {
  SourceList list = ListOf("ab|");
  // The list already ends in a separator, so none is added. After the move it ends in "b" and one
  // is accepted again.
  EXPECT_FALSE(list.AddAlbumSeparator());
  list.MoveRows({2}, 1);
  ASSERT_EQ(Letters(list), "a|b");
  EXPECT_EQ(list.At(1), SourceEntry::AlbumSeparator());
  EXPECT_EQ(list.At(2), (SourceEntry{"b.wav", "/m/"}));
  EXPECT_TRUE(list.AddAlbumSeparator()) << "the list ends in a file again";
  EXPECT_EQ(Letters(list), "a|b|");
}

struct StepCase {
  const char* what;
  std::string_view rows;
  std::vector<std::size_t> positions;
  RowStep step;
  std::string_view after;
  // `selectedAfter` holds where the selected rows stand after the step.
  std::vector<std::size_t> selectedAfter;
};

TEST(SourceListTest, ASteppedRowTradesPlacesAndStopsAtTheEnds) {
  using enum RowStep;
  // Each selected row trades places with its neighbour unless the list end or a selected row that
  // cannot move blocks it. In {0, 1, 3} Up, row 0 is at the top, row 1 is held by it, and only row
  // 3 rises, giving "abdce".
  const StepCase cases[] = {
      {"one row up", "abcde", {2}, Up, "acbde", {1}},
      {"one row down", "abcde", {2}, Down, "abdce", {3}},
      {"the first row up stays", "abcde", {0}, Up, "abcde", {0}},
      {"the last row down stays", "abcde", {4}, Down, "abcde", {4}},
      {"a block up", "abcde", {2, 3}, Up, "acdbe", {1, 2}},
      {"a block down", "abcde", {1, 2}, Down, "adbce", {2, 3}},
      {"a block at the top stays", "abcde", {0, 1}, Up, "abcde", {0, 1}},
      {"a block at the bottom stays", "abcde", {3, 4}, Down, "abcde", {3, 4}},
      {"rows apart each move", "abcdef", {1, 4}, Up, "bacedf", {0, 3}},
      {"rows apart down", "abcdef", {1, 4}, Down, "acbdfe", {2, 5}},
      {"a row at the end holds its neighbours", "abcde", {0, 1, 3}, Up, "abdce", {0, 1, 2}},
      {"a row at the bottom holds its neighbours", "abcde", {1, 3, 4}, Down, "acbde", {2, 3, 4}},
      {"everything stays", "abc", {0, 1, 2}, Up, "abc", {0, 1, 2}},
      {"a separator down", "a|bc", {1}, Down, "ab|c", {2}},
      {"nothing selected", "abc", {}, Down, "abc", {}},
  };
  for (const StepCase& c : cases) {
    SourceList list = ListOf(c.rows);
    // `SteppedRowsOrder` needs only the count. The list changes only when `Reorder` applies the
    // order.
    const RowOrder order = SteppedRowsOrder(list.Count(), c.positions, c.step);
    ASSERT_TRUE(IsRowOrder(order, list.Count())) << c.what;
    list.Reorder(order);
    EXPECT_EQ(Letters(list), c.after) << c.what;
    EXPECT_EQ(PositionsAfter(order, c.positions), c.selectedAfter) << c.what;
  }
}

TEST(SourceListTest, ReorderTakesOnlyAnOrderOfItsRows) {
  SourceList list = ListOf("abc");
  // Orders of the wrong length, with a repeated index or with an index past the end are refused
  // and leave the list as it was.
  for (const RowOrder& wrong : {RowOrder{1, 0}, RowOrder{0, 0, 1}, RowOrder{0, 1, 3}})
    list.Reorder(wrong);
  EXPECT_EQ(Letters(list), "abc");
  // New row i is old row order[i]: c, a, b.
  list.Reorder({2, 0, 1});
  EXPECT_EQ(Letters(list), "cab");
}

TEST(SourceListTest, ARowsToolTipIsItsWholePathAndASeparatorHasNone) {
  // The tooltip is the folder text followed by the name, as stored, with no separator added.
  EXPECT_EQ(RowToolTip({"01 Intro.flac", "C:\\Music\\Band\\"}), "C:\\Music\\Band\\01 Intro.flac");
  EXPECT_EQ(RowToolTip({"a b.wav", "/home/u/New Album/"}), "/home/u/New Album/a b.wav");
  EXPECT_EQ(RowToolTip(SourceEntry::AlbumSeparator()), "");
}

TEST(EntriesFromDialogTest, FolderGetsExactlyOneSeparator) {
  // Names keep the dialog's order, and the folder gets a separator of the given style unless it
  // already ends in one, as "C:\\" does.
  const auto three =
      EntriesFromDialog({"c.wav", "a.wav", "b.wav"}, "C:\\Music", PathStyle::Windows);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0], (SourceEntry{"c.wav", "C:\\Music\\"}));
  EXPECT_EQ(three[2], (SourceEntry{"b.wav", "C:\\Music\\"}));
  EXPECT_EQ(EntriesFromDialog({"a.wav"}, "C:\\", PathStyle::Windows)[0].folder, "C:\\");
  EXPECT_EQ(EntriesFromDialog({"a.wav"}, "/home/u", PathStyle::Posix)[0].folder, "/home/u/");
  EXPECT_TRUE(EntriesFromDialog({}, "", PathStyle::Posix).empty());
}

}  // namespace
}  // namespace dunefold
