/*
 * The tag dialog's fixed data and arithmetic: the genre names its combo box lists, the twip layout
 * for a given window width, and the text and file name of the script that shows the tag tool's
 * help. None of it touches a widget.
 */
#include "ui/dialogs/tag_dialog_rules.h"

#include "jobs/script_dialect.h"

namespace dunefold {

// The combo box adds these as items in this order.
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

// A width below kTagDialogMinWidth is raised to it, and every other measure follows from the
// window width by fixed offsets. For a window of 8000 twips, if that is at least the minimum:
// frameWidth 7755, optionsWidth 5310, fieldWidth 6770, helpLeft 6155, okLeft 2600, cancelLeft
// 4060.
TagDialogLayout LayOutTagDialog(double windowWidth) {
  TagDialogLayout layout;
  layout.windowWidth = windowWidth < kTagDialogMinWidth ? kTagDialogMinWidth : windowWidth;
  layout.windowHeight = kTagDialogHeight;
  layout.frameWidth = layout.windowWidth - 245;
  layout.optionsWidth = layout.frameWidth - 2445;
  layout.fieldWidth = layout.frameWidth - 985;
  layout.helpLeft = layout.frameWidth - 1600;
  layout.okLeft = layout.windowWidth / 2 - 1400;
  layout.cancelLeft = layout.windowWidth / 2 + 60;
  return layout;
}

// The script is the dialect's header for the program folder, then the quoted tag path run with
// --help and piped through more. When a pause is wanted, one line break and the pause line follow.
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
    // When the trailer has no line break, rfind returns npos, npos + 1 wraps to 0, and the whole
    // trailer is kept.
    text += trailer.substr(trailer.rfind('\n') + 1);
  }
  return text;
}

std::string TagHelpScriptPath(std::string_view tempFolder, Dialect dialect) {
  // The folder is joined with no separator added, so it must already end in one.
  return std::string(tempFolder) + (dialect == Dialect::Batch ? "help.bat" : "help.sh");
}

}  // namespace dunefold
