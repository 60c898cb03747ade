#include "tagging/tag_args.h"

#include <optional>

#include "tagging/file_name_scheme.h"

namespace dunefold {

namespace {

constexpr std::string_view kHelp = R"(Usage: dunefold-tag [OPTION]... FILE.mp3
Writes the ID3 tags of an MP3 file: a new ID3v2.3 tag that holds only the fields
below (and what --fromfile copies), and an ID3v1.1 tag beside it when the text
fits one (Latin-1 characters; title, artist and album of at most 30 bytes;
comment of at most 28; track 1 to 255; a genre that the ID3v1 list lacks is kept
in the ID3v2 tag only). Every tag the file had before is replaced, so nothing
stale stays behind.

Where the fields come from (one of):
  --auto --autoscheme   the file name, by the first automatic scheme that fits:
                          N - A - T       01 - Band - Song
                          A - L - N - T   Band - Album - 01 - Song
                          A - N - T       Band - 01 - Song
                          N - T           01 - Song
                          N. T            01. Song
                          N-T             01-Song
                          N T             01 Song
                          A - T           Band - Song
                          T               Song (the whole name is the title)
                        (--auto or --autoscheme alone mean the same)
  --auto --scheme S     the file name, by the scheme S
  --fromfile SRC        the tags of the audio file SRC, in any format TagLib
                        reads: FLAC, Ogg Vorbis and Opus comments, APE tags
                        (Monkey's Audio, MusePack, WavPack), MP4 atoms, ID3 of
                        MP3, MP2 and WAV, RIFF INFO of WAV. Besides the fields
                        below it copies the album artist, track and disc with
                        their totals, the full date, the composer, the
                        compilation flag, ReplayGain values, MusicBrainz and
                        AcoustID ids (TXXX frames as MusicBrainz Picard names
                        them, the recording id in UFID), and the front cover:
                        the one in SRC, else folder.jpg, cover.jpg, cover.png
                        or front.jpg beside it (a JPEG, PNG or GIF image of at
                        most 16 MiB). A source without tags, or a cover that is
                        damaged or too big, leaves the MP3 as it was (status 1)
  (none)                the MP3's own tags, written afresh: the fields and
                        what --fromfile would copy, its cover too

Scheme letters: A = artist, L = album, N = track number, T = title, Y = year,
C = comment, G = genre, X = disregard. Only these capital letters are fields;
every other character must stand in the name exactly as written. N and Y take
digits only. The name is taken without its folder and its extension, and spaces
round a field are dropped.

Fields, which override what the method found (an empty TEXT clears the field):
  --artist TEXT  --album TEXT  --title TEXT  --track NUMBER  --year NUMBER
  --genre TEXT   --comment TEXT
Each option may also be written --option=VALUE.

  --help     show this help
  --version  show the version

The file is changed only when everything succeeds: the tags are written into a
copy beside it, which then takes its place. Exit status: 0 done, 1 the file
could not be tagged and is unchanged (missing, unreadable, not MP3, the name
does not match the scheme, nothing to copy, a broken cover ...), 2 a wrong
command line.
)";

bool AllDigits(std::string_view text) {
  return text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<std::string>* FieldOption(TagFields& fields, std::string_view name) {
  if (name == "--artist") return &fields.artist;
  if (name == "--album") return &fields.album;
  if (name == "--title") return &fields.title;
  if (name == "--track") return &fields.track;
  if (name == "--year") return &fields.year;
  if (name == "--genre") return &fields.genre;
  if (name == "--comment") return &fields.comment;
  return nullptr;
}

}  // namespace

std::string_view TagHelpText() { return kHelp; }

Result<TagArgs> ParseTagArgs(const std::vector<std::string>& args) {
  using Parsed = Result<TagArgs>;
  TagArgs parsed;
  bool autoWanted = false;
  bool autoScheme = false;
  std::optional<std::string> scheme;
  std::optional<std::string> sourceFile;
  std::vector<std::string> files;
  bool optionsEnded = false;

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
      files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // "--name=value" and "--name value" are the same.
    std::string name = arg;
    std::optional<std::string> inlineValue;
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    std::string value;
    const auto takeValue = [&]() -> bool {
      if (inlineValue) {
        value = *inlineValue;
        return true;
      }
      if (i + 1 >= args.size()) return false;
      value = args[++i];
      return true;
    };

    bool* const flag = name == "--help" || name == "-h" ? &parsed.help
                       : name == "--version"            ? &parsed.version
                       : name == "--auto"               ? &autoWanted
                       : name == "--autoscheme"         ? &autoScheme
                                                        : nullptr;
    if (flag) {
      if (inlineValue) return Parsed::Failure("the option " + name + " takes no value");
      *flag = true;
    } else if (name == "--scheme" || name == "--fromfile" || FieldOption(parsed.overrides, name)) {
      if (!takeValue()) return Parsed::Failure("the option " + name + " needs a value");
      if (name == "--scheme") {
        scheme = value;
      } else if (name == "--fromfile") {
        sourceFile = value;
      } else {
        if ((name == "--year" || name == "--track") && !AllDigits(value))
          return Parsed::Failure("the option " + name + " wants a number, not \"" + value + "\"");
        *FieldOption(parsed.overrides, name) = value;
      }
    } else {
      return Parsed::Failure("unknown option " + name);
    }
  }
  if (parsed.help || parsed.version) return parsed;

  if (scheme && autoScheme)
    return Parsed::Failure("--scheme and --autoscheme exclude each other: choose one");
  if (sourceFile && (autoWanted || autoScheme || scheme))
    return Parsed::Failure(
        "--fromfile and --auto, --autoscheme or --scheme exclude each other: choose one");
  if (scheme) {
    if (std::string problem = SchemeProblem(*scheme); !problem.empty())
      return Parsed::Failure(std::move(problem));
    parsed.source = TagFieldSource::Scheme;
    parsed.scheme = *scheme;
  } else if (autoWanted || autoScheme) {
    parsed.source = TagFieldSource::AutoScheme;
  } else if (sourceFile) {
    if (sourceFile->empty()) return Parsed::Failure("--fromfile needs a file name");
    parsed.source = TagFieldSource::SourceFile;
    parsed.sourceFile = *sourceFile;
  }

  if (files.empty()) return Parsed::Failure("no MP3 file given");
  if (files.size() > 1)
    return Parsed::Failure("one MP3 file at a time, but " + std::to_string(files.size()) +
                           " were given: " + [&] {
                             std::string list;
                             for (const auto& f : files) list += (list.empty() ? "" : ", ") + f;
                             return list;
                           }());
  parsed.target = files.front();
  return parsed;
}

}  // namespace dunefold
