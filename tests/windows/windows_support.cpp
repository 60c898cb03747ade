#include "windows_support.h"

#include <windows.h>

#include <stdexcept>

#include "common/host.h"
#include "support/temp_folder.h"

namespace dunefold::testing {

std::string HelperProgram(const std::string& name) { return ExecutableFolder() + "\\" + name; }

std::string AppProgram(const std::string& name) {
  std::string relative = DUNEFOLD_APP_FOLDER;
  for (char& c : relative) {
    if (c == '/') c = '\\';
  }
  const std::string path = ExecutableFolder() + "\\" + relative + "\\" + name;
  char full[MAX_PATH * 2] = {};
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  return n > 0 && n < sizeof full ? std::string(full, n) : path;
}

ProgramRun RunCapturing(const std::string& commandLine, const std::string& folder) {
  TempDir scratch;
  const std::string outPath = scratch / "stdout.bin";
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + outPath);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = out;
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION pi{};
  std::string line = commandLine;
  ProgramRun run;
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      folder.empty() ? nullptr : folder.c_str(), &si, &pi)) {
    // Said rather than hidden in a status of -1, so that a failure can be told apart
    // from a program that ran and failed.
    const DWORD error = GetLastError();
    CloseHandle(out);
    throw std::runtime_error("cannot start " + commandLine + " (error " + std::to_string(error) +
                             ")");
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  if (!GetExitCodeProcess(pi.hProcess, &code))
    throw std::runtime_error("no exit code for " + commandLine);
  run.status = static_cast<int>(code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  CloseHandle(out);
  run.out = ReadFile(outPath);
  return run;
}

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

void CopyFileOrThrow(const std::string& from, const std::string& to) {
  if (!CopyFileA(from.c_str(), to.c_str(), FALSE))
    throw std::runtime_error("cannot copy " + from + " to " + to);
}

}  // namespace dunefold::testing
