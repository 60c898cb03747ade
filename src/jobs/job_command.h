#pragma once

#include <functional>
#include <string>

#include "common/process.h"
#include "common/result.h"
#include "jobs/job_request.h"

namespace dunefold {

enum class JobKind { Encode, Decode };

// The path of the job script in the program folder (go.bat or go.sh).
std::string JobScriptPath(const std::string& programFolder, Dialect dialect);

// The bytes of the script file: the text and one line end. On Windows the text is in the
// system's ANSI code page already, as every text of the core is there.
std::string JobScriptBytes(const std::string& scriptText, Dialect dialect);

// Writes the job script into the program folder (whole or not at all) and starts it.
// The failure text names the path.
Status RunJobScript(const std::string& programFolder, const std::string& scriptText,
                    Dialect dialect, Launcher& launcher);

// How a job command ended.
struct JobOutcome {
  enum class Kind { Delivered, Stopped, Failed };
  Kind kind = Kind::Delivered;
  std::string message;  // the stop message or the failure text
};

// The steps both commands share, in their order: the empty-list test, the output
// folder normalised (and created, when createFolder), the tag settings cleaned (Encode
// with tagging), the builder, then the script handed to `deliver` (which writes and
// starts it, or prints it). The request is updated in place so the caller can show the
// normalised folder and the cleaned tag settings.
JobOutcome RunJobCommand(JobKind kind, JobRequest& request, bool createFolder,
                         const std::function<Status(const std::string& script)>& deliver);

}  // namespace dunefold
