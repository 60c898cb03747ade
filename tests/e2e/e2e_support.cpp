#include "e2e_support.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "common/process.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace dunefold::testing {

namespace {

std::uint32_t LittleEndian32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return value;
}

}  // namespace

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
  return static_cast<double>(*dataSize) / byteRate;
}

bool MakeTone(const std::string& wavPath, double seconds, const std::string& logPath) {
  return RunLogged({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", wavPath, "synth",
                    std::to_string(seconds), "sine", "440"},
                   logPath) == 0;
}

std::optional<double> DecodedSeconds(const std::string& mpegPath, const std::string& scratchWav,
                                     const std::string& logPath) {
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
  return "...\n" + text.substr(text.size() - kKeep);
}

}  // namespace dunefold::testing
