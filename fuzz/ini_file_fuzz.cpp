// A settings file of any bytes, read and edited: nothing may crash, a value read is
// never longer than the profile functions allow, and a value written is found again.

#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "settings/ini_file.h"

using dunefold::IniDocument;

namespace {

bool PlainName(const std::string& name) {
  if (name.empty() || name.size() > 40) return false;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
          c == '(' || c == ')')) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto pieces = dunefold::fuzz::Pieces(data, size);
  pieces.resize(4);
  const std::string& section = pieces[1];
  const std::string& key = pieces[2];
  const std::string& value = pieces[3];

  IniDocument doc(pieces[0]);
  if (const auto found = doc.Find(section, key)) {
    DUNEFOLD_FUZZ_CHECK(found->size() <= dunefold::kMaxIniValueChars);
  }
  DUNEFOLD_FUZZ_CHECK(doc.Value(section, key).size() <= dunefold::kMaxIniValueChars);

  const std::string before = doc.Text();
  doc.SetValue(section, key, value);
  if (PlainName(section) && PlainName(key)) {
    DUNEFOLD_FUZZ_CHECK(doc.Find(section, key).has_value());
    // Another key of the section, unless it is the same name in other letter case,
    // keeps what it read before.
    IniDocument old(before);
    const std::string other = key + "x";
    DUNEFOLD_FUZZ_CHECK(old.Find(section, other) == doc.Find(section, other));
  }
  return 0;
}
