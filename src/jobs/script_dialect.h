#pragma once

#include <string>
#include <string_view>

#include "common/host.h"
#include "jobs/tool_paths.h"

namespace dunefold {

// The formats the encode builder knows, found by the last three characters of a name.
enum class SourceFormat { Direct, Ogg, Aac, MusePack, Flac, La, Lpac, Monkey, OptimFrog, Shorten, WavPack };

// What one script language supplies to the builders: the header, quoting, line ends,
// the echo and pause lines and the decoder commands that differ. The builders never
// ask which dialect they write.
class ScriptDialect {
 public:
  virtual ~ScriptDialect() = default;

  virtual Dialect Kind() const = 0;
  PathStyle Style() const { return StyleOf(Kind()); }
  virtual std::string_view Eol() const = 0;
  virtual std::string_view ScriptFileName() const = 0;

  // A piece of data (path, folder, tag text) quoted so the shell passes it unchanged.
  virtual std::string Quote(std::string_view piece) const = 0;

  // The lines that open every script (they switch into the program folder).
  virtual std::string Header(std::string_view programFolder) const = 0;
  // The line after the header of every job script; may be empty.
  virtual std::string Win2dosLine() const = 0;
  // A line that prints an empty line.
  virtual std::string EchoBlankLine() const = 0;
  // Pause at the end of a job, without a line end of its own.
  virtual std::string PauseTrailer() const = 0;

  // The decoder part of a pipe, up to and including " | ".
  virtual std::string DecoderPipe(SourceFormat format, std::string_view quotedTool,
                                  std::string_view quotedSource) const;

  // The folder text that LAME's --nogapout gets: the output folder without its
  // trailing separator.
  virtual std::string NogapOutFolder(std::string_view outputFolder) const = 0;
};

const ScriptDialect& DialectFor(Dialect dialect);

// Double quote, path, double quote, one space (single quotes in sh).
std::string QuoteToolPath(std::string_view path, const ScriptDialect& dialect);

// The header of a script for the program folder (used by jobs and the tag help).
std::string ScriptHeader(std::string_view programFolder, Dialect dialect);

}  // namespace dunefold
