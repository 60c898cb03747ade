// The code page helpers where the program's texts are the system's own bytes (POSIX, and
// a Windows program without the UTF-8 manifest): texts pass as they are, and only the
// byte order mark of a settings file in UTF-8 goes. The UTF-8 program's side is tested on
// Windows, in the desktop program's test, which runs in UTF-8 as the programs do.
#include "common/code_page.h"

#include <gtest/gtest.h>

namespace dunefold {
namespace {

TEST(CodePageTest, TextsOfTheSystemsOwnBytesPassAsTheyAre) {
  for (const std::string text : {"plain", "Caf\xE9", "Caf\xC3\xA9", "\xE6\x97\xA5", ""}) {
    EXPECT_EQ(ToAnsiCodePage(text), text);
    EXPECT_EQ(FromAnsiCodePage(text), text);
    EXPECT_EQ(SettingsBytes(text), text);
    EXPECT_EQ(SettingsText(text), text);
  }
}

TEST(CodePageTest, ASettingsFileInUtf8LosesItsMarkOnly) {
  EXPECT_EQ(SettingsText("\xEF\xBB\xBF[Control Data]\r\nx=\xE6\x97\xA5\r\n"),
            "[Control Data]\r\nx=\xE6\x97\xA5\r\n");
  // A mark that is not at the start is text.
  EXPECT_EQ(SettingsText("x=\xEF\xBB\xBF"), "x=\xEF\xBB\xBF");
}

}  // namespace
}  // namespace dunefold
