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

Result<TagFields> FieldsFromMethod(const TagArgs& args) {
  switch (args.source) {
    case TagFieldSource::AutoScheme:
      return MatchAutoSchemes(BaseNameOf(args.target));
    case TagFieldSource::Scheme:
      return MatchScheme(args.scheme, BaseNameOf(args.target));
    case TagFieldSource::SourceFile:
      return ReadAudioFileTags(args.sourceFile);
    case TagFieldSource::OwnTags:
      break;
  }
  return ReadAudioFileTags(args.target);
}

// One line of what the file now holds, for the user watching the job.
std::string Summary(const TagFields& f) {
  std::string line;
  const auto add = [&](std::string_view label, const std::optional<std::string>& value) {
    if (!value || value->empty()) return;
    line += line.empty() ? " " : ", ";
    line += std::string(label) + " \"" + *value + "\"";
  };
  add("track", f.track);
  add("title", f.title);
  add("artist", f.artist);
  add("album", f.album);
  add("year", f.year);
  add("genre", f.genre);
  add("comment", f.comment);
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
  Result<TagFields> found = FieldsFromMethod(a);
  if (!found) {
    err << kProgram << ": " << a.target << ": " << found.message() << "\n";
    return kTagFailed;
  }
  const TagFields fields = Overridden(found.value(), a.overrides);
  if (const Status written = WriteMp3Tags(a.target, fields); !written) {
    err << kProgram << ": " << written.message() << "\n";
    return kTagFailed;
  }
  out << a.target << ":" << Summary(fields) << "\n";
  return kTagDone;
}

}  // namespace dunefold
