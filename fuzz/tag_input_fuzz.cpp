// What dunefold-tag reads from outside: its command line, file names, the schemes
// users type, and the numbers, dates and pictures of the tags it copies. Nothing may
// crash or hang, and a match never invents text the input does not hold.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "fuzz_input.h"
#include "tagging/copied_tags.h"
#include "tagging/file_name_scheme.h"
#include "tagging/tag_args.h"

namespace {

void CheckFieldsComeFromTheName(const dunefold::TagFields& fields, const std::string& name) {
  for (const auto* field : {&fields.artist, &fields.album, &fields.track, &fields.title,
                            &fields.year, &fields.comment, &fields.genre}) {
    if (*field) DUNEFOLD_FUZZ_CHECK(name.find(**field) != std::string::npos);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return 0;
  const auto pieces = dunefold::fuzz::Pieces(data, size);

  // Any answer will do here; that none of these crashes is what is checked.
  (void)dunefold::ParseTagArgs(pieces);

  const std::string& scheme = pieces[0];
  const std::string name = pieces.size() > 1 ? pieces[1] : pieces[0];
  if (name.size() > 255) return 0;  // the longest file name the systems allow
  if (const auto auto_ = dunefold::MatchAutoSchemes(name)) {
    CheckFieldsComeFromTheName(auto_.value(), name);
  }
  (void)dunefold::SchemeProblem(scheme);
  if (const auto matched = dunefold::MatchScheme(scheme, name)) {
    CheckFieldsComeFromTheName(matched.value(), name);
  }

  const auto split = dunefold::SplitNumberAndTotal(scheme);
  for (const auto* part : {&split.number, &split.total}) {
    if (*part) DUNEFOLD_FUZZ_CHECK(!(*part)->empty() && (*part)->size() <= scheme.size());
  }
  if (const auto date = dunefold::CalendarDate(scheme))
    DUNEFOLD_FUZZ_CHECK(scheme.find(*date) != std::string::npos);
  (void)dunefold::CompilationSet(scheme);
  if (const auto cover = dunefold::CheckedCover(scheme, "the cover"))
    DUNEFOLD_FUZZ_CHECK(cover.value().bytes == scheme && !cover.value().mimeType.empty());
  return 0;
}
