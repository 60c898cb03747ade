#pragma once

#include "jobs/job_request.h"

namespace dunefold {

inline constexpr std::string_view kUnitsNeedSh =
    "The units of a job are sh command lines: they take no batch job";

// The units of a job (a source, or a gapless album) as sh command lines, one a line,
// for an engine that spreads them over processors or machines (GNU parallel, a batch
// system's array of jobs). Each line is the whole job of its unit, as the job script
// runs it: the same shell functions, the output made under a temporary name and
// renamed once complete, then its tag line; it exits 0 when the unit's files were
// made. A line makes the folders its outputs go to and changes into no folder of this
// machine (every path in it is absolute), so it runs on any machine that shares the
// files, as often as wanted and in any order. With skipUpToDate a unit whose outputs
// all exist, are not empty and are not older than their sources exits at once.
JobResult BuildUnitLines(JobKind kind, const JobRequest& request, bool skipUpToDate);

}  // namespace dunefold
