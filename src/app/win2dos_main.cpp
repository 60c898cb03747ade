// win2dos FILE: converts FILE in place from the ANSI code page to the code page in which
// the console's command interpreter reads batch files (the OEM code page, unless the
// console was switched with chcp). Every job script calls it on itself first, so that
// file names with accented letters reach the tools as they were written. A script in
// UTF-8 (it starts by switching the console to UTF-8) is left as it is.
//
// The file is rewritten byte for byte over itself, never replaced: cmd keeps reading
// the running script at the offset where it stopped, so only single-byte code pages are
// converted, and a character that the target page lacks keeps its byte.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

bool SingleByte(UINT codePage) {
  CPINFO info{};
  return GetCPInfo(codePage, &info) && info.MaxCharSize == 1;
}

// The byte that the target page has for the source page's byte, or the byte itself.
unsigned char Convert(unsigned char byte, UINT from, UINT to) {
  const char in = static_cast<char>(byte);
  wchar_t wide = 0;
  if (MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, &in, 1, &wide, 1) != 1) return byte;
  char out[4] = {};
  BOOL lossy = FALSE;
  const int n =
      WideCharToMultiByte(to, WC_NO_BEST_FIT_CHARS, &wide, 1, out, sizeof out, nullptr, &lossy);
  if (n != 1 || lossy) return byte;
  return static_cast<unsigned char>(out[0]);
}

std::string ConvertCodePage(std::string bytes, unsigned from, unsigned to) {
  if (from == to || !SingleByte(from) || !SingleByte(to)) return bytes;
  unsigned char table[256];
  for (unsigned b = 0; b < 256; ++b) table[b] = Convert(static_cast<unsigned char>(b), from, to);
  for (char& c : bytes) c = static_cast<char>(table[static_cast<unsigned char>(c)]);
  return bytes;
}

// The first line of a job script in UTF-8 (kBatchUtf8Start of the core).
constexpr char kUtf8Start[] = "@chcp 65001 >nul\r\n";

unsigned BatchReadingCodePage() {
  const UINT console = GetConsoleOutputCP();
  return console != 0 ? console : GetOEMCP();
}

}  // namespace

int main(int argc, char** argv) {
  // The file by its wide name, so that any folder name reaches it; the messages show the
  // name as the console's code page can.
  int wideCount = 0;
  LPWSTR* wideArgs = CommandLineToArgvW(GetCommandLineW(), &wideCount);
  const std::wstring widePath = wideArgs != nullptr && wideCount >= 2 ? wideArgs[1] : L"";
  if (wideArgs != nullptr) LocalFree(wideArgs);
  if (argc < 2 || widePath.empty()) {
    std::fputs("Usage: win2dos FILE\n", stderr);
    return 2;
  }
  const char* path = argv[1];
  // Shared with the cmd that runs the script and reads it as it goes.
  const HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return 0;
    std::fprintf(stderr, "win2dos: cannot open %s (error %lu)\n", path, error);
    return 1;
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart > 64 * 1024 * 1024) {
    CloseHandle(file);
    std::fprintf(stderr, "win2dos: %s is not a job script\n", path);
    return 1;
  }
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD got = 0;
  const bool read = bytes.empty() || (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()),
                                               &got, nullptr) &&
                                      got == bytes.size());
  int status = 0;
  if (!read) {
    std::fprintf(stderr, "win2dos: cannot read %s\n", path);
    status = 1;
  } else if (bytes.rfind(kUtf8Start, 0) == 0) {
    // A script in UTF-8 has switched the console to UTF-8 itself.
  } else {
    const std::string converted = ConvertCodePage(bytes, GetACP(), BatchReadingCodePage());
    if (converted != bytes) {
      DWORD written = 0;
      LARGE_INTEGER start{};
      if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN) ||
          !WriteFile(file, converted.data(), static_cast<DWORD>(converted.size()), &written,
                     nullptr) ||
          written != converted.size()) {
        std::fprintf(stderr, "win2dos: cannot write %s\n", path);
        status = 1;
      }
    }
  }
  CloseHandle(file);
  return status;
}
