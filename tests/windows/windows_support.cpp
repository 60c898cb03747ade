/*
 * Helpers for the Windows tests. They find programs beside the test or in the build's app folder
 * and run a command line with its standard output and standard error caught in files of a scratch
 * folder, read back once the program has ended. They also start a program in the background whose
 * id WaitForEnd and EndTreeAtOnce then take, tell whether the tests run under Wine, and convert
 * texts between ANSI, UTF-8 and wide. Narrow command lines go ANSI to UTF-8 to wide, so every
 * start goes through CreateProcessW.
 */
#include "windows_support.h"

#include <windows.h>

#include <stdexcept>
#include <vector>

#include "common/host.h"
#include "jobs/job_files_system.h"
#include "support/temp_folder.h"

namespace dunefold::testing {

std::string HelperProgram(const std::string& name) { return ExecutableFolder() + "\\" + name; }

std::string AppProgram(const std::string& name) {
  // The configured folder is relative and may use forward slashes; they become backslashes before
  // it is joined to the test program's folder.
  std::string relative = DUNEFOLD_APP_FOLDER;
  for (char& c : relative) {
    if (c == '/') c = '\\';
  }
  const std::string path = ExecutableFolder() + "\\" + relative + "\\" + name;
  char full[MAX_PATH * 2] = {};
  const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
  // GetFullPathNameA resolves any ".." parts; it returns 0 on failure or a length of at least the
  // buffer size when it does not fit, and in both cases the unresolved path is used instead.
  return n > 0 && n < sizeof full ? std::string(full, n) : path;
}

namespace {

// A wide text for a message of this program.
std::string Shown(const std::wstring& wide) {
  const int size = static_cast<int>(wide.size());
  // The first call only measures the ANSI length and the second fills it; a failed measure gives
  // an empty text.
  const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_ACP, 0, wide.data(), size, text.data(), n, nullptr, nullptr);
  return text;
}

}  // namespace

ProgramRun RunCapturing(const std::string& commandLine, const std::string& folder) {
  return RunCapturingWide(Wide(AsUtf8(commandLine)), Wide(AsUtf8(folder)));
}

ProgramRun RunCapturingWide(const std::wstring& commandLine, const std::wstring& folder) {
  // The scratch folder lives only for this call, so both capture files are read into the result
  // before it returns.
  TempDir scratch;
  const std::string outPath = scratch / "stdout.bin";
  // The handles must be inheritable and CreateProcessW passes TRUE for inheriting, or the child
  // could not write to them.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  const HANDLE out = CreateFileA(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot create " + outPath);
  const std::string errPath = scratch / "stderr.bin";
  const HANDLE err = CreateFileA(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (err == INVALID_HANDLE_VALUE) {
    CloseHandle(out);
    throw std::runtime_error("cannot create " + errPath);
  }
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = out;
  si.hStdError = err;
  PROCESS_INFORMATION pi{};
  std::wstring line = commandLine;
  ProgramRun run;
  // Wine now and then answers a program copied moments before with an internal error;
  // a moment later the same start goes through.
  bool started = false;
  DWORD error = 0;
  // There are at most three tries, 200 ms apart, and a retry happens only on ERROR_INTERNAL_ERROR;
  // a success or any other error ends the loop at once.
  for (int attempt = 0; attempt < 3 && !started; ++attempt) {
    if (attempt > 0) Sleep(200);
    // CreateProcessW may write into its command line buffer, so each try gets a fresh copy.
    line = commandLine;
    started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                             folder.empty() ? nullptr : folder.c_str(), &si, &pi) != 0;
    error = started ? 0 : GetLastError();
    if (error != ERROR_INTERNAL_ERROR) break;
  }
  if (!started) {
    // Said rather than hidden in a status of -1, so that a failure can be told apart
    // from a program that ran and failed.
    CloseHandle(out);
    CloseHandle(err);
    throw std::runtime_error("cannot start " + Shown(commandLine) + " (error " +
                             std::to_string(error) + ")");
  }
  // There is no time limit, so a program that never ends stalls the test.
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  if (!GetExitCodeProcess(pi.hProcess, &code))
    throw std::runtime_error("no exit code for " + Shown(commandLine));
  run.status = static_cast<int>(code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  // The parent's write handles are closed before the files are read.
  CloseHandle(out);
  CloseHandle(err);
  run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  return run;
}

long StartInBackground(const std::string& commandLine) {
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // Output is sent to the NUL device and thrown away; the parent's handle is closed after the
  // start, since the child holds its own inherited copy.
  const HANDLE nowhere = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = nowhere;
  si.hStdError = nowhere;
  PROCESS_INFORMATION pi{};
  std::wstring line = Wide(AsUtf8(commandLine));
  const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &si, &pi) != 0;
  const DWORD error = started ? 0 : GetLastError();
  if (nowhere != INVALID_HANDLE_VALUE) CloseHandle(nowhere);
  if (!started)
    throw std::runtime_error("cannot start " + commandLine + " (error " + std::to_string(error) +
                             ")");
  // Only the id is kept, so later calls reopen the process by that id.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<long>(pi.dwProcessId);
}

bool WaitForEnd(long processId, unsigned milliseconds) {
  const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId));
  // A process that cannot be opened is taken as already ended.
  if (process == nullptr) return true;
  const bool ended = WaitForSingleObject(process, milliseconds) == WAIT_OBJECT_0;
  CloseHandle(process);
  return ended;
}

void EndTreeAtOnce(long processId) {
  const std::vector<long> tree = job_files_system::ProcessTreeOf(processId);
  std::vector<HANDLE> ending;
  for (const long id : tree) {
    const HANDLE process =
        OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (process == nullptr) continue;
    // Every process in the tree is sent termination first and only then waited on, up to 5 s each,
    // so none gets a pause between kills in which to run another step.
    TerminateProcess(process, 1);
    ending.push_back(process);
  }
  for (const HANDLE process : ending) {
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
  }
}

bool UnderWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  // Only Wine's ntdll exports wine_get_version.
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::string AsUtf8(const std::string& ansi) {
  if (ansi.empty()) return {};
  const int size = static_cast<int>(ansi.size());
  // An n-byte input never yields more than n UTF-16 units, so a buffer of that size suffices; a
  // failed conversion returns 0 and leaves the text empty.
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_ACP, 0, ansi.data(), size, wide.data(), size)));
  return Utf8(wide);
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // The first call measures the UTF-8 size and the second fills it.
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), n, nullptr, nullptr);
  return text;
}

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  // Each UTF-8 byte yields at most one UTF-16 unit; for example, the two bytes of "é" become one
  // unit, and the resize trims the rest.
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), size)));
  return wide;
}

void CopyFileOrThrow(const std::string& from, const std::string& to) {
  // FALSE lets an existing target file be overwritten.
  if (!CopyFileA(from.c_str(), to.c_str(), FALSE))
    throw std::runtime_error("cannot copy " + from + " to " + to);
}

}  // namespace dunefold::testing
