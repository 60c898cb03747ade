// A stand-in for a back-end tool: appends the arguments it receives (its wide command
// line, in UTF-8), one per line and a line "--" after them, to the file named like the
// program with ".args" added. As LAME
// does, it reads standard input when its last but one argument is "-", and writes the
// file its last argument names when that ends in ".mp3" (or ".wav" after --decode); a
// decoder's stand-in writes a little audio to standard output.
// A file named like the program with ".fail" added beside it makes it fail: it holds the
// exit status (1 when empty) and, with the word "partial" after it, the tool first
// writes part of its output, as a tool that breaks off half way does.
// A source whose name holds "-fails-" makes it fail with a word on its error output; one
// whose name holds "-hangs-" makes it tell a share done, as LAME's counter does, and wait
// a minute before it goes on, as a long file would, holding the first part of the file it
// makes open meanwhile.
// As LAME's gapless mode does, with "--nogap SOURCE... --nogapout FOLDER" it makes an
// MP3 for each source in the folder, named as the source with ".mp3" for its extension.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), n, nullptr, nullptr);
  return text;
}

std::FILE* Open(const std::wstring& path, const wchar_t* mode) {
  return _wfopen(path.c_str(), mode);
}

bool EndsWith(const std::wstring& text, const std::wstring& tail) {
  return text.size() > tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The exit status and whether part of the output comes first; nothing when it works.
struct Failure {
  bool wanted = false;
  int status = 1;
  bool partial = false;
};

Failure FailureOf(const std::wstring& self) {
  Failure failure;
  std::FILE* file = Open(self + L".fail", L"rb");
  if (file == nullptr) return failure;
  failure.wanted = true;
  char text[64] = {};
  const std::size_t n = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  const std::string asked(text, n);
  if (!asked.empty() && asked.find_first_of("-0123456789") == 0)
    failure.status = std::atoi(asked.c_str());
  failure.partial = asked.find("partial") != std::string::npos;
  return failure;
}

}  // namespace

int main() {
  int argc = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (wide == nullptr) return 97;
  const std::vector<std::wstring> argv(wide, wide + argc);
  LocalFree(wide);
  wchar_t buffer[MAX_PATH * 2] = {};
  const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH * 2);
  const std::wstring self(buffer, n);
  // One write of the whole record to a handle that only appends: several copies of the
  // tool run at once in a job of several units, and the C library's append mode seeks
  // to the end before each write, so two records could overwrite each other.
  std::string record;
  for (int i = 1; i < argc; ++i) record += Utf8(argv[static_cast<std::size_t>(i)]) + "\n";
  record += "--\n";
  const HANDLE out = CreateFileW((self + L".args").c_str(), FILE_APPEND_DATA,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return 99;
  DWORD written = 0;
  const BOOL wrote =
      WriteFile(out, record.data(), static_cast<DWORD>(record.size()), &written, nullptr);
  CloseHandle(out);
  if (wrote == FALSE || written != record.size()) return 99;

  const std::wstring last = argc > 1 ? argv.back() : L"";
  const bool readsInput = argc > 2 && argv[argv.size() - 2] == L"-";
  if (readsInput) {
    // All of it, as LAME reads a pipe or a file to its end.
    char chunk[4096];
    while (std::fread(chunk, 1, sizeof chunk, stdin) > 0) {
    }
  }
  bool decodes = false;
  for (const auto& arg : argv) decodes = decodes || arg == L"--decode";
  // The files it makes: the last argument, or a gapless call's tracks.
  std::vector<std::wstring> files;
  if (EndsWith(last, L".mp3") || (decodes && EndsWith(last, L".wav"))) files.push_back(last);
  for (std::size_t i = 1; i + 2 < argv.size(); ++i) {
    if (argv[i] != L"--nogap" || argv[argv.size() - 2] != L"--nogapout") continue;
    for (std::size_t track = i + 1; track + 2 < argv.size(); ++track) {
      std::wstring name = argv[track].substr(argv[track].find_last_of(L"\\/") + 1);
      name = name.substr(0, name.rfind(L'.'));
      files.push_back(last + L"\\" + name + L".mp3");
    }
  }
  for (const auto& arg : argv) {
    if (arg.find(L"-fails-") != std::wstring::npos) {
      std::fputs("cannot read the source\n", stderr);
      return 1;
    }
    if (arg.find(L"-hangs-") != std::wstring::npos) {
      std::FILE* begun = files.empty() ? nullptr : Open(files.front(), L"wb");
      if (begun != nullptr) {
        std::fputs("mp3 (part)", begun);
        std::fflush(begun);
      }
      std::fputs("  1500/8000   (19%)|\r", stderr);
      std::fflush(stderr);
      Sleep(60000);
      if (begun != nullptr) std::fclose(begun);
    }
  }
  const Failure failure = FailureOf(self);
  if (failure.wanted && !failure.partial) return failure.status;
  if (!files.empty()) {
    for (const auto& file : files) {
      std::FILE* made = Open(file, L"wb");
      if (made == nullptr) return 98;
      std::fputs(failure.wanted ? "mp3 (part)" : "mp3", made);
      std::fclose(made);
    }
  } else {
    std::fputs(failure.wanted ? "RIFF (part)" : "RIFF audio", stdout);
    std::fflush(stdout);
  }
  return failure.wanted ? failure.status : 0;
}
