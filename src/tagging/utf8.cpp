/*
 * Decodes UTF-8 sequence by sequence: the lead byte sets how many continuation bytes follow, and
 * each of those shifts in six more bits. Any bad, cut-short, overlong, surrogate or too-large
 * sequence rejects the whole text.
 */
#include "tagging/utf8.h"

namespace dunefold {

std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead < 0x80) {
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      c = lead & 0x1Fu;
      least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      c = lead & 0x0Fu;
      least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      c = lead & 0x07u;
      least = 0x10000;
    } else {
      return std::nullopt;
    }
    // The last continuation byte is at i + extra, so a lone trailing 0xC3 fails here.
    if (extra > 0 && i + extra >= text.size()) return std::nullopt;  // cut short
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (next & 0x3Fu);
    }
    // Overlong: C0 80 builds 0, which is below the two-byte least of 0x80.
    if (extra > 0 && c < least) return std::nullopt;
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    out.push_back(c);
    i += extra + 1;
  }
  return out;
}

}  // namespace dunefold
