// The INI profile file against the system's own profile functions: the same reads and
// writes give the same values and the same file bytes.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "settings/ini_file.h"
#include "support/temp_folder.h"
#include "windows_support.h"

namespace dunefold::testing {
namespace {

// One step: a write when `value` is set, else a read whose answer both sides compare.
struct Step {
  std::string section;
  std::string key;
  std::optional<std::string> value;
};

std::string SystemRead(const std::string& path, const Step& s) {
  char buffer[255] = {};
  const DWORD n = GetPrivateProfileStringA(s.section.c_str(), s.key.c_str(), nullptr, buffer,
                                           sizeof buffer, path.c_str());
  return std::string(buffer, n);
}

void SystemWrite(const std::string& path, const Step& s) {
  WritePrivateProfileStringA(s.section.c_str(), s.key.c_str(), s.value->c_str(), path.c_str());
}

struct ProfileCase {
  std::string name;
  std::optional<std::string> seed;  // the file before the steps; none for no file
  std::vector<Step> steps;
  // Wine's profile functions write every line of the file anew in the form key=value,
  // where Windows keeps the lines it does not change as they were (and so do we). For a
  // file with other spacing only the values can be compared under Wine.
  bool sameBytes = true;
};

class IniProfileTest : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(IniProfileTest, SameValuesAndSameBytes) {
  const ProfileCase& c = GetParam();
  TempDir dir;
  const std::string ours = dir / "ours.ini";
  const std::string system = dir / "system.ini";
  if (c.seed) {
    dir.Write("ours.ini", *c.seed);
    dir.Write("system.ini", *c.seed);
  }
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& s = c.steps[i];
    SCOPED_TRACE("step " + std::to_string(i + 1) + ": [" + s.section + "] " + s.key);
    if (s.value) {
      ASSERT_TRUE(WriteIniValue(ours, s.section, s.key, *s.value).ok());
      SystemWrite(system, s);
      WritePrivateProfileStringA(nullptr, nullptr, nullptr, system.c_str());  // flush
      if (c.sameBytes) {
        EXPECT_EQ(ReadFile(ours), ReadFile(system));
      }
    } else {
      EXPECT_EQ(ReadIniValue(ours, s.section, s.key), SystemRead(system, s));
    }
  }
  if (c.sameBytes) {
    EXPECT_EQ(ReadFile(ours), ReadFile(system));
  }
}

Step W(std::string section, std::string key, std::string value) {
  return {std::move(section), std::move(key), std::move(value)};
}
Step R(std::string section, std::string key) { return {std::move(section), std::move(key), {}}; }

const std::string kLong(300, 'v');

INSTANTIATE_TEST_SUITE_P(
    Cases, IniProfileTest,
    ::testing::Values(
        // The main window's first close, key by key, into a file that is not there yet.
        ProfileCase{
            "first_close",
            std::nullopt,
            {W("Form Data", "frmMain.Left", "1200"), W("Form Data", "frmMain.Top", "900"),
             W("Form Data", "frmMain.Height", "4900"), W("Form Data", "frmMain.Width", "6135"),
             W("Form Data", "frmMain.Tag", ""), W("Form Data", "frmMain.WindowState", ""),
             W("Control Data", "frmMain.lvMp3.ColumnHeader.Item(1).Width", "4800"),
             W("Control Data", "frmMain.chkNogap.Value", "0"),
             W("Control Data", "frmMain.chkTag.Value", "1"),
             W("Control Data", "frmMain.cmbPreset.Value", "-b 192"),
             W("Control Data", "frmMain.chkOntop.Value", "1"),
             W("Control Data", "frmMain.txtPath.Value", "D:\\Music\\Encoded\\"),
             R("Form Data", "frmMain.Left"), R("form data", "FRMMAIN.TOP"),
             R("Form Data", "frmMain.Tag"), R("Control Data", "frmMain.txtPath.Value"),
             R("Control Data", "absent"), R("Absent", "frmMain.Left")}},
        // A later save: keys change in place, new keys join the end of their section.
        ProfileCase{
            "later_save",
            std::string("[Form Data]\r\nfrmMain.Left=1200\r\nfrmMain.Top=900\r\n"
                        "[Control Data]\r\nfrmMain.chkTag.Value=1\r\n"),
            {W("Form Data", "frmMain.Left", "-75"), W("Form Data", "dlgLocations.Left", "30"),
             W("Control Data", "dlgLocations.txtlame.Value", "C:\\Tools\\lame 3.exe"),
             W("control data", "FRMMAIN.CHKTAG.VALUE", "0"),
             W("Control Data", "frmTag.txtComment.Value", "Caf\xE9 = 100% \"live\""),
             W("Control Data", "frmTag.txtAlbum.Value", kLong),
             R("Control Data", "frmTag.txtComment.Value"),
             R("Control Data", "frmTag.txtAlbum.Value"), R("Form Data", "frmMain.Left"),
             R("Control Data", "frmMain.chkTag.Value")}},
        // Files written by hand or by other programs: spaces, quotes, comments and a
        // last line without its line end.
        ProfileCase{"hand_written",
                    std::string("; settings\r\n[Form Data]\r\n  frmMain.Left = 1200  \r\n"
                                "frmMain.Tag=\"quoted tag\"\r\nfrmMain.Top='single'\r\n"
                                "\r\n[Control Data]\r\nfrmMain.txtPath.Value=D:\\x\\"),
                    {R("Form Data", "frmMain.Left"), R("Form Data", "frmMain.Tag"),
                     R("Form Data", "frmMain.Top"), R("Control Data", "frmMain.txtPath.Value"),
                     R("Form Data", "; settings"), W("Control Data", "frmMain.chkTag.Value", "1"),
                     W("Form Data", "frmMain.Left", "15"), R("Form Data", "frmMain.Left"),
                     R("Form Data", "frmMain.Tag"), R("Control Data", "frmMain.txtPath.Value"),
                     R("Control Data", "frmMain.chkTag.Value")},
                    !UnderWine()}),
    [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace dunefold::testing
