#pragma once

#include <string>
#include <string_view>

namespace dunefold {

// Why a source cannot be used, told when it joins the list rather than by a job that
// fails on it (or worse, by LAME taking random bytes named ".wav" for raw samples and
// making a short MP3 of noise): "not found", "a folder", "cannot be read: REASON",
// "empty", or "its first bytes are not those of a KIND file". Empty when it can be
// used as far as its first bytes tell, and for a name of no known kind (the job says
// that one has no decoder). A tag at the start (ID3v2, which some programs put before
// any kind of file) is stepped over. Only the first bytes are read.
std::string SourceProblem(std::string_view path);

// The kind of file a name's extension promises, as the user knows it ("FLAC",
// "Monkey's Audio"); empty for a name of no known kind.
std::string_view SourceKindName(std::string_view name);

}  // namespace dunefold
