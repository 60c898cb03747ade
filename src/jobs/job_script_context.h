#pragma once

// What the encode and decode builders share: the format of a source, and the pieces of
// a job that are worked out once.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/job_request.h"
#include "jobs/script_dialect.h"
#include "jobs/switch_words.h"

namespace dunefold {

struct KnownFormat {
  SourceFormat format;
  Tool tool;
};

// The format of a source by the last three characters of its name, in any letter case;
// nullopt for a name that ends in no known extension.
std::optional<KnownFormat> FormatOf(std::string_view name);

// Whether a name ends in "wav", in any letter case.
bool IsWavName(std::string_view name);

class JobContext {
 public:
  explicit JobContext(const JobRequest& request);

  const JobRequest& request;
  const ScriptDialect& dialect;

  const std::string& Quoted(Tool tool) const {
    return quotedTools_[static_cast<std::size_t>(tool)];
  }
  const std::string& DashLine() const { return dashLine_; }
  // The switch line as the script carries it (see RefuseSwitches).
  const std::string& Switches() const { return switches_.text; }

  std::string OutputFolderOf(const SourceEntry& entry) const;
  std::string OutputPathOf(const SourceEntry& entry, std::string_view extension) const;
  // The quoted path a sh job makes the output under when its usual hidden name would be
  // too long for this system; empty when the usual name serves (always in batch).
  std::string QuotedWorkingPath(const std::string& outputPath) const;
  // The tag line of the entry's MP3 as the dialect runs it; empty when the tag method
  // gives none.
  std::string TagLineFor(const SourceEntry& entry) const;

  std::string Begin() const;
  // The end of the job; `units` is how many units the text holds.
  std::string End(std::string text, std::size_t units) const;

  // Whether the units run several at a time.
  bool Parallel() const { return request.jobs > 1; }
  // The lines around one unit (a source, or a gapless album) of a parallel job, which
  // the terminal names by its label; empty when the units run one after another.
  std::string UnitStart(std::size_t index, std::size_t firstFile, std::string_view label,
                        const std::vector<std::string>& quotedOutputs) const;
  std::string UnitEnd() const;
  // The lines that tell a front end of a file's start and end (see ScriptDialect); empty
  // for a job that no front end follows, and when the units run several at a time, whose
  // own lines tell it.
  std::string FileProgressStart(std::size_t file) const;
  std::string FileProgressEnd(std::size_t file, std::string_view quotedOutput, bool readable) const;

  // A stop when the dialect cannot carry the text whole; `what` names it for the user,
  // and with showText the text follows the message.
  std::optional<JobResult> Refuse(std::string_view what, std::string_view text,
                                  bool showText = false) const;
  std::optional<JobResult> RefuseTool(Tool tool) const;
  // A stop when the switch line cannot be split into words or carried.
  std::optional<JobResult> RefuseSwitches() const;
  // The tag texts a tag line carries, when tagging.
  std::optional<JobResult> RefuseTagTexts() const;
  // The source path and the output path of an entry.
  std::optional<JobResult> RefusePaths(const SourceEntry& entry, std::string_view outputPath) const;
  // A stop when the output would be written over the entry's own source.
  std::optional<JobResult> ReplacesSource(const SourceEntry& entry,
                                          std::string_view outputPath) const;

  // A generous guess of the script size, so that long lists append without regrowing.
  std::size_t ExpectedSize() const;

 private:
  std::array<std::string, kToolCount> quotedTools_;
  CarriedWords switches_;
  std::string otherTagOptionsStop_;
  std::string tagOptions_;
  std::string dashLine_;
};

}  // namespace dunefold
