/*
 * Runs programs for the end-to-end tests with their output sent to files, makes tone and FLAC
 * sources with sox and flac, checks MP3 decoding with LAME, and reads RIFF WAV files. WavSeconds
 * and WavPeak walk the chunks the same way from offset 12: each chunk has an id, a little-endian
 * size and a payload padded to even length. MakeSource and DecodedSeconds overwrite the scratch
 * WAV that the caller names.
 */
#include "e2e_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/process.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

extern char** environ;

namespace dunefold::testing {

namespace {

// Assembles four bytes starting at at, lowest first, so the bytes 10 00 00 00 give 16. The caller
// must keep at + 4 within the string.
std::uint32_t LittleEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

std::uint16_t LittleEndian16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
}

}  // namespace

int RunSplit(const std::vector<std::string>& argv, const std::string& outPath,
             const std::string& errPath) {
  return RunRedirected(argv, outPath, errPath, false);
}

int StartInOwnGroup(const std::vector<std::string>& argv, const std::string& logPath) {
  return StartLogged(argv, logPath, Detached::OwnGroup);
}

int WaitForExit(int pid) { return WaitForProcess(pid); }

std::optional<double> WavPeak(const std::string& path) {
  const std::string bytes = ReadFile(path);
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return std::nullopt;
  bool pcm16 = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::uint32_t size = LittleEndian32(bytes, at + 4);
    // In the fmt chunk, offset 0 holds the audio format (1 for PCM) and offset 14 holds the bits
    // per sample. A fmt chunk shorter than 16 bytes leaves pcm16 false.
    if (id == "fmt " && size >= 16 && at + 8 + 16 <= bytes.size())
      pcm16 = LittleEndian16(bytes, at + 8) == 1 && LittleEndian16(bytes, at + 8 + 14) == 16;
    if (id == "data") {
      // A data chunk met before any 16-bit PCM fmt chunk makes the whole file count as unreadable.
      if (!pcm16) return std::nullopt;
      // A decoder writing to a pipe may leave the size unknown: read to the end.
      const std::size_t end = std::min(bytes.size(), at + 8 + std::size_t{size});
      int peak = 0;
      // Stepping two bytes at a time drops a trailing odd byte. The channels are interleaved, so
      // all of them are scanned together.
      for (std::size_t i = at + 8; i + 1 < end; i += 2)
        peak = std::max(
            peak, std::abs(static_cast<int>(static_cast<std::int16_t>(LittleEndian16(bytes, i)))));
      // Dividing by 32768 maps the most negative sample, -32768, to exactly 1.0, and 32767 to just
      // under it.
      return peak / 32768.0;
    }
    // Steps past the 8-byte header, the payload, and a pad byte for odd sizes: a chunk of size 5
    // at offset 12 is followed by one at offset 26.
    at += 8 + size + (size % 2);
  }
  return std::nullopt;
}

int RunLogged(const std::vector<std::string>& argv, const std::string& logPath) {
  return RunRedirected(argv, logPath, logPath, true);
}

int RunDunefoldCli(const std::vector<std::string>& args, const std::string& logPath) {
  std::vector<std::string> argv = {DUNEFOLD_CLI_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunLogged(argv, logPath);
}

std::string MissingPrograms(const std::vector<std::string>& names) {
  std::string missing;
  for (const auto& name : names) {
    if (!FindOnPath(name).empty()) continue;
    if (!missing.empty()) missing += ", ";
    missing += name;
  }
  return missing;
}

std::optional<double> WavSeconds(const std::string& path) {
  const std::string bytes = ReadFile(path);
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    return std::nullopt;
  std::uint32_t byteRate = 0;
  std::optional<std::uint32_t> dataSize;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string id = bytes.substr(at, 4);
    const std::uint32_t size = LittleEndian32(bytes, at + 4);
    if (id == "fmt " && size >= 16 && at + 8 + 16 <= bytes.size())
      byteRate = LittleEndian32(bytes, at + 8 + 8);
    if (id == "data") {
      dataSize = size;
      break;
    }
    at += 8 + size + (size % 2);  // chunks are padded to an even length
  }
  if (byteRate == 0 || !dataSize) return std::nullopt;
  // The length is data bytes over bytes per second: 88200 bytes at 176400 (44.1 kHz, stereo,
  // 16-bit) give 0.5 s. A data chunk met before fmt leaves byteRate at 0 and gives nullopt.
  return static_cast<double>(*dataSize) / byteRate;
}

bool MakeTone(const std::string& wavPath, double seconds, const std::string& logPath) {
  // sox reads the null input -n and synth writes a 440 Hz sine; only exit status 0 counts as
  // success.
  return RunLogged({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wavPath, "synth",
                    std::to_string(seconds), "sine", "440"},
                   logPath) == 0;
}

bool MakeSource(const std::string& path, double seconds, const std::string& scratchWav,
                const std::string& logPath) {
  std::error_code ec;
  // Folder errors go into ec unchecked; a folder that cannot be made shows up as the tool failing
  // to write.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (!path.ends_with(".flac")) return MakeTone(path, seconds, logPath);
  return MakeTone(scratchWav, seconds, logPath) &&
         RunLogged({"flac", "-s", "-f", "-o", path, scratchWav}, logPath) == 0;
}

std::optional<double> DecodedSeconds(const std::string& mpegPath, const std::string& scratchWav,
                                     const std::string& logPath) {
  // Removing the scratch file first means a WAV left by an earlier call is never measured in place
  // of this decode's output.
  std::remove(scratchWav.c_str());
  if (RunLogged({"lame", "--quiet", "--decode", mpegPath, scratchWav}, logPath) != 0)
    return std::nullopt;
  return WavSeconds(scratchWav);
}

std::string LogText(const std::string& logPath) {
  // The tools draw progress bars; what went wrong is at the end.
  constexpr std::size_t kKeep = 4000;
  const std::string text = ReadFile(logPath);
  if (text.size() <= kKeep) return text;
  // For a 10000-character log, the result is a "..." line followed by the last 4000 characters.
  return "...\n" + text.substr(text.size() - kKeep);
}

}  // namespace dunefold::testing
