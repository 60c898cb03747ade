#include "jobs/script_dialect.h"

#include <algorithm>
#include <initializer_list>

#include "common/text.h"
#include "jobs/script_texts.h"

namespace dunefold {

namespace {

// A batch path taken apart: its folder with the trailing separator, the name without
// its extension, and the extension with its dot (empty when the name has none).
struct BatchPathParts {
  std::string_view folder, stem, extension;
};

BatchPathParts PartsOf(std::string_view path) {
  const auto separator = path.find_last_of("\\/");
  const std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
  std::string_view name = path.substr(nameStart);
  const auto dot = name.rfind('.');
  const std::size_t stemSize = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
  return {path.substr(0, nameStart), name.substr(0, stemSize), name.substr(stemSize)};
}

// The path a quoted batch piece carries (Quote doubled each %).
std::string Unquoted(std::string_view quoted) {
  if (quoted.size() >= 2) quoted = quoted.substr(1, quoted.size() - 2);
  std::string path;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    path += quoted[i];
    if (quoted[i] == '%' && i + 1 < quoted.size() && quoted[i + 1] == '%') ++i;
  }
  return path;
}

// The run copy of a batch job frees its outputs for other jobs (see JobFiles).
constexpr std::string_view kBatchRelease =
    "if defined progress del \"jobs\\%~nx0.outputs\" 2>nul\r\n";

class BatchDialect final : public ScriptDialect {
 public:
  Dialect Kind() const override { return Dialect::Batch; }
  std::string_view Eol() const override { return "\r\n"; }
  std::string_view ScriptFileName() const override { return "go.bat"; }

  // cmd expands %VAR% even between double quotes, so a % in data is doubled.
  std::string Quote(std::string_view piece) const override {
    std::string out = "\"";
    for (char c : piece) {
      if (c == '%') out += '%';
      out += c;
    }
    out += '"';
    return out;
  }

  // cmd has no escape for a double quote inside quotes: it would end them and let cmd
  // read the rest as commands. A line break ends the command. A trailing backslash
  // makes the tool's C runtime read the closing quote as text, so the next argument
  // joins this one.
  bool CarriesWhole(std::string_view piece) const override {
    return piece.find_first_of("\"\r\n") == std::string_view::npos &&
           (piece.empty() || piece.back() != '\\');
  }

  std::string Header(std::string_view programFolder) const override {
    std::string out = "@echo off\r\n";
    out += programFolder.substr(0, 2);  // the drive, as in D:
    out += "\r\ncd ";
    out += Quote(programFolder);
    out += "\r\n";
    return out;
  }

  std::string Win2dosLine() const override { return "win2dos go.bat\r\n"; }
  std::string EchoBlankLine() const override { return "echo.\r\n"; }
  std::string PauseTrailer() const override { return "echo.\r\npause"; }

  std::string NogapOutFolder(std::string_view outputFolder) const override {
    return std::string(outputFolder.substr(0, outputFolder.empty() ? 0 : outputFolder.size() - 1));
  }

  // The batch job keeps its plain lines: a tool writes straight to its output.
  std::string JobPrologue() const override { return {}; }
  // Followed, its run copy (jobs\go-HEX.bat, which the front end started) tells each
  // file's start and end.
  std::string FollowedPrologue() const override {
    return "set \"progress=\"\r\nif exist \"jobs\\%~nx0\" set "
           "\"progress=jobs\\%~nx0.progress\"\r\n";
  }
  std::string FileProgressStart(std::size_t file) const override {
    return "if defined progress >>\"%progress%\" echo start " + std::to_string(file) + " 0\r\n";
  }
  std::string FileProgressEnd(std::size_t file, std::string_view quotedOutput,
                              bool readable) const override {
    const std::string tell = ">>\"%progress%\" echo end " + std::to_string(file);
    if (!readable) return "if defined progress " + tell + " failed\r\n";
    const std::string output(quotedOutput);
    return "if defined progress if exist " + output + " " + tell +
           " done\r\nif defined progress if not exist " + output + " " + tell + " failed\r\n";
  }
  std::string JobEnd(bool pauseWanted) const override {
    return pauseWanted ? PauseTrailer() : std::string();
  }
  // The pause holds none of the job's outputs.
  std::string FollowedJobEnd(bool pauseWanted) const override {
    return pauseWanted ? std::string(kBatchRelease) + PauseTrailer() : std::string();
  }
  std::string FileStart(std::string_view, std::string_view, std::string_view) const override {
    return {};
  }
  std::string Target(std::string_view quotedOutput) const override {
    return Quote(BatchPartPath(Unquoted(quotedOutput)));
  }
  // The lines that give a made part its output's name, or take away the output when
  // there is none to give it.
  static std::string PartInPlace(const std::string& part, const std::string& output) {
    return "if not exist " + part + " del " + output + " 2>nul\r\nif exist " + part + " move /y " +
           part + " " + output + " >nul\r\nif exist " + part + " del " + part + " " + output +
           " 2>nul\r\n";
  }
  std::string ConversionLine(std::string_view decoder, std::string_view command) const override {
    std::string line;
    if (!decoder.empty()) line.append(decoder).append(" | ");
    line.append(command).append(Eol());
    return line;
  }
  // The tool writes the file under its part name (see BatchPartPath), which takes the
  // output's own name only once the tool succeeded and made it; otherwise the part goes,
  // and so does an older output of that name, so that an output there is always this
  // job's (the progress lines, the tag line and a unit's check go by that). A stopped
  // job's part is left for the program to remove. Whether a file was moved is told by
  // the part still being there: not every cmd (Wine's) tells a failed move by its status.
  // cmd keeps the status of a pipe's last command only, so the decoder writes the audio
  // to a file beside the output, which LAME reads once the decoder has succeeded. Each
  // status is read on the line after its tool, from %errorlevel%, which holds a negative
  // status too (a tool that crashed); some cmd builds (Wine's) run the right side of &&
  // and || whatever the status.
  std::string ConversionLines(std::string_view decoder, std::string_view command,
                              std::string_view quotedOutput) const override {
    const std::string output(quotedOutput);
    const std::string part = Target(quotedOutput);
    std::string lines;
    std::string audio;
    if (decoder.empty()) {
      lines = std::string(command) + "\r\n";
    } else {
      audio = Quote(BatchDecodedAudio(Unquoted(quotedOutput)));
      lines = std::string(decoder) + " >" + audio + "\r\n";
      lines += "if %errorlevel%==0 " + std::string(command) + " <" + audio + "\r\n";
    }
    lines += "if not %errorlevel%==0 del " + part + " 2>nul\r\n";
    if (!audio.empty()) lines += "del " + audio + " 2>nul\r\n";
    return lines + PartInPlace(part, output);
  }
  std::string UnreadableLine() const override { return {}; }
  std::string TagLine(std::string_view, std::string tagLine) const override { return tagLine; }
  std::string TagLineFor(std::string_view, std::string_view quotedOutput,
                         std::string tagLine) const override {
    return "if exist " + std::string(quotedOutput) + " " + tagLine;
  }
  std::string DecodeCommand(SourceFormat, std::string_view, std::string_view,
                            std::string_view) const override {
    return {};
  }
  std::string AlbumStart(const std::vector<QuotedTrack>&) const override { return {}; }
  // The album's call makes its tracks in a folder of its own (see BatchAlbumStage),
  // which AlbumCallLines names, rather than in the output folder.
  std::string NogapOutArgument(std::string_view) const override { return {}; }
  std::string AlbumCallLine(std::string_view call) const override {
    return std::string(call) + std::string(Eol());
  }
  // LAME makes the album's tracks in a fresh folder beside the first output; each track
  // takes its name from there as a made file does from its part, and a failed call
  // leaves none of the album's outputs (the folder goes at once, so no track counts as
  // made). A stopped job's folder is left for the program to remove.
  std::string AlbumCallLines(std::string_view call,
                             const std::vector<QuotedTrack>& tracks) const override {
    if (tracks.empty()) return AlbumCallLine(call);
    const std::string stagePath = BatchAlbumStage(Unquoted(tracks.front().second));
    const std::string stage = Quote(stagePath);
    std::string lines = "rd /s /q " + stage + " 2>nul\r\nmd " + stage + "\r\n";
    lines += std::string(call) + "--nogapout " + stage + "\r\n";
    lines += "if not %errorlevel%==0 rd /s /q " + stage + " 2>nul\r\n";
    for (const auto& track : tracks) {
      const std::string output = Unquoted(track.second);
      const std::string staged =
          Quote(stagePath + "\\" + output.substr(PartsOf(output).folder.size()));
      lines += PartInPlace(staged, track.second);
    }
    return lines + "rd /s /q " + stage + " 2>nul\r\n";
  }
  bool TagsFollowTheirAlbum() const override { return false; }

  // Workers are this same script started again with `:worker W` (so the job stays one
  // file): the line after the cd sends them to the worker part before win2dos runs.
  std::string ParallelHeader(std::string_view programFolder) const override {
    return Header(programFolder) + "if \"%~1\"==\":worker\" goto worker\r\n";
  }
  std::string ParallelPrologue() const override { return "goto main\r\n"; }
  // Called with an argument a unit only speaks of itself: its line on the terminal, its
  // name, or whether its files are there. The names are written out in each line rather
  // than kept in a variable, since some cmd builds expand a % that a variable's value
  // brings in.
  std::string UnitStart(std::size_t index, std::size_t firstFile, std::string_view label,
                        const std::vector<std::string>& quotedOutputs,
                        std::string_view programFolder) const override {
    const std::string n = std::to_string(index);
    const std::string name = Quote(label);
    std::string start = ":unit" + n + "\r\n";
    // Its files: how many, and their start and end for a front end.
    start +=
        "if \"%1\"==\"files\" set /a unit_files=" + std::to_string(quotedOutputs.size()) + "\r\n";
    for (std::size_t file = firstFile; file < firstFile + quotedOutputs.size(); ++file) {
      const std::string f = std::to_string(file);
      start += "if \"%1\"==\"start\" >>\"%progress%\" echo start " + f + " " + n + "\r\n";
      start += "if \"%1\"==\"end\" >>\"%progress%\" echo end " + f + " %2\r\n";
    }
    start += "if \"%1\"==\"say\" echo %n% %~2 " + name + "\r\n";
    start += "if \"%1\"==\"name\" echo " + name + "\r\n";
    // The log's path: the program folder written out, the job's own name (no % in it)
    // from the variable, all between one pair of quotes.
    std::string log = Quote(programFolder);
    log.pop_back();
    log += "\\%job%." + n + ".log\"";
    start += "if \"%1\"==\"failed\" echo %n% FAILED  " + name + "  see " + log + "\r\n";
    for (const auto& output : quotedOutputs)
      start += "if \"%1\"==\"check\" if not exist " + output + " set missing=1\r\n";
    return start + "if not \"%1\"==\"\" goto :eof\r\n";
  }
  std::string UnitEnd() const override { return "goto :eof\r\n"; }
  std::string ParallelEnd(std::size_t units, std::size_t workers, bool pauseWanted) const override;
};

// A text with @NAME@ fields filled in, in one pass (so a value is never read as a field).
std::string Filled(std::string_view text,
                   std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&](const auto& f) { return text.starts_with(f.first); });
    if (field == fields.end()) {
      out += text.front();
      text.remove_prefix(1);
    } else {
      out += field->second;
      text.remove_prefix(field->first.size());
    }
  }
  return out;
}

// The end of a batch job whose units run several at a time: parallel_end.cmd.
std::string BatchDialect::ParallelEnd(std::size_t units, std::size_t workers,
                                      bool pauseWanted) const {
  const std::string u = std::to_string(units);
  const std::string w = std::to_string(workers);
  const std::string width = std::to_string(u.size());
  const std::string pause =
      pauseWanted ? std::string(kBatchRelease) + PauseTrailer() + "\r\n" : std::string();
  std::string end =
      Filled(kBatchParallelEnd,
             {{"@UNITS@", u}, {"@WORKERS@", w}, {"@WIDTH@", width}, {"@PAUSE@\r\n", pause}});
  // The job's text ends without a line end; writing it adds one.
  if (end.ends_with("\r\n")) end.resize(end.size() - 2);
  return end;
}

class ShDialect final : public ScriptDialect {
 public:
  Dialect Kind() const override { return Dialect::Sh; }
  std::string_view Eol() const override { return "\n"; }
  std::string_view ScriptFileName() const override { return "go.sh"; }

  std::string Quote(std::string_view piece) const override {
    std::string out = "'";
    for (char c : piece) {
      if (c == '\'')
        out += "'\\''";
      else
        out += c;
    }
    out += '\'';
    return out;
  }

  // Single quotes carry every byte but the quote itself, which Quote writes apart.
  bool CarriesWhole(std::string_view) const override { return true; }

  std::string Header(std::string_view programFolder) const override {
    return "#!/bin/sh\ncd " + Quote(programFolder) + "\n";
  }

  std::string Win2dosLine() const override { return {}; }
  std::string EchoBlankLine() const override { return "echo\n"; }
  std::string PauseTrailer() const override {
    return "echo\nprintf 'Press Enter to continue . . . '; read -r _";
  }

  std::string DecoderCommand(SourceFormat format, std::string_view quotedTool,
                             std::string_view quotedSource) const override {
    // Today's oggdec and wvunpack write to standard output only when asked with -o -.
    switch (format) {
      case SourceFormat::Ogg:
        return std::string(quotedTool) + "-o - " + std::string(quotedSource);
      case SourceFormat::WavPack:
        return std::string(quotedTool) + std::string(quotedSource) + " -o -";
      default:
        return ScriptDialect::DecoderCommand(format, quotedTool, quotedSource);
    }
  }

  std::string NogapOutFolder(std::string_view outputFolder) const override {
    if (outputFolder.size() <= 1) return std::string(outputFolder);
    return std::string(outputFolder.substr(0, outputFolder.size() - 1));
  }

  std::string JobPrologue() const override { return std::string(kShJobFunctions); }

  // The summary comes before the pause, and the status after it, so that a terminal
  // left open shows the summary and the caller still learns the outcome.
  // A program that starts the job and wants its result names the file in
  // DUNEFOLD_RESULT; run by hand, the job writes none. Only the job's own result file is
  // written, whatever else a DUNEFOLD_RESULT inherited from elsewhere names.
  std::string JobEnd(bool pauseWanted) const override {
    std::string end =
        "summary\ncase $DUNEFOLD_RESULT in \"$0.result\") tell_result \"$0.result\" ;; esac\n";
    // The pause holds none of the job's outputs.
    if (pauseWanted) end += "release\n" + PauseTrailer() + "\n";
    return end + "exit \"$status\"";
  }

  std::string FileStart(std::string_view quotedSource, std::string_view quotedOutput,
                        std::string_view quotedWorkingPath) const override {
    std::string line = "begin " + std::string(quotedSource) + " " + std::string(quotedOutput);
    if (!quotedWorkingPath.empty()) line += " " + std::string(quotedWorkingPath);
    return line + "\n";
  }
  std::string Target(std::string_view) const override { return "\"$part\""; }

  // sh keeps only the status of a pipe's last command: the decoder's status comes out
  // through fd 3 while LAME's output goes to the script's own (fd 4).
  std::string ConversionLine(std::string_view decoder, std::string_view command) const override {
    if (decoder.empty()) return std::string(command) + "; made $?\n";
    return "rc=$( { { " + std::string(decoder) + "; echo $? >&3; } | " + std::string(command) +
           " >&4; } 3>&1 ); made $? \"$rc\"\n";
  }
  std::string UnreadableLine() const override { return "unreadable\n"; }
  std::string TagLine(std::string_view quotedSource, std::string tagLine) const override {
    return "tagged " + std::string(quotedSource) + " " + tagLine;
  }

  // Debian's LAME reads more than MPEG audio through libsndfile, not always as the
  // format's own decoder does (Ogg Vorbis came out louder and clipped), so only MPEG
  // audio and what no decoder is known for go to LAME.
  std::string DecodeCommand(SourceFormat format, std::string_view quotedTool,
                            std::string_view quotedSource, std::string_view target) const override {
    switch (format) {
      case SourceFormat::Direct:
        return {};
      case SourceFormat::Aac:
        // On standard output faad leaves the WAV header's lengths at zero.
        return std::string(quotedTool) + "-o " + std::string(target) + " " +
               std::string(quotedSource);
      default:
        return DecoderCommand(format, quotedTool, quotedSource) + " > " + std::string(target);
    }
  }

  std::string AlbumStart(const std::vector<QuotedTrack>& tracks) const override {
    std::string line = "album";
    for (const auto& [source, output] : tracks) line += " " + source + " " + output;
    return line + "\n";
  }
  std::string NogapOutArgument(std::string_view) const override { return "--nogapout \"$stage\""; }
  std::string AlbumCallLine(std::string_view call) const override {
    if (!call.empty() && call.back() == ' ') call.remove_suffix(1);
    return "album_ready && " + std::string(call) + "; album_made $?\n";
  }
  bool TagsFollowTheirAlbum() const override { return true; }

  // The script's path is taken before the cd, while a relative one still leads to it.
  // Its logs and result are named after it; a go.sh run by hand keeps them in the jobs
  // folder under a name of their own, where they are swept like every ended job's.
  std::string ParallelHeader(std::string_view programFolder) const override {
    return "#!/bin/sh\ncase $0 in /*) job=$0 ;; *) job=$PWD/$0 ;; esac\ncd " +
           Quote(programFolder) +
           "\ncase ${job##*/} in go-*) ;; *) mkdir -p jobs 2>/dev/null && job=$PWD/jobs/go-$$.sh "
           ";; "
           "esac\n";
  }
  std::string ParallelPrologue() const override {
    return std::string(kShJobFunctions) + std::string(kShParallelFunctions);
  }
  // A unit's first file is numbered apart only when it is not the unit's own number (an
  // album after another).
  std::string UnitStart(std::size_t index, std::size_t firstFile, std::string_view label,
                        const std::vector<std::string>&, std::string_view) const override {
    const std::string n = std::to_string(index);
    std::string start;
    if (firstFile != index) start = "first_" + n + "=" + std::to_string(firstFile) + "\n";
    return start + "label_" + n + "=" + Quote(label) + "\nunit_" + n + "() {\n";
  }
  std::string UnitEnd() const override { return "}\n"; }
  std::string ParallelEnd(std::size_t units, std::size_t workers, bool pauseWanted) const override {
    const std::string total = std::to_string(units);
    std::string end = "units=" + total + " line_format='[%" + std::to_string(total.size()) + "d/" +
                      total + "]'\nrun_units " + std::to_string(workers) + "\n";
    // The pause holds none of the job's outputs.
    if (pauseWanted) end += "release\n" + PauseTrailer() + "\n";
    return end + "exit \"$status\"";
  }
};

}  // namespace

std::string ScriptDialect::DecoderCommand(SourceFormat format, std::string_view quotedTool,
                                          std::string_view quotedSource) const {
  std::string out(quotedTool);
  const std::string src(quotedSource);
  switch (format) {
    case SourceFormat::Ogg:
      return out + "-o " + src;
    case SourceFormat::Aac:
      return out + "-w " + src;
    case SourceFormat::MusePack:
      return out + src + " -";
    case SourceFormat::Flac:
      return out + "-dcs " + src;
    case SourceFormat::La:
      return out + "-console " + src;
    case SourceFormat::Lpac:
      return out + "-x " + src + " -";
    case SourceFormat::Monkey:
      return out + src + " - -d";
    case SourceFormat::OptimFrog:
      return out + "d " + src + " -";
    case SourceFormat::Shorten:
      return out + "-x " + src + " -";
    case SourceFormat::WavPack:
      return out + src + " -";
    case SourceFormat::Direct:
      break;
  }
  return {};
}

std::string BatchPartPath(std::string_view outputPath) {
  const BatchPathParts parts = PartsOf(outputPath);
  return std::string(parts.folder) + "." + std::string(parts.stem) + ".dunefold-part" +
         std::string(parts.extension);
}

std::string BatchDecodedAudio(std::string_view outputPath) {
  const BatchPathParts parts = PartsOf(outputPath);
  return std::string(parts.folder) + "." + std::string(parts.stem) + ".dunefold-pcm.wav";
}

std::string BatchAlbumStage(std::string_view firstOutputPath) {
  const std::string_view folder = PartsOf(firstOutputPath).folder;
  return std::string(folder) + ".dunefold-album-" +
         HexDigest(AsciiLower(firstOutputPath.substr(folder.size())));
}

const ScriptDialect& DialectFor(Dialect dialect) {
  static const BatchDialect batch;
  static const ShDialect sh;
  if (dialect == Dialect::Batch) return batch;
  return sh;
}

std::string QuoteToolPath(std::string_view path, const ScriptDialect& dialect) {
  return dialect.Quote(path) + " ";
}

}  // namespace dunefold
