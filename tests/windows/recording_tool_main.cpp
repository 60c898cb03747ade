// A stand-in for a back-end tool: appends the arguments it receives, one per line and a
// line "--" after them, to the file named like the program with ".args" added. As LAME
// does, it writes the file its last argument names when that ends in ".mp3"; with a file
// named like the program with ".fail" added beside it, it writes nothing and fails.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  char self[MAX_PATH * 2] = {};
  const DWORD n = GetModuleFileNameA(nullptr, self, sizeof self);
  const std::string record = std::string(self, n) + ".args";
  std::FILE* out = std::fopen(record.c_str(), "ab");
  if (out == nullptr) return 99;
  for (int i = 1; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
  std::fputs("--\n", out);
  std::fclose(out);
  if (GetFileAttributesA((std::string(self, n) + ".fail").c_str()) != INVALID_FILE_ATTRIBUTES)
    return 1;
  const std::string last = argc > 1 ? argv[argc - 1] : "";
  if (last.size() > 4 && last.compare(last.size() - 4, 4, ".mp3") == 0) {
    std::FILE* made = std::fopen(last.c_str(), "wb");
    if (made == nullptr) return 98;
    std::fputs("mp3", made);
    std::fclose(made);
  }
  return 0;
}
