#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "jobs/job_request.h"
#include "jobs/script_dialect.h"

namespace dunefold::testing {

inline constexpr std::string_view kDash =
    "echo -------------------------------------------------------------------------------";

// Joins lines, each followed by the line end.
inline std::string Lines(std::initializer_list<std::string_view> lines, std::string_view eol) {
  std::string out;
  for (auto line : lines) {
    out += line;
    out += eol;
  }
  return out;
}

// The batch lines that make one output from the designed line that makes it: the line,
// then the line that removes the output when LAME failed. A designed pipe
// `DECODER | LAME ... - "OUT"` becomes the decoder writing its audio beside the output
// (OUT.decoded.wav), LAME reading that once the decoder succeeded, the same removal, and
// the audio removed.
inline std::string BatchConversion(std::string_view designed) {
  const auto open = designed.rfind('"', designed.size() - 2);
  const std::string output(designed.substr(open));
  const std::string removal = "if not %errorlevel%==0 del " + output + " 2>nul\r\n";
  const auto pipe = designed.find(" | ");
  if (pipe == std::string_view::npos) return std::string(designed) + "\r\n" + removal;
  std::string audio = output;
  audio.insert(audio.size() - 1, ".decoded.wav");
  return std::string(designed.substr(0, pipe)) + " >" + audio + "\r\nif %errorlevel%==0 " +
         std::string(designed.substr(pipe + 3)) + " <" + audio + "\r\n" + removal + "del " + audio +
         " 2>nul\r\n";
}

// The job of the worked examples: program in D:\Apps\Enc, default tools, -V 2, F:\MP3\,
// running where a pause trailer is wanted.
inline JobRequest BatchRequest(std::initializer_list<SourceEntry> entries) {
  JobRequest r;
  r.dialect = Dialect::Batch;
  r.programFolder = "D:\\Apps\\Enc";
  r.tools = DefaultToolPaths(Dialect::Batch);
  r.switchLine = "-V 2";
  r.outputFolder = "F:\\MP3\\";
  r.pauseWanted = true;
  r.entries = entries;
  return r;
}

inline JobRequest ShRequest(std::initializer_list<SourceEntry> entries) {
  JobRequest r;
  r.dialect = Dialect::Sh;
  r.programFolder = "/opt/enc";
  r.tools = DefaultToolPaths(Dialect::Sh);
  r.switchLine = "-V 2";
  r.outputFolder = "/mp3/";
  r.pauseWanted = true;
  r.entries = entries;
  return r;
}

// The job lines of an sh script: what follows the header and the shell functions every
// job starts with; a marker text when the script does not start with them.
inline std::string ShBody(const std::string& script, std::string_view programFolder = "/opt/enc") {
  const auto& sh = DialectFor(Dialect::Sh);
  const std::string opening = sh.Header(programFolder) + sh.JobPrologue();
  if (script.rfind(opening, 0) != 0) return "(no sh opening) " + script;
  return script.substr(opening.size());
}

// How every sh job ends: the summary, the pause trailer when wanted (its outputs freed
// first), the exit status.
inline constexpr std::string_view kShEndWithPause =
    "summary\ncase $DUNEFOLD_RESULT in \"$0.result\") tell_result \"$0.result\" ;; "
    "esac\nrelease\necho\n"
    "printf 'Press Enter to continue . . . '; read -r _\nexit \"$status\"";
inline constexpr std::string_view kShEnd =
    "summary\ncase $DUNEFOLD_RESULT in \"$0.result\") tell_result \"$0.result\" ;; esac\n"
    "exit \"$status\"";

inline SourceEntry Rip(std::string name) { return {std::move(name), "E:\\Rips\\"}; }
inline SourceEntry Sep() { return SourceEntry::AlbumSeparator(); }

}  // namespace dunefold::testing
