#include "tagging/tag_tool.h"

#include <filesystem>

#include "tagging/file_name_scheme.h"
#include "tagging/tag_args.h"
#include "tagging/tag_file.h"

namespace dunefold {

namespace {

constexpr std::string_view kProgram = "dunefold-tag";

// The name that the schemes read: no folder, no extension.
std::string BaseNameOf(const std::string& path) {
  return std::filesystem::path(path).stem().string();
}

Result<AudioFileTags> TagsFromMethod(const TagArgs& args) {
  const auto fromName = [](Result<TagFields> fields) -> Result<AudioFileTags> {
    if (!fields) return Result<AudioFileTags>::Failure(fields.message());
    return AudioFileTags{fields.value(), {}};
  };
  switch (args.source) {
    case TagFieldSource::AutoScheme:
      return fromName(MatchAutoSchemes(BaseNameOf(args.target)));
    case TagFieldSource::Scheme:
      return fromName(MatchScheme(args.scheme, BaseNameOf(args.target)));
    case TagFieldSource::SourceFile: {
      Result<AudioFileTags> tags = ReadAudioFileTags(args.sourceFile);
      // Rips keep their cover beside the tracks as often as in them.
      if (tags && !tags.value().extra.cover) {
        Result<std::optional<CoverImage>> beside = CoverBeside(args.sourceFile);
        if (!beside) return Result<AudioFileTags>::Failure(beside.message());
        tags.value().extra.cover = std::move(beside.value());
      }
      return tags;
    }
    case TagFieldSource::OwnTags:
      break;
  }
  return ReadAudioFileTags(args.target);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// One line of what the file now holds, for the user watching the job.
std::string Summary(const TagFields& f, const ExtraTags& extra) {
  std::string line;
  const auto add = [&](std::string_view label, const std::optional<std::string>& value) {
    if (!value || value->empty()) return;
    line += line.empty() ? " " : ", ";
    line += std::string(label) + " " + Quoted(*value);
  };
  std::optional<std::string> track = f.track;
  if (track && !track->empty() && extra.trackTotal) *track += "/" + *extra.trackTotal;
  add("track", track);
  add("title", f.title);
  add("artist", f.artist);
  add("album", f.album);
  add("album artist", extra.albumArtist);
  if (extra.disc) add("disc", *extra.disc + (extra.discTotal ? "/" + *extra.discTotal : ""));
  if (f.year && extra.date && extra.date->starts_with(*f.year + "-")) {
    add("date", extra.date);  // as written: the source's full date
  } else {
    add("year", f.year);
  }
  add("genre", f.genre);
  add("composer", extra.composer);
  add("comment", f.comment);
  if (extra.compilation) line += std::string(line.empty() ? " " : ", ") + "compilation";
  const std::size_t ids =
      extra.userTexts.size() + (extra.musicBrainzRecordingId ? std::size_t{1} : std::size_t{0});
  if (ids > 0)
    line += std::string(line.empty() ? " " : ", ") + std::to_string(ids) +
            (ids == 1 ? " ReplayGain or MusicBrainz value" : " ReplayGain and MusicBrainz values");
  if (extra.cover)
    line += std::string(line.empty() ? " " : ", ") + "front cover (" + extra.cover->mimeType +
            ", " + std::to_string(extra.cover->bytes.size()) + " bytes)";
  return line.empty() ? " no fields, every tag removed" : line;
}

}  // namespace

int RunTagTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const Result<TagArgs> parsed = ParseTagArgs(args);
  if (!parsed) {
    err << kProgram << ": " << parsed.message() << "\nTry '" << kProgram
        << " --help' for more information.\n";
    return kTagBadCommand;
  }
  const TagArgs& a = parsed.value();
  if (a.help) {
    out << TagHelpText();
    return kTagDone;
  }
  if (a.version) {
    out << kProgram << " " << DUNEFOLD_VERSION_TEXT << "\n";
    return kTagDone;
  }

  // The file is checked first, so that a missing or wrong file is named as such even
  // when its name would not match the scheme either.
  if (const Status check = CheckMp3File(a.target); !check) {
    err << kProgram << ": " << check.message() << "\n";
    return kTagFailed;
  }
  Result<AudioFileTags> found = TagsFromMethod(a);
  if (!found) {
    err << kProgram << ": " << a.target << ": " << found.message()
        << "; the file is left as it was\n";
    return kTagFailed;
  }
  const TagFields fields = Overridden(found.value().fields, a.overrides);
  const ExtraTags& extra = found.value().extra;
  // Copying nothing would only strip the MP3 of what it has: it is left alone, and the
  // job hears that its tag did not come.
  if (a.source == TagFieldSource::SourceFile && fields == TagFields{} && extra == ExtraTags{}) {
    err << kProgram << ": " << a.target << ": " << a.sourceFile
        << " has no tags to copy; the file is left as it was\n";
    return kTagFailed;
  }
  if (const Status written = WriteMp3Tags(a.target, fields, extra); !written) {
    err << kProgram << ": " << written.message() << "\n";
    return kTagFailed;
  }
  out << a.target << ":" << Summary(fields, extra) << "\n";
  return kTagDone;
}

}  // namespace dunefold
