// A switch line of any bytes: it either stops the job with a message, or the script text
// carries exactly its words. For sh the text is run by the system's sh, which must hand
// a stand-in LAME the very words; for batch, where no cmd is at hand, every character
// outside quotes must be plain and every % inside them doubled, so cmd runs nothing and
// gives each word back.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "jobs/script_dialect.h"
#include "jobs/switch_words.h"

extern char** environ;

namespace {

using dunefold::Dialect;

// What sh makes of `set -- TEXT`: the arguments, each ended by a NUL byte; nullopt when
// sh could not be asked (the machine is out of processes or descriptors), which says
// nothing about the text.
std::optional<std::string> ShArguments(const std::string& text) {
  const std::string script = "set -- " + text + "\nfor a; do printf '%s\\0' \"$a\"; done";
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv = {const_cast<char*>("sh"), const_cast<char*>("-c"),
                             const_cast<char*>(script.c_str()), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "sh", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) {
    ::close(pipeFds[0]);
    return std::nullopt;
  }
  std::string out;
  char buffer[4096];
  // libFuzzer's timer interrupts reads and waits now and then.
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return std::nullopt;
  }
  // A text sh cannot read is as wrong as words that come out changed.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::string("(sh failed)");
  return out;
}

void CheckBatchText(std::string_view text, const std::vector<std::string>& words) {
  std::vector<std::string> got;
  std::string word;
  bool inWord = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t') {
      if (inWord) got.push_back(word);
      word.clear();
      inWord = false;
    } else if (c == '"') {
      inWord = true;
      const std::size_t close = text.find('"', i + 1);
      DUNEFOLD_FUZZ_CHECK(close != std::string_view::npos);
      for (std::size_t j = i + 1; j < close; ++j) {
        DUNEFOLD_FUZZ_CHECK(text[j] != '\r' && text[j] != '\n');
        if (text[j] == '%') {
          DUNEFOLD_FUZZ_CHECK(j + 1 < close && text[j + 1] == '%');
          ++j;
        }
        word += text[j];
      }
      // The C runtime would read a backslash before the closing quote as an escape.
      DUNEFOLD_FUZZ_CHECK(close == i + 1 || text[close - 1] != '\\');
      i = close;
    } else {
      DUNEFOLD_FUZZ_CHECK(dunefold::IsPlainWord(std::string_view(&c, 1)));
      inWord = true;
      word += c;
    }
  }
  if (inWord) got.push_back(word);
  DUNEFOLD_FUZZ_CHECK(got == words);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A NUL byte cannot be in a command line at all; long lines teach nothing more.
  const std::string line = dunefold::fuzz::Pieces(data, size > 300 ? 300 : size).front();
  for (const Dialect d : {Dialect::Sh, Dialect::Batch}) {
    const auto& dialect = dunefold::DialectFor(d);
    const auto carried =
        dunefold::CarryWords(line, dialect, "The switch line", dunefold::kUnmatchedQuote);
    const auto words = dunefold::SplitSwitchWords(line, d);
    if (!words) {
      DUNEFOLD_FUZZ_CHECK(carried.stopMessage == std::string(dunefold::kUnmatchedQuote) + line);
      continue;
    }
    if (!carried.stopMessage.empty()) {
      DUNEFOLD_FUZZ_CHECK(d == Dialect::Batch);
      continue;
    }
    if (d == Dialect::Sh) {
      std::string expected;
      for (const auto& w : *words) expected += w + '\0';
      const auto got = ShArguments(carried.text);
      DUNEFOLD_FUZZ_CHECK(!got || *got == expected);
    } else {
      CheckBatchText(carried.text, *words);
    }
  }
  return 0;
}
