// A stand-in for a back-end tool: appends the arguments it receives, one per line and a
// line "--" after them, to the file named like the program with ".args" added.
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
  return 0;
}
