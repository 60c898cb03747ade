#pragma once

// Cuts a fuzzer's input into pieces at NUL bytes, so one input can carry a file's text
// and the names used to read it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dunefold::fuzz {

inline std::vector<std::string> Pieces(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t nul = all.find('\0', start);
    pieces.emplace_back(all.substr(start, nul == std::string_view::npos ? nul : nul - start));
    if (nul == std::string_view::npos) break;
    start = nul + 1;
  }
  return pieces;
}

// A broken promise stops the run as a crash, which libFuzzer reports with the input.
#define DUNEFOLD_FUZZ_CHECK(condition)  \
  do {                                  \
    if (!(condition)) __builtin_trap(); \
  } while (false)

}  // namespace dunefold::fuzz
