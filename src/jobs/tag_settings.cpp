/*
 * Turns the tag dialog's settings into the tagging tool's command line for each output file.
 * BuildTagOptions makes the option tail once: the filled fields quoted by the dialect, then the
 * other options carried word by word. BuildTagLine puts that tail after the method's switches and
 * before the quoted output path.
 */
#include "jobs/tag_settings.h"

#include "common/text.h"
#include "jobs/script_dialect.h"
#include "jobs/switch_words.h"

namespace dunefold {

TagSettings CleanTagSettings(const TagSettings& settings) {
  TagSettings cleaned = settings;
  for (std::string* text : {&cleaned.scheme, &cleaned.otherOptions, &cleaned.album, &cleaned.artist,
                            &cleaned.year, &cleaned.comment, &cleaned.genre}) {
    *text = CleanText(*text);
  }
  return cleaned;
}

std::string BuildTagOptions(const TagSettings& settings, const ScriptDialect& dialect) {
  std::string options;
  const std::pair<std::string_view, const std::string*> fields[] = {
      {" --album ", &settings.album},
      {" --artist ", &settings.artist},
      {" --year ", &settings.year},
      {" --genre ", &settings.genre},
      {" --comment ", &settings.comment}};
  for (const auto& [option, text] : fields) {
    // An empty field is left out whole, so a blank album gives no --album option at all.
    if (!text->empty()) options += std::string(option) + dialect.Quote(*text);
  }
  // The other options are words the user writes on purpose, each one argument; a line
  // that cannot be carried gives none here, and RefuseOtherTagOptions stops the job.
  if (settings.otherOptionsWanted) options += " " + CarryOtherTagOptions(settings, dialect).text;
  return options;
}

CarriedWords CarryOtherTagOptions(const TagSettings& settings, const ScriptDialect& dialect) {
  return CarryWords(settings.otherOptions, dialect, "The other tag options",
                    kTagOptionsUnmatchedQuote);
}

std::string BuildTagLine(const TagSettings& settings, std::string_view quotedTagPath,
                         std::string_view tagOptions, std::string_view quotedSource,
                         std::string_view quotedOutput, const ScriptDialect& dialect) {
  // The switches are appended straight after the path, so the caller must pass quotedTagPath
  // ending in a blank.
  std::string line(quotedTagPath);
  switch (settings.method) {
    case TagMethod::Auto:
      line += "--auto --autoscheme";
      break;
    case TagMethod::Custom:
      line += "--auto --scheme " + dialect.Quote(settings.scheme);
      break;
    case TagMethod::Copy:
      // Copy takes the tags from the source file, so the quoted source follows the switch.
      line += "--fromfile ";
      line += quotedSource;
      break;
    case TagMethod::None:
      // With no tagging the result is empty, without even the tool path.
      return {};
  }
  line += tagOptions;
  line += ' ';
  line += quotedOutput;
  line += dialect.Eol();
  return line;
}

}  // namespace dunefold
