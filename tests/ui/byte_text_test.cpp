/*
 * Checks that TextFromBytes turns bytes into a QString, and that BytesFromText turns that string
 * back into the same bytes. Valid UTF-8 is decoded as usual. Each byte outside valid UTF-8 becomes
 * one lone surrogate, U+DC00 plus the byte value, so 0xE9 becomes U+DCE9. The round trip is also
 * checked after the text passes through a QLineEdit and an editable QComboBox.
 */
#include "ui/byte_text.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <string>
#include <vector>

namespace dunefold {
namespace {

// Byte strings of every kind that a settings file can hold: each comes back unchanged.
struct BytesCase {
  const char* name;
  std::string bytes;
  std::u16string shown;  // what the widget holds; escapes are U+DC80..U+DCFF
};

class ByteTextTest : public ::testing::TestWithParam<BytesCase> {};

TEST_P(ByteTextTest, EveryByteComesBack) {
  const BytesCase& c = GetParam();
  const QString text = TextFromBytes(c.bytes);
  EXPECT_EQ(text, QString::fromStdU16String(c.shown));
  EXPECT_EQ(BytesFromText(text), c.bytes);
  // Through the widgets that show them, too.
  QLineEdit edit;
  edit.setText(text);
  EXPECT_EQ(BytesFromText(edit.text()), c.bytes);
  QComboBox combo;
  combo.setEditable(true);
  combo.addItem(text);
  combo.setEditText(text);
  // The combo holds the text both as an item and as its edit text, so both are read back.
  EXPECT_EQ(BytesFromText(combo.itemText(0)), c.bytes);
  EXPECT_EQ(BytesFromText(combo.currentText()), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ByteTextTest,
    ::testing::Values(BytesCase{"Ascii", "-b 192 --tt \"x\"", u"-b 192 --tt \"x\""},
                      BytesCase{"Utf8", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5",
                                u"Caf\u00E9 \u20AC \U0001F3B5"},
                      BytesCase{"Latin1", "C:\\Musik\\Caf\xE9", u"C:\\Musik\\Caf\xDCE9"},
                      BytesCase{"LoneContinuation", "a\x80z", u"a\xDC80z"},
                      BytesCase{"Overlong", "\xC0\xAF", u"\xDCC0\xDCAF"},
                      BytesCase{"EncodedSurrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
                      BytesCase{"AboveUnicode", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
                      BytesCase{"CutShort", "x\xE2\x82", u"x\xDCE2\xDC82"},
                      BytesCase{"LatinBeforeUtf8", "\xE9\xC3\xA9", u"\xDCE9\u00E9"},
                      BytesCase{"AllHighBytes", "\xFE\xFF", u"\xDCFE\xDCFF"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ByteText, EditsAroundAKeptByteKeepIt) {
  QString text = TextFromBytes("C:\\Musik\\Caf\xE9");
  text.append(QStringLiteral("\\Neu \u00C4"));
  text.prepend(QStringLiteral(">"));
  // The typed U+00C4 becomes two UTF-8 bytes, C3 84, while the escaped E9 stays one byte.
  EXPECT_EQ(BytesFromText(text), ">C:\\Musik\\Caf\xE9\\Neu \xC3\x84");
}

TEST(ByteText, TextTypedByTheUserIsUtf8) {
  EXPECT_EQ(BytesFromText(QStringLiteral("\u00E9t\u00E9 \U0001F3B5")),
            "\xC3\xA9t\xC3\xA9 \xF0\x9F\x8E\xB5");
  // Half a surrogate pair that stands for no byte cannot be written as it is.
  EXPECT_EQ(BytesFromText(QString(QChar(char16_t{0xD800}))), "\xEF\xBF\xBD");
  // U+DC41 lies below the escape range, so it is written as U+FFFD, the replacement character.
  EXPECT_EQ(BytesFromText(QString(QChar(char16_t{0xDC41}))), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace dunefold
