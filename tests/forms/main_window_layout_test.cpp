// The main window's layout rules over its control table: no toolkit, so both hosts run them.
#include "forms/main_window_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

namespace dunefold {

// Lets gtest print a TwipRect as {left, top, width, height} when places differ.
void PrintTo(const TwipRect& r, std::ostream* out) {
  *out << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}

namespace {

// Turns a layout into a map by name, so whole layouts compare in one EXPECT_EQ and a difference
// shows per control.
std::map<std::string, TwipRect> Places(OuterSize size, const CaptionNeeds& needs = {}) {
  std::map<std::string, TwipRect> places;
  for (const auto& [name, place] : LayOutMainWindow(size, needs).places)
    places[std::string(name)] = place;
  return places;
}

// The designed places in the same map form, the least room each control may get.
std::map<std::string, TwipRect> Design() {
  std::map<std::string, TwipRect> design;
  for (const auto& [name, place] : MainWindowDesign()) design[std::string(name)] = place;
  return design;
}

TEST(LayOutMainWindow, CaptionsThatFitGiveTheDesignPlacesAtTheMinimumSize) {
  // Needs as wide as the designed rooms (and narrower ones) change nothing.
  CaptionNeeds designWidths;
  // Needs exactly as wide as each designed place, so no caption asks for more room than it already
  // has.
  for (const auto& [name, place] : MainWindowDesign()) designWidths.push_back({name, place.width});
  const struct {
    const char* what;
    CaptionNeeds needs;
  } cases[] = {
      {"no needs", {}},
      {"every caption exactly its room", designWidths},
      {"small captions and a short frame title",
       {{"lblDesc", 600}, {"cmdGo", 300}, {"Frame1", 900}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const MainWindowLayout layout = LayOutMainWindow({6135, 4900}, c.needs);
    // 6135 by 4900 is the designed minimum outer size; captions that fit leave it unchanged.
    EXPECT_EQ(layout.minimum, (OuterSize{6135, 4900}));
    std::map<std::string, TwipRect> expected = Design();
    // The list comes out up to 5 twips narrower than designed, which ExpectSoundLayout allows for.
    expected["lvMp3"].width = 4900;  // the rules' one difference from the design
    ASSERT_EQ(layout.places.size(), 22u);
    EXPECT_EQ(Places({6135, 4900}, c.needs), expected);
  }
}

// What must hold at every size for any captions: the designed places are the least,
// every caption has its room, and nothing runs into its neighbour or out of the window.
void ExpectSoundLayout(OuterSize size, const CaptionNeeds& needs) {
  // Checks one layout: no control left of or narrower than its design, each caption's need met,
  // neighbours kept apart, and the right column and pairs kept 45 twips in from the client's right
  // edge.
  const auto places = Places(size, needs);
  const auto design = Design();
  const auto right = [&](const char* name) { return places.at(name).left + places.at(name).width; };
  for (const auto& [name, place] : places) {
    SCOPED_TRACE(name);
    EXPECT_GE(place.left, design.at(name).left);
    EXPECT_GE(place.width, design.at(name).width - (name == "lvMp3" ? 5 : 0));
  }
  for (const CaptionNeed& need : needs)
    EXPECT_GE(places.at(std::string(need.name)).width, need.width) << need.name;
  // Client width is the outer width less the frame's extra; at an outer 9135, cmdAdd's right edge
  // 8040 + 915 = 8955 sits 45 inside a 9000 client.
  const double client = size.width - kFrameExtraWidth;
  for (const char* label : {"Label1", "lblDesc"})
    for (const char* box : {"cmbPreset", "txtPath"}) EXPECT_LT(right(label), places.at(box).left);
  EXPECT_LT(right("chkTag"), places.at("cmdConf").left);
  EXPECT_LT(right("cmdConf"), places.at("Frame1").width);
  EXPECT_LT(right("chkNogap"), places.at("cmdAlbum").left);
  EXPECT_LT(right("cmdAlbum"), places.at("Frame2").width);
  EXPECT_LT(right("Frame1"), places.at("Frame2").left);
  EXPECT_LE(right("Frame2"), client - 30);
  for (const char* name : {"lvMp3", "cmbPreset", "txtPath"})
    EXPECT_LT(right(name), places.at("cmdAdd").left) << name;
  EXPECT_LT(right("cmd_AddPreset"), places.at("cmd_RmvPreset").left);
  EXPECT_LT(right("Command1"), places.at("cmdAbout").left);
  for (const char* name : {"cmdAdd", "cmdGo", "cmd_RmvPreset", "cmdAbout"})
    EXPECT_EQ(right(name), client - 45) << name << " keeps the designed right margin";
  // The left pair button starts where the column does, and by the margin check above the right one
  // ends where the column ends.
  EXPECT_EQ(places.at("cmd_AddPreset").left, places.at("cmdAdd").left)
      << "the pairs span the column";
}

bool IsOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The right-hand column and the two button pairs below it at a left edge and width.
std::map<std::string, TwipRect> Column(double left, double width, double pairLeft,
                                       double pairRight) {
  // Seven buttons stacked 375 twips high from top 60, so cmdGo's top is 60 + 6 × 375 = 2310; the
  // pair buttons sit at tops 3630 and 4030, the left ones at the column's left, the right ones
  // ending at its right edge.
  std::map<std::string, TwipRect> column;
  double top = 60;
  for (const char* name :
       {"cmdAdd", "cmdRmv", "cmdClear", "chkOntop", "cmdConfig", "cmdDecode", "cmdGo"}) {
    column[name] = {left, top, width, 375};
    top += 375;
  }
  // For Column(5040, 1200, 605, 590) the right pair starts at 5040 + 1200 - 590 = 5650.
  const double rightLeft = left + width - pairRight;
  column["cmd_AddPreset"] = {left, 3630, pairLeft, 315};
  column["Command1"] = {left, 4030, pairLeft, 315};
  column["cmd_RmvPreset"] = {rightLeft, 3630, pairRight, 315};
  column["cmdAbout"] = {rightLeft, 4030, pairRight, 315};
  return column;
}

TEST(LayOutMainWindow, WideCaptionsGrowTheirRoomAndTheWindow) {
  struct Case {
    const char* what;
    CaptionNeeds needs;
    double minimumWidth;
    // At the minimum size, where they differ from the places the rules give that size
    // without any needs.
    std::map<std::string, TwipRect> changed;
  };
  // Lays the column's expected places over the case's other changed places.
  const auto withColumn = [](std::map<std::string, TwipRect> places,
                             const std::map<std::string, TwipRect>& column) {
    places.insert(column.begin(), column.end());
    return places;
  };
  // In the first case lblDesc at 1200 moves both boxes from 1050 to 1290 (60 + 1200 + 30) at the
  // same 3910 width, so the minimum widens by 240 to 6375; in the third, cmdConfig needs 1200
  // against its 915, and since the column keeps its left at 5040 the window widens by 285 to 6420.
  const Case cases[] = {
      {"a wide output folder label moves both boxes",
       {{"lblDesc", 1200}},
       6375,
       {{"lblDesc", {60, 4090, 1200, 195}},
        {"cmbPreset", {1290, 3630, 3910, 315}},
        {"txtPath", {1290, 4030, 3910, 315}}}},
      {"a wider switch label that still clears the boxes moves nothing",
       {{"Label1", 900}},
       6135,
       {{"Label1", {60, 3690, 900, 195}}}},
      {"a wide column button widens the column leftwards and the pairs below it",
       {{"cmdConfig", 1200}},
       6420,
       withColumn({{"lvMp3", {60, 60, 4900, 2655}},
                   {"cmbPreset", {1050, 3630, 3910, 315}},
                   {"txtPath", {1050, 4030, 3910, 315}}},
                  Column(5040, 1200, 605, 590))},
      {"a wide pair button widens both pairs and the column, in whole pixels",
       {{"cmdAbout", 600}},
       6435,
       withColumn({{"lvMp3", {60, 60, 4900, 2655}},
                   {"cmbPreset", {1050, 3630, 3910, 315}},
                   {"txtPath", {1050, 4030, 3910, 315}}},
                  Column(5040, 1215, 605, 605))},
      {"a wide frame check box pushes its button and the second frame",
       {{"chkTag", 1500}},
       6360,
       {{"chkTag", {120, 320, 1505, 195}},
        {"cmdConf", {1725, 240, 1455, 350}},
        {"Frame1", {60, 2760, 3325, 735}},
        {"Frame2", {3465, 2760, 2730, 735}}}},
      {"wide captions in both frames and a long frame title",
       {{"cmdConf", 1560}, {"chkNogap", 1020}, {"cmdAlbum", 1500}, {"Frame2", 3000}},
       6510,
       {{"cmdConf", {1500, 240, 1560, 350}},
        {"Frame1", {60, 2760, 3205, 735}},
        {"Frame2", {3345, 2760, 3000, 735}},
        {"chkNogap", {120, 320, 1020, 195}},
        {"cmdAlbum", {1225, 240, 1500, 350}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MainWindowLayout layout = LayOutMainWindow({6135, 4900}, c.needs);
    // Height stays 4900: caption needs only widen the minimum.
    EXPECT_EQ(layout.minimum, (OuterSize{c.minimumWidth, 4900}));
    // Expected is what the rules give at the grown minimum with no needs, changed only where the
    // case lists.
    auto expected = Places(layout.minimum);
    for (const auto& [name, place] : c.changed) expected[name] = place;
    const auto places = Places(layout.minimum, c.needs);
    EXPECT_EQ(places, expected);
    ExpectSoundLayout(layout.minimum, c.needs);
    // The same checks hold 1000 twips wider and 1100 twips taller.
    ExpectSoundLayout({layout.minimum.width + 1000, 6000}, c.needs);

    // Larger sizes follow the designed rules: offsets from the outer size.
    const auto larger = Places({layout.minimum.width + 700, 5500}, c.needs);
    for (const auto& [name, place] : places) {
      SCOPED_TRACE(name);
      const TwipRect& moved = larger.at(name);
      const bool followsRight =
          IsOneOf(name, {"cmdAdd", "cmdRmv", "cmdClear", "chkOntop", "cmdConfig", "cmdDecode",
                         "cmdGo", "cmd_AddPreset", "cmd_RmvPreset", "Command1", "cmdAbout"});
      const bool followsBottom =
          IsOneOf(name, {"Frame1", "Frame2", "Label1", "cmbPreset", "cmd_AddPreset",
                         "cmd_RmvPreset", "lblDesc", "txtPath", "Command1", "cmdAbout"});
      const bool stretches = IsOneOf(name, {"lvMp3", "cmbPreset", "txtPath"});
      // The right column and pairs move right by the full 700, the bottom rows and frames move
      // down by 600, the list and both boxes widen by 700, and only the list grows taller.
      EXPECT_EQ(moved.left, place.left + (followsRight ? 700 : 0));
      EXPECT_EQ(moved.top, place.top + (followsBottom ? 600 : 0));
      EXPECT_EQ(moved.width, place.width + (stretches ? 700 : 0));
      EXPECT_EQ(moved.height, place.height + (name == "lvMp3" ? 600 : 0));
    }
  }
}

TEST(LayOutMainWindow, LargerSizeMovesAndStretches) {
  // 3000 twips over the designed minimum each way: the list is 4900 + 3000 wide and 2655 + 3000
  // tall, and cmdAdd's left is 5040 + 3000.
  const auto places = Places({9135, 7900});
  const std::map<std::string, TwipRect> expected = {
      {"lvMp3", {60, 60, 7900, 5655}},           {"cmdAdd", {8040, 60, 915, 375}},
      {"cmdRmv", {8040, 435, 915, 375}},         {"cmdClear", {8040, 810, 915, 375}},
      {"chkOntop", {8040, 1185, 915, 375}},      {"cmdConfig", {8040, 1560, 915, 375}},
      {"cmdDecode", {8040, 1935, 915, 375}},     {"cmdGo", {8040, 2310, 915, 375}},
      {"Frame1", {60, 5760, 3100, 735}},         {"chkTag", {120, 320, 1280, 195}},
      {"cmdConf", {1500, 240, 1455, 350}},       {"Frame2", {3240, 5760, 2730, 735}},
      {"chkNogap", {120, 320, 915, 195}},        {"cmdAlbum", {1120, 240, 1455, 350}},
      {"Label1", {60, 6690, 690, 195}},          {"cmbPreset", {1050, 6630, 6910, 315}},
      {"cmd_AddPreset", {8040, 6630, 455, 315}}, {"cmd_RmvPreset", {8500, 6630, 455, 315}},
      {"lblDesc", {60, 7090, 960, 195}},         {"txtPath", {1050, 7030, 6910, 315}},
      {"Command1", {8040, 7030, 455, 315}},      {"cmdAbout", {8500, 7030, 455, 315}},
  };
  EXPECT_EQ(places, expected);
}

TEST(ClampToMinimum, EachSideRaisedToItsMinimum) {
  // Each side rises to its own minimum independently, and a side already above it is kept.
  EXPECT_EQ(ClampToMinimum({100, 100}), (OuterSize{6135, 4900}));
  EXPECT_EQ(ClampToMinimum({6134, 9000}), (OuterSize{6135, 9000}));
  EXPECT_EQ(ClampToMinimum({9000, 4899}), (OuterSize{9000, 4900}));
  EXPECT_EQ(ClampToMinimum({6135, 4900}), (OuterSize{6135, 4900}));
  // A minimum the captions grew.
  EXPECT_EQ(ClampToMinimum({6135, 4900}, {6420, 4900}), (OuterSize{6420, 4900}));
  EXPECT_EQ(ClampToMinimum({7000, 5000}, {6420, 4900}), (OuterSize{7000, 5000}));
}

// The status line at the window's foot: its text between the margins, and the job's bar
// at the right end taking its room from the text, never more than half the line.
TEST(PlaceStatusLine, TheTextKeepsWhatTheBarLeavesAtTheFoot) {
  // Twips to pixels at 96 dots an inch: 15 twips a pixel, so the margin is 4 pixels.
  const auto toDevice = [](double twips) { return static_cast<int>(twips / 15); };
  // With no bar the text spans 4 to 396 of 400; with a 100-pixel bar the text gets 400 - 4 - 4 -
  // 100 - 4 = 288 and the bar starts at 4 + 288 + 4 = 296; at width 100 the text would have 92,
  // the bar takes half, 46, and the text keeps 92 - 46 - 4 = 42.
  const struct {
    int width;
    bool bar;
    DeviceRect text, barPlace;
  } cases[] = {
      {400, false, {4, 280, 392, 20}, {}},
      // a bar of 100 pixels: 4 + text + 4 + bar + 4
      {400, true, {4, 280, 288, 20}, {296, 283, 100, 14}},
      // a narrow window: the bar takes half what the text had
      {100, true, {4, 280, 42, 20}, {50, 283, 46, 14}},
      {6, true, {4, 280, 0, 20}, {2, 283, 0, 14}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + (c.bar ? " with the bar" : ""));
    // The text's top 280 is 300 less its height 20, and the 14-pixel bar starts 3 pixels lower,
    // centred in those 20.
    const StatusLinePlaces places = PlaceStatusLine(c.width, 300, 20, c.bar, toDevice);
    EXPECT_EQ(places.text, c.text);
    EXPECT_EQ(places.bar, c.barPlace);
  }
}

}  // namespace
}  // namespace dunefold
