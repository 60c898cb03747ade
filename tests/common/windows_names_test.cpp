#include "common/windows_names.h"

#include <gtest/gtest.h>

#include <string>

namespace dunefold {
namespace {

struct NameCase {
  std::string path;
  std::string problem;  // empty for none
};

class WindowsNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(WindowsNameTest, NamesWhatWindowsWouldNotOpenAsWritten) {
  const auto problem = WindowsNameProblem(GetParam().path);
  EXPECT_EQ(problem.value_or(""), GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WindowsNameTest,
    ::testing::Values(
        NameCase{R"(C:\m\a.wav)", ""}, NameCase{R"(C:\m\)", ""}, NameCase{R"(C:\)", ""},
        NameCase{R"(\\server\share\a.wav)", ""}, NameCase{R"(C:\m\..\a.wav)", ""},
        NameCase{R"(C:\m\.\a.wav)", ""}, NameCase{R"(C:\m\.hidden.wav)", ""},
        // Names that only begin like a device are files.
        NameCase{R"(C:\m\console.wav)", ""}, NameCase{R"(C:\m\com10.wav)", ""},
        NameCase{R"(C:\m\com0.wav)", ""}, NameCase{R"(C:\m\nul-live.wav)", ""},
        // A trailing dot or space, in a file or a folder: Windows would drop it.
        NameCase{R"(C:\m\dir.\a.wav)",
                 R"(C:\m\dir. ends in a dot or a space, which Windows drops from a name)"},
        NameCase{R"(C:\m\t.wav.)",
                 R"(C:\m\t.wav. ends in a dot or a space, which Windows drops from a name)"},
        NameCase{"C:\\m\\t.wav ",
                 "C:\\m\\t.wav  ends in a dot or a space, which Windows drops from a name"},
        NameCase{"C:/m/dir ./a.wav",
                 "C:/m/dir . ends in a dot or a space, which Windows drops from a name"},
        // Devices, in any letter case, with any extension, as a file or a folder.
        NameCase{R"(C:\m\CON.wav)", R"(C:\m\CON.wav is a device name on Windows)"},
        NameCase{R"(C:\m\nul.wav)", R"(C:\m\nul.wav is a device name on Windows)"},
        NameCase{R"(C:\m\aux.flac)", R"(C:\m\aux.flac is a device name on Windows)"},
        NameCase{R"(C:\m\Com1.tar.wav)", R"(C:\m\Com1.tar.wav is a device name on Windows)"},
        NameCase{R"(C:\m\lpt9 .wav)", R"(C:\m\lpt9 .wav is a device name on Windows)"},
        NameCase{R"(C:\prn\a.wav)", R"(C:\prn is a device name on Windows)"},
        NameCase{R"(C:\m\CONOUT$.mp3)", R"(C:\m\CONOUT$.mp3 is a device name on Windows)"}),
    [](const auto& name) { return "Case" + std::to_string(name.index); });

}  // namespace
}  // namespace dunefold
