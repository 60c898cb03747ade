#include "forms/tag_dialog_rules.h"

#include <algorithm>
#include <initializer_list>

#include "forms/tag_dialog_controls.h"
#include "jobs/script_dialect.h"

namespace dunefold {

const std::array<std::string_view, kGenreCount> kGenreNames = {
    "A capella",
    "Acid",
    "Acid Jazz",
    "Acid Punk",
    "Acoustic",
    "Alternative",
    "AlternRock",
    "Ambient",
    "Anime",
    "Avantgarde",
    "Ballad",
    "Bass",
    "Beat",
    "Bebob",
    "Big Band",
    "Black Metal",
    "Bluegrass",
    "Blues",
    "Booty Bass",
    "BritPop",
    "Cabaret",
    "Celtic",
    "Chamber Music",
    "Chanson",
    "Chorus",
    "Christian Gangsta",
    "Christian Rap",
    "Christian Rock",
    "Classic Rock",
    "Classical",
    "Club",
    "Club House",
    "Comedy",
    "Contemporary C",
    "Country",
    "Crossover",
    "Cult",
    "Dance",
    "Dance Hall",
    "Darkwave",
    "Death Metal",
    "Disco",
    "Dream",
    "Drum & Bass",
    "Drum Solo",
    "Duet",
    "Easy Listening",
    "Electronic",
    "Ethnic",
    "Euro-House",
    "Euro-Techno",
    "Eurodance",
    "Fast-Fusion",
    "Folk",
    "Folk/Rock",
    "Folklore",
    "Freestyle",
    "Funk",
    "Fusion",
    "Game",
    "Gangsta",
    "Goa",
    "Gospel",
    "Gothic",
    "Gothic Rock",
    "Grunge",
    "Hard Rock",
    "Hardcore",
    "Heavy Metal",
    "Hip-Hop",
    "House",
    "Humour",
    "Indie",
    "Industrial",
    "Instrumental",
    "Instrumental Pop",
    "Instrumental Rock",
    "Jazz",
    "Jazz+Funk",
    "JPop",
    "Jungle",
    "Latin",
    "Lo-Fi",
    "Meditative",
    "Merengue",
    "Metal",
    "Musical",
    "National Folk",
    "Native American",
    "NegerPunk",
    "New Age",
    "New Wave",
    "Noise",
    "Oldies",
    "Opera",
    "Other",
    "Polka",
    "Polsk Punk",
    "Pop",
    "Pop-Folk",
    "Pop/Funk",
    "Porn Groove",
    "Power Ballad",
    "Pranks",
    "Primus",
    "Progressive Rock",
    "Psychadelic",
    "Psychedelic Rock",
    "Punk",
    "Punk Rock",
    "R&B",
    "Rap",
    "Rave",
    "Reggae",
    "Retro",
    "Revival",
    "Rhythmic Soul",
    "Rock",
    "Rock & Roll",
    "Salsa",
    "Samba",
    "Satire",
    "Showtunes",
    "Ska",
    "Slow Jam",
    "Slow Rock",
    "Sonata",
    "Soul",
    "Sound Clip",
    "Soundtrack",
    "Southern Rock",
    "Space",
    "Speech",
    "Swing",
    "Symphonic Rock",
    "Symphony",
    "SynthPop",
    "Tango",
    "Techno",
    "Techno-Industrial",
    "Terror",
    "Thrash Metal",
    "Top 40",
    "Trailer",
    "Trance",
    "Tribal",
    "Trip-Hop",
    "Vocal",
};

TagDialogLayout LayOutTagDialog(double windowWidth, const CaptionNeeds& needs) {
  // Captions before a box end at least this far (4 pixels) before it.
  constexpr double kGap = 60;
  const auto widest = [&needs](double room, std::initializer_list<std::string_view> names) {
    double growth = 0;
    for (const std::string_view name : names)
      growth = std::max(growth, RoomGrowth(room, NeedOf(needs, name)));
    return growth;
  };
  const double boxes =
      widest(2300 - 120 - kGap, {kTagCustomControl.control, kOtherOptionsWantedControl.control});
  const double fields =
      widest(840 - 120 - kGap, {"Label1", "Label2", "Label3", "Label4", "Label5"});
  const double frameButtons = widest(1455, {"cmdClear", "cmdTagHelp"});
  const double buttons = widest(1340, {"cmdOK", "cmdCancel"});
  // The designed frames are 4600 wide; what their contents need of more. The help
  // button keeps 145 from the frame's right edge and clear of "Clear all fields".
  const double frame = std::max(
      {boxes, fields, widest(4600 - 120 - kGap, {kTagAutoControl.control, kTagCopyControl.control}),
       widest(4600, {"Frame2"}), RoomGrowth(4600, 120 + 2 * (1455 + frameButtons) + kGap + 145)});
  // OK and Cancel stand either side of the middle and keep clear of the edges.
  const double window = std::max(frame, RoomGrowth(kTagDialogMinWidth, 2 * (1400 + buttons + 60)));

  TagDialogLayout layout;
  layout.minWidth = kTagDialogMinWidth + window;
  layout.windowWidth = std::max(windowWidth, layout.minWidth);
  layout.windowHeight = kTagDialogHeight;
  layout.frameWidth = layout.windowWidth - 245;
  layout.boxesLeft = 2300 + boxes;
  layout.optionsWidth = layout.frameWidth - 2445 - boxes;
  layout.fieldLeft = 840 + fields;
  layout.fieldWidth = layout.frameWidth - 985 - fields;
  layout.frameButtonWidth = 1455 + frameButtons;
  layout.helpLeft = layout.frameWidth - 1600 - frameButtons;
  layout.buttonWidth = 1340 + buttons;
  layout.okLeft = layout.windowWidth / 2 - 1400 - buttons;
  layout.cancelLeft = layout.windowWidth / 2 + 60;
  return layout;
}

std::vector<ControlPlace> TagDialogPlaces(const TagDialogLayout& layout) {
  constexpr double kTextHeight = 285;
  constexpr double kComboHeight = 315;
  constexpr double kOptionHeight = 255;
  constexpr double kButtonHeight = 325;
  constexpr double kFrame2Height = 1550;
  constexpr double kFrame1Top = 1630;
  constexpr double kFrame1Height = 2750;
  constexpr double kButtonsTop = 4470;
  const double fieldLeft = layout.fieldLeft;
  const double fieldWidth = layout.fieldWidth;
  return {
      {"Frame2", {60, 60, layout.frameWidth, kFrame2Height}},
      {kTagAutoControl.control, {120, 260, 0, kOptionHeight}},
      {kTagCustomControl.control, {120, 550, 0, kOptionHeight}},
      {kSchemeControl.control, {layout.boxesLeft, 520, 2155, kTextHeight}},
      {kTagCopyControl.control, {120, 840, 0, kOptionHeight}},
      {kOtherOptionsWantedControl.control, {120, 1150, 0, kOptionHeight}},
      {kOtherOptionsControl.control, {layout.boxesLeft, 1080, layout.optionsWidth, kTextHeight}},
      {"Frame1", {60, kFrame1Top, layout.frameWidth, kFrame1Height}},
      {"Label1", {120, 300, 0, kTextHeight}},
      {kArtistControl.control, {fieldLeft, 300, fieldWidth, kTextHeight}},
      {"Label2", {120, 700, 0, kTextHeight}},
      {kAlbumControl.control, {fieldLeft, 700, fieldWidth, kTextHeight}},
      {"Label3", {120, 1100, 0, kTextHeight}},
      {kYearControl.control, {fieldLeft, 1100, fieldWidth, kTextHeight}},
      {"Label4", {120, 1500, 0, kTextHeight}},
      {kGenreControl.control, {fieldLeft, 1500, fieldWidth, kComboHeight}},
      {"Label5", {120, 1930, 0, kTextHeight}},
      {kCommentControl.control, {fieldLeft, 1930, fieldWidth, kTextHeight}},
      {"cmdClear", {120, 2330, layout.frameButtonWidth, kButtonHeight}},
      {"cmdTagHelp", {layout.helpLeft, 2330, layout.frameButtonWidth, kButtonHeight}},
      {"cmdOK", {layout.okLeft, kButtonsTop, layout.buttonWidth, kButtonHeight}},
      {"cmdCancel", {layout.cancelLeft, kButtonsTop, layout.buttonWidth, kButtonHeight}},
  };
}

const std::vector<std::string_view>& TagDialogTabOrder() {
  static const std::vector<std::string_view> order = TabOrderOf(TagDialogControls(Dialect::Batch));
  return order;
}

const std::vector<std::string_view>& TagDialogCaptionedControls() {
  static const std::vector<std::string_view> names = CaptionedOf(TagDialogControls(Dialect::Batch));
  return names;
}

std::string TagHelpScript(std::string_view programFolder, std::string_view tagPath, Dialect dialect,
                          bool pauseWanted) {
  const ScriptDialect& script = DialectFor(dialect);
  std::string text = script.Header(programFolder);
  text += script.Quote(tagPath);
  text += " --help | more";
  if (pauseWanted) {
    // Unlike a job, the help pauses without an empty line before the prompt: only the
    // last line of the job's pause trailer ("pause" in batch).
    const std::string trailer = script.PauseTrailer();
    text += script.Eol();
    text += trailer.substr(trailer.rfind('\n') + 1);
  }
  return text;
}

std::string TagHelpScriptPath(std::string_view tempFolder, Dialect dialect) {
  return std::string(tempFolder) + (dialect == Dialect::Batch ? "help.bat" : "help.sh");
}

std::string_view TagHelpCaption(Dialect dialect) {
  return dialect == Dialect::Batch ? "Tag.exe &help" : "dunefold-tag &help";
}

std::string_view OtherTagOptionsCaption(Dialect dialect) {
  return dialect == Dialect::Batch ? "&Other tag.exe options:" : "&Other dunefold-tag options:";
}

}  // namespace dunefold
