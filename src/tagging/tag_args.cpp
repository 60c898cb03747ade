/*
 * Declares dunefold-tag's options and turns its arguments into TagArgs. Each row of kTagOptions
 * pairs an OptionDeclaration, used by ParseCommandLine and CommandLineHelp, with an action that
 * records the value in a TagParse. The declarations are passed in the table's order, so the index
 * ParseCommandLine reports for an option selects its row. ParseTagArgs runs the actions in the
 * order the arguments came, then checks the methods against each other, settles the field source
 * and requires exactly one file.
 */
#include "tagging/tag_args.h"

#include <array>
#include <optional>

#include "command_line/command_line.h"
#include "tagging/file_name_scheme.h"

namespace dunefold {

namespace {

// The help text shown before the option list; kHelpFoot follows the list.
constexpr std::string_view kHelpHead = R"(Usage: dunefold-tag [OPTION]... FILE.mp3
Writes the ID3 tags of an MP3 file: a new ID3v2.3 tag that holds only the fields
below (and what --fromfile copies), and an ID3v1.1 tag beside it when the text
fits one (Latin-1 characters; title, artist and album of at most 30 bytes;
comment of at most 28; track 1 to 255; a genre that the ID3v1 list lacks is kept
in the ID3v2 tag only). Every tag the file had before is replaced, so nothing
stale stays behind.
)";

constexpr std::string_view kHelpFoot =
    R"(With none of --auto, --autoscheme, --scheme and --fromfile, the fields are the
MP3's own tags, written afresh: the fields and what --fromfile would copy, its
cover too.

Scheme letters: A = artist, L = album, N = track number, T = title, Y = year,
C = comment, G = genre, X = disregard. Only these capital letters are fields;
every other character must stand in the name exactly as written. N and Y take
digits only. The name is taken without its folder and its extension, and spaces
round a field are dropped.

An option's value may also be joined to it: --option=VALUE. After --, the next
argument is the file, even one that begins with a dash.

The file is changed only when everything succeeds: the tags are written into a
copy beside it, which then takes its place. Exit status: 0 done, 1 the file
could not be tagged and is unchanged (missing, unreadable, not MP3, the name
does not match the scheme, nothing to copy, a broken cover ...), 2 a wrong
command line.
)";

// Section headings of the help; each option names the one it is listed under.
constexpr std::string_view kMethods = "Where the fields come from (one of)";
constexpr std::string_view kFields =
    "Fields, which override what the method found (an empty TEXT clears the field)";
constexpr std::string_view kOthers = "Other options";

// What a dunefold-tag command line says, before the methods are checked against each
// other.
struct TagParse {
  // Holds the field options, help and version in their final form. The method fields below are
  // settled into it only after all arguments are read.
  TagArgs parsed;
  bool autoWanted = false;
  bool autoScheme = false;
  // Like sourceFile below, this holds the last value when the option is given more than once,
  // since each action overwrites it.
  std::optional<std::string> scheme;
  std::optional<std::string> sourceFile;
};

// One row per option: what --help says of it beside what it does. An action returns a
// text for the user when it cannot take the value.
struct TagOption {
  OptionDeclaration declared;
  // A plain function pointer, so the captureless lambdas of kTagOptions convert to it and the
  // array can be constexpr.
  std::string (*apply)(TagParse& p, const std::string& value);
};

std::string NumberProblem(std::string_view option, const std::string& value) {
  // An empty value passes, since find_first_not_of finds nothing in it, so --track= clears the
  // field like an empty TEXT. "07" passes as it stands, and "7a" fails.
  if (value.find_first_not_of("0123456789") == std::string::npos) return {};
  return "the option " + std::string(option) + " wants a number, not \"" + value + "\"";
}

// A row's position is the option index that ParseCommandLine reports, so each declaration and its
// action must stay in the same row.
constexpr std::array kTagOptions = {
    TagOption{{"--auto", "",
               "with --autoscheme or alone: the file name, by the first\n"
               "automatic scheme that fits:\n"
               "  N - A - T       01 - Band - Song\n"
               "  A - L - N - T   Band - Album - 01 - Song\n"
               "  A - N - T       Band - 01 - Song\n"
               "  N - T           01 - Song\n"
               "  N. T            01. Song\n"
               "  N-T             01-Song\n"
               "  N T             01 Song\n"
               "  A - T           Band - Song\n"
               "  T               Song (the whole name is the title)\n"
               "with --scheme: the file name, by the scheme S",
               kMethods},
              [](TagParse& p, const std::string&) {
                // Alone, --auto means the automatic schemes. With --scheme, ParseTagArgs gives the
                // scheme precedence, so the flag then adds nothing.
                p.autoWanted = true;
                return std::string();
              }},
    TagOption{{"--autoscheme", "", "the automatic schemes, as --auto alone", kMethods},
              [](TagParse& p, const std::string&) {
                p.autoScheme = true;
                return std::string();
              }},
    TagOption{{"--scheme", "S", "the file name, by the scheme S (see the letters below)", kMethods},
              [](TagParse& p, const std::string& value) {
                p.scheme = value;
                return std::string();
              }},
    TagOption{{"--fromfile", "SRC",
               "the tags of the audio file SRC, in any format TagLib\n"
               "reads: FLAC, Ogg Vorbis and Opus comments, APE tags\n"
               "(Monkey's Audio, MusePack, WavPack), MP4 atoms, ID3 of\n"
               "MP3, MP2 and WAV, RIFF INFO of WAV. Besides the fields\n"
               "below it copies the album artist, track and disc with\n"
               "their totals, the full date, the composer, the\n"
               "compilation flag, ReplayGain values, MusicBrainz and\n"
               "AcoustID ids (TXXX frames as MusicBrainz Picard names\n"
               "them, the recording id in UFID), and the front cover:\n"
               "the one in SRC, else folder.jpg, cover.jpg, cover.png\n"
               "or front.jpg beside it (a JPEG, PNG or GIF image of at\n"
               "most 16 MiB). A source without tags, or a cover that is\n"
               "damaged or too big, leaves the MP3 as it was (status 1)",
               kMethods},
              [](TagParse& p, const std::string& value) {
                p.sourceFile = value;
                return std::string();
              }},
    TagOption{{"--artist", "TEXT", "the artist", kFields},
              [](TagParse& p, const std::string& value) {
                p.parsed.overrides.artist = value;
                return std::string();
              }},
    TagOption{{"--album", "TEXT", "the album", kFields},
              [](TagParse& p, const std::string& value) {
                p.parsed.overrides.album = value;
                return std::string();
              }},
    TagOption{{"--title", "TEXT", "the title", kFields},
              [](TagParse& p, const std::string& value) {
                p.parsed.overrides.title = value;
                return std::string();
              }},
    TagOption{{"--track", "NUMBER", "the track number", kFields},
              [](TagParse& p, const std::string& value) {
                // The value is stored before it is checked. A problem makes ParseTagArgs fail, so
                // the stored value is then never used.
                p.parsed.overrides.track = value;
                return NumberProblem("--track", value);
              }},
    TagOption{{"--year", "NUMBER", "the year", kFields},
              [](TagParse& p, const std::string& value) {
                p.parsed.overrides.year = value;
                return NumberProblem("--year", value);
              }},
    TagOption{{"--genre", "TEXT", "the genre", kFields},
              [](TagParse& p, const std::string& value) {
                p.parsed.overrides.genre = value;
                return std::string();
              }},
    TagOption{{"--comment", "TEXT", "the comment", kFields},
              [](TagParse& p, const std::string& value) {
                p.parsed.overrides.comment = value;
                return std::string();
              }},
    TagOption{{"--help,-h", "", "show this help", kOthers},
              [](TagParse& p, const std::string&) {
                p.parsed.help = true;
                return std::string();
              }},
    TagOption{{"--version", "", "show the version", kOthers},
              [](TagParse& p, const std::string&) {
                p.parsed.version = true;
                return std::string();
              }},
};

// Copies the declarations in table order, which keeps index i of the result and index i of
// kTagOptions the same option.
std::vector<OptionDeclaration> TagOptionDeclarations() {
  std::vector<OptionDeclaration> declarations;
  declarations.reserve(kTagOptions.size());
  for (const TagOption& option : kTagOptions) declarations.push_back(option.declared);
  return declarations;
}

}  // namespace

std::string TagHelpText() {
  return CommandLineHelp(TagOptionDeclarations(), {kHelpHead, kHelpFoot, 24});
}

Result<TagArgs> ParseTagArgs(const std::vector<std::string>& args) {
  using Parsed = Result<TagArgs>;
  const Result<std::vector<GivenArgument>> given = ParseCommandLine(TagOptionDeclarations(), args);
  // Unknown options and missing values fail here, with ParseCommandLine's message.
  if (!given) return Parsed::Failure(given.message());
  TagParse p;
  std::vector<std::string> files;
  for (const GivenArgument& a : given.value()) {
    // Operands are collected rather than rejected at once, so that the count check below can name
    // all of them.
    if (a.option == GivenArgument::kOperand) {
      files.push_back(a.value);
    } else if (std::string problem = kTagOptions[a.option].apply(p, a.value); !problem.empty()) {
      return Parsed::Failure(std::move(problem));
    }
  }
  TagArgs& parsed = p.parsed;
  // Help and version return before the method checks and the file count, so "--help" alone, with
  // no file, succeeds.
  if (parsed.help || parsed.version) return parsed;

  const auto& scheme = p.scheme;
  const auto& sourceFile = p.sourceFile;
  const bool autoWanted = p.autoWanted;
  const bool autoScheme = p.autoScheme;
  // --auto together with --scheme is allowed, since --auto then means the scheme S; only
  // --autoscheme conflicts with --scheme.
  if (scheme && autoScheme)
    return Parsed::Failure("--scheme and --autoscheme exclude each other: choose one");
  // --fromfile takes the fields from another file's tags, not from the name, so it combines with
  // none of the name methods.
  if (sourceFile && (autoWanted || autoScheme || scheme))
    return Parsed::Failure(
        "--fromfile and --auto, --autoscheme or --scheme exclude each other: choose one");
  // This is checked first, so --auto --scheme S reads the name by S. The scheme is validated here,
  // so a bad scheme fails the parse before any file is read.
  if (scheme) {
    if (std::string problem = SchemeProblem(*scheme); !problem.empty())
      return Parsed::Failure(std::move(problem));
    parsed.source = TagFieldSource::Scheme;
    parsed.scheme = *scheme;
  } else if (autoWanted || autoScheme) {
    parsed.source = TagFieldSource::AutoScheme;
  } else if (sourceFile) {
    // --fromfile= gives an empty value, which names no file.
    if (sourceFile->empty()) return Parsed::Failure("--fromfile needs a file name");
    parsed.source = TagFieldSource::SourceFile;
    parsed.sourceFile = *sourceFile;
  }

  // With no method given, source stays at its default, OwnTags. The file count is checked after
  // the methods, so a method conflict is reported first.
  if (files.empty()) return Parsed::Failure("no MP3 file given");
  // The message names every operand: "a.mp3 b.mp3" gives "one MP3 file at a time, but 2 were
  // given: a.mp3, b.mp3".
  if (files.size() > 1)
    return Parsed::Failure("one MP3 file at a time, but " + std::to_string(files.size()) +
                           " were given: " + [&] {
                             std::string list;
                             // The separator goes before every name but the first, judged by
                             // whether the list is still empty.
                             for (const auto& f : files) list += (list.empty() ? "" : ", ") + f;
                             return list;
                           }());
  // The single operand is taken as given; nothing here checks that it exists.
  parsed.target = files.front();
  return parsed;
}

}  // namespace dunefold
