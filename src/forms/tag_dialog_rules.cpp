/*
 * Holds the Tag configuration dialog's fixed data and its size rule: the genre names, the layout
 * worked out from a dragged window width and the captions' measured needs, and the help script
 * with its captions per dialect. LayOutTagDialog reads designed places from the Batch control
 * table, turns each caption's extra need into growth of the frames and the window, and fills a
 * TagDialogLayout. TagDialogPlaces then applies that layout to every control by its TagLeft and
 * TagWidth rule. The tab order and the captioned controls are derived once from the same table.
 */
#include "forms/tag_dialog_rules.h"

#include <algorithm>
#include <initializer_list>

#include "forms/tag_dialog_controls.h"
#include "jobs/script_dialect.h"

namespace dunefold {

// std::array refuses more than kGenreCount initialisers at compile time; fewer would leave empty
// views at the end.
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

namespace {

// A control's designed place, from the dialog's table (the same for both dialects).
const TwipRect& Designed(std::string_view name) {
  // Both dialects' tables share their places, so the Batch one serves. The name must be in the
  // table, because the result of FindControl is dereferenced as it is.
  return FindControl(TagDialogControls(Dialect::Batch), name)->place;
}

double RightOf(const TwipRect& place) { return place.left + place.width; }

}  // namespace

// Every growth is measured against designed room, so all captions feed the least width before the
// dragged width is applied.
TagDialogLayout LayOutTagDialog(double windowWidth, const CaptionNeeds& needs) {
  // Captions before a box end at least this far (4 pixels) before it.
  constexpr double kGap = 60;
  // Keeps the largest growth over the named captions, starting from zero, so the result is never
  // negative and a short caption never shrinks anything.
  const auto widest = [&needs](double room, std::initializer_list<std::string_view> names) {
    double growth = 0;
    for (const std::string_view name : names)
      growth = std::max(growth, RoomGrowth(room, NeedOf(needs, name)));
    return growth;
  };
  const TwipRect& frame = Designed("Frame2");
  const TwipRect& option = Designed(kTagCustomControl.control);
  const TwipRect& scheme = Designed(kSchemeControl.control);
  const TwipRect& label = Designed("Label1");
  const TwipRect& field = Designed(kArtistControl.control);
  const TwipRect& clear = Designed("cmdClear");
  const TwipRect& help = Designed("cmdTagHelp");
  const TwipRect& ok = Designed("cmdOK");
  // OK and Cancel stand this far either side of the dialog's middle.
  const double halfGap = (Designed("cmdCancel").left - RightOf(ok)) / 2;

  // Room for an option caption runs from the option's left to the scheme box's left, less the gap.
  // Custom and the check box both stand before a box, so their growth moves both boxes right.
  const double boxes = widest(scheme.left - option.left - kGap,
                              {kTagCustomControl.control, kOtherOptionsWantedControl.control});
  // Label room runs from the label's left to the field's left, and the widest of the five labels
  // moves all five fields.
  const double fields =
      widest(field.left - label.left - kGap, {"Label1", "Label2", "Label3", "Label4", "Label5"});
  // Button captions are measured against the button's own designed width, and each pair grows
  // together.
  const double frameButtons = widest(clear.width, {"cmdClear", "cmdTagHelp"});
  const double buttons = widest(ok.width, {"cmdOK", "cmdCancel"});
  // What the frames' contents need of more than their designed width. The help button
  // keeps its margin from the frame's right edge and clear of "Clear all fields".
  const double helpMargin = frame.width - RightOf(help);
  // The frame grows by the largest of these: the boxes' shift, the fields' shift, the Auto and
  // Copy captions (which run to the frame's right edge), the frame's own caption, and the two
  // frame buttons side by side from Clear's left, with a gap and the help margin.
  const double frameGrowth = std::max(
      {boxes, fields,
       widest(frame.width - option.left - kGap, {kTagAutoControl.control, kTagCopyControl.control}),
       widest(frame.width, {"Frame2"}),
       RoomGrowth(frame.width, clear.left + 2 * (clear.width + frameButtons) + kGap + helpMargin)});
  // OK and Cancel keep clear of the edges.
  const double window = std::max(
      frameGrowth, RoomGrowth(kTagDialogMinWidth, 2 * (ok.width + buttons + halfGap + kGap)));

  TagDialogLayout layout;
  // The least width is the designed least width plus the largest growth, and a dragged width below
  // it is raised to it.
  layout.minWidth = kTagDialogMinWidth + window;
  layout.windowWidth = std::max(windowWidth, layout.minWidth);
  layout.windowHeight = kTagDialogHeight;
  // The frame keeps its designed margin from the window edge: a window 1000 twips wider than
  // kTagDialogMinWidth makes the frame 1000 wider than designed.
  layout.frameWidth = layout.windowWidth - (kTagDialogMinWidth - frame.width);
  // The boxes keep their designed margins from the frame's right edge.
  layout.boxesLeft = scheme.left + boxes;
  // The options box keeps its designed distance from the frame's right edge and starts at the
  // shifted left, so its width is whatever remains between them.
  layout.optionsWidth = layout.frameWidth -
                        (frame.width - RightOf(Designed(kOtherOptionsControl.control))) -
                        layout.boxesLeft;
  layout.fieldLeft = field.left + fields;
  // The fields follow the same rule: they end at their designed distance from the frame's right
  // edge and start at the shifted left.
  layout.fieldWidth = layout.frameWidth - (frame.width - RightOf(field)) - layout.fieldLeft;
  layout.frameButtonWidth = clear.width + frameButtons;
  // Help stays helpMargin from the frame's right edge at the widened button width, so it moves
  // left as its width grows.
  layout.helpLeft = layout.frameWidth - helpMargin - layout.frameButtonWidth;
  layout.buttonWidth = ok.width + buttons;
  // OK ends halfGap left of the middle and Cancel starts halfGap right of it: at a width of 4845
  // the middle is 2422.5, so Cancel starts at 2422.5 + halfGap.
  layout.okLeft = layout.windowWidth / 2 - halfGap - layout.buttonWidth;
  layout.cancelLeft = layout.windowWidth / 2 + halfGap;
  return layout;
}

// Controls come out in table order. A Designed rule keeps that coordinate from the table, and any
// other rule takes the layout's value, so a frame's children stay measured inside their frame.
std::vector<ControlPlace> TagDialogPlaces(const TagDialogLayout& layout) {
  std::vector<ControlPlace> places;
  for (const TagDialogControl& control : TagDialogControls(Dialect::Batch)) {
    TwipRect place = control.place;
    switch (control.rule.left) {
      case TagLeft::Designed:
        break;
      case TagLeft::Boxes:
        place.left = layout.boxesLeft;
        break;
      case TagLeft::Fields:
        place.left = layout.fieldLeft;
        break;
      case TagLeft::Help:
        place.left = layout.helpLeft;
        break;
      case TagLeft::Ok:
        place.left = layout.okLeft;
        break;
      case TagLeft::Cancel:
        place.left = layout.cancelLeft;
        break;
    }
    switch (control.rule.width) {
      case TagWidth::Designed:
        break;
      case TagWidth::Frame:
        place.width = layout.frameWidth;
        break;
      case TagWidth::Options:
        place.width = layout.optionsWidth;
        break;
      case TagWidth::Fields:
        place.width = layout.fieldWidth;
        break;
      case TagWidth::FrameButton:
        place.width = layout.frameButtonWidth;
        break;
      case TagWidth::Button:
        place.width = layout.buttonWidth;
        break;
    }
    places.push_back({control.name, place});
  }
  return places;
}

// Computed once from the Batch table; the tab numbers do not differ between dialects.
const std::vector<std::string_view>& TagDialogTabOrder() {
  static const std::vector<std::string_view> order = TabOrderOf(TagDialogControls(Dialect::Batch));
  return order;
}

// Computed once the same way: the dialect changes caption texts, but not which controls have
// captions.
const std::vector<std::string_view>& TagDialogCaptionedControls() {
  static const std::vector<std::string_view> names = CaptionedOf(TagDialogControls(Dialect::Batch));
  return names;
}

// The parts are joined by the dialect's Eol only where a pause follows, so the text never ends in
// a line end.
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
    // Takes the text after the last newline. When the trailer has no newline, rfind gives npos,
    // npos + 1 wraps to 0 and the whole trailer is kept.
    text += trailer.substr(trailer.rfind('\n') + 1);
  }
  return text;
}

std::string TagHelpScriptPath(std::string_view tempFolder, Dialect dialect) {
  // This is plain concatenation, so tempFolder must already end in a separator. An empty folder
  // gives a bare file name, which HelpClicked refuses before writing.
  return std::string(tempFolder) + (dialect == Dialect::Batch ? "help.bat" : "help.sh");
}

std::string_view TagHelpCaption(Dialect dialect) {
  return dialect == Dialect::Batch ? "Tag.exe &help" : "dunefold-tag &help";
}

std::string_view OtherTagOptionsCaption(Dialect dialect) {
  return dialect == Dialect::Batch ? "&Other tag.exe options:" : "&Other dunefold-tag options:";
}

}  // namespace dunefold
