/*
 * Converts between byte strings and QString without losing a byte. TextFromBytes decodes each
 * valid UTF-8 sequence with DecodeOne and turns every other byte into the unit 0xDC00 plus that
 * byte. BytesFromText re-encodes code points with AppendUtf8 and turns those escape units back
 * into single bytes. Bytes below 0x80 always decode, so escapes only ever span U+DC80..U+DCFF.
 */
#include "ui/byte_text.h"

#include <cstdint>

namespace dunefold {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;  // + the byte, for bytes 0x80..0xFF

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at the start of `bytes` and its code point;
// 0 when the first byte starts none (overlong forms, surrogates and values above
// U+10FFFF are not valid).
std::size_t DecodeOne(std::string_view bytes, char32_t& codePoint) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  std::size_t length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    min = 0x80;
    codePoint = lead & 0x1FU;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    min = 0x800;
    codePoint = lead & 0x0FU;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    min = 0x10000;
    codePoint = lead & 0x07U;
  } else {
    return 0;
  }
  // Checked after the lead, so a truncated sequence yields 0 and is escaped: "Caf\xE9" ends on the
  // three-byte lead E9.
  if (bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(at(i))) return 0;
    codePoint = (codePoint << 6) | (at(i) & 0x3FU);
  }
  if (codePoint < min || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    return 0;
  return length;
}

// Writes the shortest form: U+00E9 gives 0xC0|3 and 0x80|0x29, that is C3 A9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

QString TextFromBytes(std::string_view bytes) {
  QString text;
  // Each byte adds at most one UTF-16 unit, and a four-byte sequence adds two, so the byte count
  // is an upper bound.
  text.reserve(static_cast<qsizetype>(bytes.size()));
  while (!bytes.empty()) {
    char32_t c = 0;
    const std::size_t length = DecodeOne(bytes, c);
    if (length == 0) {
      // Example: E9 becomes U+DCE9, which BytesFromText turns back into E9.
      text += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[0])));
      bytes.remove_prefix(1);
      continue;
    }
    if (c < 0x10000) {
      text += QChar(static_cast<char16_t>(c));
    } else {
      text += QChar(QChar::highSurrogate(c));
      text += QChar(QChar::lowSurrogate(c));
    }
    bytes.remove_prefix(length);
  }
  return text;
}

std::string BytesFromText(const QString& text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    // Supplementary characters come from TextFromBytes as a pair and go back as their four UTF-8
    // bytes.
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() &&
        QChar::isLowSurrogate(text[i + 1].unicode())) {
      AppendUtf8(bytes, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
      ++i;
    } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
      // Only U+DC80..U+DCFF are escapes. Valid text re-encodes to the same bytes, because
      // AppendUtf8 writes the shortest form DecodeOne accepted.
      bytes += static_cast<char>(unit - kEscapeBase);
    } else if (QChar::isSurrogate(unit)) {
      AppendUtf8(bytes, 0xFFFD);  // half a pair that no byte stands for
    } else {
      AppendUtf8(bytes, unit);
    }
  }
  return bytes;
}

}  // namespace dunefold
