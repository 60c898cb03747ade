#pragma once

#include <cstdint>
#include <istream>
#include <string>

namespace dunefold {

// Tells whether a file holds MPEG audio (an MP3, or MP2 and the like): after the ID3v2
// tags at its start and any zero bytes of padding, an MPEG audio frame header must
// stand, and the next frame must follow right where the first ends (or the file end,
// or a trailing tag). Audio that begins after other bytes is not taken, so that a WAV,
// FLAC or text file can never pass for MP3 by a chance sync pattern inside it.
// Returns an empty text for MPEG audio, else what is wrong, for the user.
std::string MpegAudioProblem(std::istream& in, std::uint64_t fileSize);

}  // namespace dunefold
