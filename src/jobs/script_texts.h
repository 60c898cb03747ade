#pragma once

#include <string_view>

namespace dunefold {

// The longer programs of the job scripts, kept as files beside this one and built in
// (see cmake/embed_text.cmake).
// The functions every sh job starts with (job_functions.sh).
extern const std::string_view kShJobFunctions;
// The functions of a sh job whose units run several at a time (parallel_functions.sh).
extern const std::string_view kShParallelFunctions;
// The end of a batch job whose units run several at a time, with CR LF line ends and
// @NAME@ fields to fill in (parallel_end.cmd).
extern const std::string_view kBatchParallelEnd;

}  // namespace dunefold
