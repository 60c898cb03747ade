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
};

// Runs a command line (a program path may need quotes) in the given folder (empty: this
// one), with standard output caught in a file; waits for the end.
ProgramRun RunCapturing(const std::string& commandLine, const std::string& folder = {});

// Whether the tests run under Wine, whose settings can change the reported version.
bool UnderWine();

// Copies a file; throws on failure.
void CopyFileOrThrow(const std::string& from, const std::string& to);

}  // namespace dunefold::testing
