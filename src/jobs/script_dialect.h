#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/host.h"
#include "jobs/tool_paths.h"

namespace dunefold {

// The formats the builders know, found by the extension at the end of a name.
enum class SourceFormat {
  Direct,
  Ogg,
  Aac,
  MusePack,
  Flac,
  La,
  Lpac,
  Monkey,
  OptimFrog,
  Shorten,
  WavPack
};

// A source path and the output path made from it, both quoted.
using QuotedTrack = std::pair<std::string, std::string>;

// What one script language supplies to the builders: the header, quoting, line ends,
// the echo and pause lines, the decoder commands that differ, and the lines that let a
// job account for what it made. The builders never ask which dialect they write.
class ScriptDialect {
 public:
  virtual ~ScriptDialect() = default;

  virtual Dialect Kind() const = 0;
  PathStyle Style() const { return StyleOf(Kind()); }
  virtual std::string_view Eol() const = 0;
  virtual std::string_view ScriptFileName() const = 0;

  // A piece of data (path, folder, tag text) quoted so the shell passes it unchanged.
  virtual std::string Quote(std::string_view piece) const = 0;
  // Whether Quote can carry the piece to a tool whole; when not, the job must stop.
  virtual bool CarriesWhole(std::string_view piece) const = 0;

  // The lines that open every script (they switch into the program folder).
  virtual std::string Header(std::string_view programFolder) const = 0;
  // The line after the header of every job script; may be empty.
  virtual std::string Win2dosLine() const = 0;
  // A line that prints an empty line.
  virtual std::string EchoBlankLine() const = 0;
  // Pause at the end of a job, without a line end of its own.
  virtual std::string PauseTrailer() const = 0;

  // The decoder command that writes the source's audio to standard output.
  virtual std::string DecoderCommand(SourceFormat format, std::string_view quotedTool,
                                     std::string_view quotedSource) const;

  // The folder text that LAME's --nogapout gets: the output folder without its
  // trailing separator.
  virtual std::string NogapOutFolder(std::string_view outputFolder) const = 0;

  // Lines after the header and the win2dos line of a job; may be empty.
  virtual std::string JobPrologue() const = 0;
  // What a job that a front end follows (see job_progress.h) adds: lines after its
  // prologue; the lines that tell that file `file` (from 1, in list order) starts, and
  // how it ended once its lines ran (made when its quoted output is there; a file of no
  // known kind is never made); and its end. Nothing where the job's own functions tell
  // it (sh), and nothing in a job whose units run several at a time.
  virtual std::string FollowedPrologue() const { return {}; }
  virtual std::string FollowedJobEnd(bool pauseWanted) const { return JobEnd(pauseWanted); }
  virtual std::string FileProgressStart(std::size_t /*file*/) const { return {}; }
  virtual std::string FileProgressEnd(std::size_t /*file*/, std::string_view /*quotedOutput*/,
                                      bool /*readable*/) const {
    return {};
  }
  // The end of a job: what it tells at the end, then the pause trailer when wanted.
  virtual std::string JobEnd(bool pauseWanted) const = 0;

  // Opens the lines of one source that becomes one output; may be empty. The file is
  // made under the quoted working path when one is given, else under the dialect's
  // usual hidden name beside the output.
  virtual std::string FileStart(std::string_view quotedSource, std::string_view quotedOutput,
                                std::string_view quotedWorkingPath) const = 0;
  // Where a tool writes the output of the file opened last.
  virtual std::string Target(std::string_view quotedOutput) const = 0;
  // The line that makes the file: the command alone when the decoder is empty, or the
  // decoder piped into it.
  virtual std::string ConversionLine(std::string_view decoder, std::string_view command) const = 0;
  // The lines that make the output: ConversionLine, and whatever the dialect needs so
  // that a tool that fails (the decoder too) leaves no output under its name.
  virtual std::string ConversionLines(std::string_view decoder, std::string_view command,
                                      std::string_view /*quotedOutput*/) const {
    return ConversionLine(decoder, command);
  }
  // The line for a source of a kind the job cannot read; may be empty.
  virtual std::string UnreadableLine() const = 0;
  // A tag line (with its line end) for the output of the source.
  virtual std::string TagLine(std::string_view quotedSource, std::string tagLine) const = 0;
  // The tag line as TagLine gives it, run only for an output that was made.
  virtual std::string TagLineFor(std::string_view quotedSource, std::string_view /*quotedOutput*/,
                                 std::string tagLine) const {
    return TagLine(quotedSource, std::move(tagLine));
  }

  // The decode job's command that turns a source into the WAV target with the format's
  // own decoder; empty when LAME's decoder is the one to use.
  virtual std::string DecodeCommand(SourceFormat format, std::string_view quotedTool,
                                    std::string_view quotedSource,
                                    std::string_view target) const = 0;

  // Opens the lines of one gapless call, which makes all the album's outputs at once.
  virtual std::string AlbumStart(const std::vector<QuotedTrack>& tracks) const = 0;
  // The --nogapout argument of a gapless call, from the quoted output folder (empty
  // when the outputs go beside their sources); may be empty.
  virtual std::string NogapOutArgument(std::string_view quotedFolder) const = 0;
  // The gapless call itself, from the call text without its line end.
  virtual std::string AlbumCallLine(std::string_view call) const = 0;
  // The gapless call's lines: AlbumCallLine, and what takes back the album's outputs
  // when the call fails, where the dialect needs it.
  virtual std::string AlbumCallLines(std::string_view call,
                                     const std::vector<QuotedTrack>& /*tracks*/) const {
    return AlbumCallLine(call);
  }
  // Whether an album's tag lines follow its call (so that they run only when that call
  // made the files) rather than all of them after the last call.
  virtual bool TagsFollowTheirAlbum() const = 0;

  // A job whose units (a source, or a gapless album) run several at a time. Each
  // unit's tools write to a log of its own beside the job script; the terminal shows a
  // line as each unit starts and ends, then the summary in list order.
  // The opening lines (they also note the script's own path, which names the logs).
  virtual std::string ParallelHeader(std::string_view programFolder) const = 0;
  // Lines after the header and the win2dos line.
  virtual std::string ParallelPrologue() const = 0;
  // Opens and closes the lines of unit `index` (from 1), shown as `label`, which makes
  // the quoted outputs, the files numbered from `firstFile` (from 1, in list order) on;
  // the job runs from the program folder.
  virtual std::string UnitStart(std::size_t index, std::size_t firstFile, std::string_view label,
                                const std::vector<std::string>& quotedOutputs,
                                std::string_view programFolder) const = 0;
  virtual std::string UnitEnd() const = 0;
  // Runs the units with that many workers, tells how they went, pauses when wanted.
  virtual std::string ParallelEnd(std::size_t units, std::size_t workers,
                                  bool pauseWanted) const = 0;
};

// The first line of a batch script in UTF-8: the console reads the rest as UTF-8
// (win2dos leaves such a script alone).
inline constexpr std::string_view kBatchUtf8Start = "@chcp 65001 >nul\r\n";

const ScriptDialect& DialectFor(Dialect dialect);

// The names a batch job makes its files under, beside their outputs, until every tool of
// a file succeeded: cmd has no trap that could take a broken file back when the job is
// stopped, its console closed or a tool killed, so the output's own name only ever holds
// a finished file. Each is made from the output's path alone, so that the program can
// find what a job cut short left (see RemoveJobParts); the marker word keeps them apart
// from any name a user gives a file, and the extension stays last for the tools that go
// by it.
// The file a tool writes for OUTPUT (FOLDER\NAME.EXT): FOLDER\.NAME.dunefold-part.EXT.
std::string BatchPartPath(std::string_view outputPath);
// The decoder's audio that LAME reads for OUTPUT: FOLDER\.NAME.dunefold-pcm.wav, no
// longer than the part.
std::string BatchDecodedAudio(std::string_view outputPath);
// The folder where LAME makes a gapless album whose first output is OUTPUT:
// FOLDER\.dunefold-album-DIGEST, the digest of the output's name in small letters (the
// names of one folder differ so on Windows).
std::string BatchAlbumStage(std::string_view firstOutputPath);

// Double quote, path, double quote, one space (single quotes in sh).
std::string QuoteToolPath(std::string_view path, const ScriptDialect& dialect);

}  // namespace dunefold
