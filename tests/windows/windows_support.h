#pragma once

#include <string>
#include <vector>

#include "common/process.h"  // QuoteForCommandLine, for the command lines the tests build

namespace dunefold::testing {

// A program beside the test program (the stand-in tool, the version probe).
std::string HelperProgram(const std::string& name);
// A program of the build under test: dunefold-cli.exe, win2dos.exe.
std::string AppProgram(const std::string& name);

struct ProgramRun {
  int status = -1;
  std::string out;  // the bytes it wrote to its standard output
  std::string err;  // and to its standard error
};

// Runs a command line (a program path may need quotes) in the given folder (empty: this
// one), with standard output and standard error caught in files; waits for the end.
ProgramRun RunCapturing(const std::string& commandLine, const std::string& folder = {});
// The same with a wide command line, which carries any name.
ProgramRun RunCapturingWide(const std::wstring& commandLine, const std::wstring& folder = {});

// Starts a command line and leaves it running, its output going nowhere; the id of its
// process. Throws when it cannot start.
long StartInBackground(const std::string& commandLine);
// Waits up to the given time for that process to end; whether it has.
bool WaitForEnd(long processId, unsigned milliseconds);

// Ends a process and every process it started at once, from the top down, so that none
// of them runs another step: as when a console is closed.
void EndTreeAtOnce(long processId);

// Whether the tests run under Wine, whose settings can change the reported version.
bool UnderWine();

// A text of this (ANSI) test program in UTF-8, as the stand-in tools record what they
// receive and as dunefold-cli.exe takes and tells its texts.
std::string AsUtf8(const std::string& ansi);
// A UTF-8 text as a wide one, for the system's wide functions, and back.
std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

// Copies a file; throws on failure.
void CopyFileOrThrow(const std::string& from, const std::string& to);

}  // namespace dunefold::testing
