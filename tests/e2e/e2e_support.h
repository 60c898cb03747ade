#pragma once

#include <optional>
#include <string>
#include <vector>

// Helpers for the end-to-end tests: they run dunefold-cli and the real back-end tools
// as separate processes and measure what those tools made.
namespace dunefold::testing {

// Runs a program and waits for it. Its standard output and error are appended to the
// log file and its standard input is empty. Returns the exit status, or -1 when the
// program could not be started.
int RunLogged(const std::vector<std::string>& argv, const std::string& logPath);

// Runs dunefold-cli (the one built beside these tests) with the arguments.
int RunDunefoldCli(const std::vector<std::string>& args, const std::string& logPath);

// The names of the programs that are not on PATH, joined by ", "; empty when all are.
std::string MissingPrograms(const std::vector<std::string>& names);

// Length in seconds of the audio in a RIFF WAV file; nullopt when it is not one.
std::optional<double> WavSeconds(const std::string& path);

// Writes a 16-bit stereo 44.1 kHz sine tone of the given length with sox.
bool MakeTone(const std::string& wavPath, double seconds, const std::string& logPath);

// Makes a source for a test under the path (its folders too): a tone of that length, as
// FLAC (encoded by flac from scratchWav) when the name ends in .flac, else as WAV.
bool MakeSource(const std::string& path, double seconds, const std::string& scratchWav,
                const std::string& logPath);

// Decodes an MP3 (or MP2) file with LAME's own decoder into scratchWav and returns the
// length of what came out; nullopt when it did not decode.
std::optional<double> DecodedSeconds(const std::string& mpegPath, const std::string& scratchWav,
                                     const std::string& logPath);

// Runs a program with standard output and standard error in files of their own.
int RunSplit(const std::vector<std::string>& argv, const std::string& outPath,
             const std::string& errPath);

// Starts a program as the leader of a process group of its own, with empty standard
// input and both outputs appended to the log; returns its process id, or -1.
int StartInOwnGroup(const std::vector<std::string>& argv, const std::string& logPath);
// Waits for a started program: its exit status, or 128 + the signal that ended it.
int WaitForExit(int pid);

// The largest magnitude of the 16-bit samples of a RIFF WAV file, from 0 to 1; nullopt
// when it is not a 16-bit PCM WAV file.
std::optional<double> WavPeak(const std::string& path);

// The end of the log, for failure messages.
std::string LogText(const std::string& logPath);

}  // namespace dunefold::testing
