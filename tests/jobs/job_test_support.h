#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "common/text.h"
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

// The name a batch job makes the quoted output F\NAME.EXT under until it is whole:
// F\.NAME.dunefold-part.EXT, quoted.
inline std::string BatchPart(std::string_view quotedOutput) {
  std::string part(quotedOutput);
  part.insert(part.rfind('.'), ".dunefold-part");
  part.insert(part.find_last_of("\\/") + 1, ".");
  return part;
}

// The decoder's audio beside the quoted output F\NAME.mp3: F\.NAME.dunefold-pcm.wav.
inline std::string BatchAudio(std::string_view quotedOutput) {
  std::string audio(quotedOutput.substr(0, quotedOutput.rfind('.')));
  audio.insert(audio.find_last_of("\\/") + 1, ".");
  return audio + ".dunefold-pcm.wav\"";
}

// The lines after the tool that made the quoted part: it takes the output's name when it
// is there; else, or when that fails, no output of that name stays.
inline std::string BatchPartInPlace(std::string_view part, std::string_view output) {
  const std::string p(part);
  const std::string o(output);
  return "if not exist " + p + " del " + o + " 2>nul\r\nif exist " + p + " move /y " + p + " " + o +
         " >nul\r\nif exist " + p + " del " + p + " " + o + " 2>nul\r\n";
}

// The batch lines that make one output from the designed line that makes it: the line
// writing to the output's part, the line that removes the part when the tool failed, and
// the part put in place. A designed pipe `DECODER | LAME ... - "OUT"` becomes the decoder
// writing its audio beside the output, LAME reading that once the decoder succeeded, the
// same removal, and the audio removed.
inline std::string BatchConversion(std::string_view designed) {
  const auto open = designed.rfind('"', designed.size() - 2);
  const std::string output(designed.substr(open));
  const std::string part = BatchPart(output);
  const std::string removal = "if not %errorlevel%==0 del " + part + " 2>nul\r\n";
  const std::string toPart = std::string(designed.substr(0, open)) + part;
  const auto pipe = toPart.find(" | ");
  if (pipe == std::string::npos) return toPart + "\r\n" + removal + BatchPartInPlace(part, output);
  const std::string audio = BatchAudio(output);
  return toPart.substr(0, pipe) + " >" + audio + "\r\nif %errorlevel%==0 " +
         toPart.substr(pipe + 3) + " <" + audio + "\r\n" + removal + "del " + audio + " 2>nul\r\n" +
         BatchPartInPlace(part, output);
}

// The folder a batch job makes a gapless album in, beside its first output F\NAME:
// F\.dunefold-album- and the digest of the name in small letters.
inline std::string BatchAlbumStage(std::string_view firstOutput) {
  const std::size_t name = firstOutput.find_last_of("\\/") + 1;
  return std::string(firstOutput.substr(0, name)) + ".dunefold-album-" +
         HexDigest(AsciiLower(firstOutput.substr(name)));
}

// The batch lines of a gapless call (its text up to the --nogapout argument, which ends
// in a space) that makes the outputs (unquoted, at least one): a fresh album folder for
// LAME, the call, the folder removed when it failed, each track put in its place, and
// the folder removed.
inline std::string BatchAlbum(std::string_view call,
                              std::initializer_list<std::string_view> outputs) {
  const std::string stagePath = BatchAlbumStage(*outputs.begin());
  const std::string stage = "\"" + stagePath + "\"";
  std::string lines = "rd /s /q " + stage + " 2>nul\r\nmd " + stage + "\r\n" + std::string(call) +
                      "--nogapout " + stage + "\r\nif not %errorlevel%==0 rd /s /q " + stage +
                      " 2>nul\r\n";
  for (const auto output : outputs) {
    const std::string name(output.substr(output.find_last_of("\\/") + 1));
    lines +=
        BatchPartInPlace("\"" + stagePath + "\\" + name + "\"", "\"" + std::string(output) + "\"");
  }
  return lines + "rd /s /q " + stage + " 2>nul\r\n";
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
