#include "sources/source_list.h"

#include <gtest/gtest.h>

namespace dunefold {
namespace {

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
  list.RemoveRows({3, 1});  // rows 2 and 4, counted from 1
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"1.wav", "3.wav", "5.wav"}));

  list.RemoveRows({});
  EXPECT_EQ(list.Count(), 3u);
  list.RemoveRows({0, 0, 17});
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"3.wav", "5.wav"}));
  list.Clear();
  EXPECT_TRUE(list.Empty());
}

TEST(SourceListTest, AlbumSeparatorOnlyAfterARowThatIsNotOne) {
  SourceList list;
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
  list.AppendAll(std::vector<SourceEntry>{{"a.wav", "/m/"}, {"b.wav", "/m/"}});
  EXPECT_EQ(Texts(list), (std::vector<std::string>{"a.wav", "a.wav", "b.wav"}));
}

TEST(EntriesFromDialogTest, FolderGetsExactlyOneSeparator) {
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
