#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/host.h"
#include "jobs/job_request.h"
#include "jobs/tool_paths.h"

namespace dunefold {

// Whether a tool's path text leads to a program where the job will look for it, and
// what to show beside it: "found" (with the program's path for a bare name), "not
// found", "not found on PATH" (a bare name), or "no path given". A job script starts
// in the program folder, so a relative path is taken from there, and a batch job finds
// a bare name there before PATH (with the extensions of PATHEXT when it has none), as
// the command interpreter does; a sh job looks for a bare name on PATH only.
struct ToolLookup {
  bool found = false;
  std::string text;
  bool operator==(const ToolLookup&) const = default;
};
ToolLookup LookUpTool(std::string_view pathText, Dialect dialect, std::string_view programFolder);

// How a window looks a tool up: LookUpTool, or a stand-in where no real tools are.
using ToolLookupFunction = std::function<ToolLookup(std::string_view pathText, Dialect dialect,
                                                    std::string_view programFolder)>;

// The tools a job would start, in tool order: LAME, the decoders of its sources' kinds
// (an encode), the tag tool when it tags.
std::vector<Tool> ToolsNeeded(JobKind kind, const JobRequest& request);

// What to tell before a job that needs a tool that is not there, naming each one and
// why ("The job needs tools that cannot be found: faad (not found on PATH)"); empty
// when every tool it needs is found. Each tool is looked up with `lookUp`.
std::string MissingToolsMessage(JobKind kind, const JobRequest& request,
                                const ToolLookupFunction& lookUp = LookUpTool);

}  // namespace dunefold
