#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/host.h"
#include "jobs/tag_settings.h"
#include "jobs/tool_paths.h"
#include "sources/source_list.h"

namespace dunefold {

// The output folder text that means "next to each source".
inline constexpr std::string_view kOutputFolderPlaceholder = "<< same as input folder >>";

// Messages the job commands show; the spelling is the one users know.
inline constexpr std::string_view kNothingToDo = "Nothing to do!";
inline constexpr std::string_view kAlbumSeparatorsOnlyInNogap =
    "Album seperators only allowed in NOGAP mode";
inline constexpr std::string_view kNogapOnlyWav = "'No Gap' only works with WAV files";
inline constexpr std::string_view kCantCopyTagsFromWav = "You can't copy tags from wav files!";
inline constexpr std::string_view kOutputReplacesSource =
    "The output file would replace its source: ";
// LAME's own limit on the files of one --nogap call.
inline constexpr std::size_t kMaxGaplessTracks = 200;
inline constexpr std::string_view kGaplessAlbumTooLong =
    "A gapless album can hold at most 200 tracks: ";
inline constexpr std::string_view kGaplessAlbumSpansFolders =
    "A gapless album from a folder tree must lie in one folder; put an album separator "
    "before ";
// Follows the name of the text, as in "The album field".
inline constexpr std::string_view kCannotCarryInBatch =
    " cannot hold a double quote, a line break or a trailing backslash in a batch job";

// A batch job in UTF-8 on a system whose command interpreter reads none; the name follows.
inline constexpr std::string_view kNameNotCarried =
    "This system's command interpreter reads job scripts in its console's code page only, "
    "which cannot hold this name: ";

enum class JobKind { Encode, Decode };

// Everything a job builder reads, gathered once when the command runs. The builder
// works on this copy, so later edits in the window cannot change the job.
struct JobRequest {
  std::vector<SourceEntry> entries;
  std::string switchLine;
  std::string outputFolder;  // normalised
  ToolPaths tools;
  bool gapless = false;
  bool tagging = false;
  TagSettings tags;  // cleaned; read only when tagging
  std::string programFolder;
  bool pauseWanted = false;
  Dialect dialect = Dialect::Batch;
  // How many units (a source, or a gapless album) run at once; 1 keeps the plain
  // one-after-another script.
  unsigned jobs = 1;
  // A front end follows the job file by file: a batch job run one unit at a time then
  // tells it each file's start and end and frees its outputs before its closing pause
  // (a sh job, and one of units run several at a time, always can).
  bool followed = false;
};

// The most units a job runs at once.
inline constexpr unsigned kMaxJobCount = 256;

// The units a job runs at once unless told: every processor for a sh job; one for a
// batch job, whose plain lines users know.
unsigned DefaultJobCount(Dialect dialect);

// The script text, or a stop message; never both.
struct JobResult {
  std::string script;
  std::string stopMessage;

  static JobResult Stop(std::string_view message) { return {{}, std::string(message)}; }
  bool IsStop() const { return !stopMessage.empty(); }
};

// Cleans the text and gives it a trailing separator unless it is the placeholder.
std::string NormaliseOutputFolder(std::string_view text, PathStyle style);

JobResult BuildEncodeScript(const JobRequest& request);
JobResult BuildDecodeScript(const JobRequest& request);

}  // namespace dunefold
