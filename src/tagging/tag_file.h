#pragma once

#include <string>

#include "common/result.h"
#include "tagging/copied_tags.h"
#include "tagging/tag_fields.h"

namespace dunefold {

// The tags of any audio file that TagLib reads (FLAC, Ogg, APE, MP4, MPEG, WAV ...):
// the fields, and what else the source carries into an MP3 (album artist, totals, disc,
// composer, compilation, ReplayGain, MusicBrainz ids, the front cover embedded in it).
// A track "3/12" gives 3 and the total 12, a date "1999-05-01" the year 1999 and that
// date; several values of one field are joined with "; ". Fails when the file cannot be
// read, its format is unknown, or its cover is damaged or too big.
Result<AudioFileTags> ReadAudioFileTags(const std::string& path);

// Checks that the path names a readable, writable MP3 file; the text says why not.
Status CheckMp3File(const std::string& path);

// Replaces every tag of the MP3 file with an ID3v2.3 tag of the fields and the extra
// tags, and an ID3v1.1 tag as well when the fields fit one. Empty fields are left out.
// The tagged file is put together in memory and written into a copy in the same folder,
// which is checked and renamed over the file, so that the file is either the old one,
// byte for byte, or the complete new one; a full disk is reported as "the disk is full:
// cannot write PATH".
Status WriteMp3Tags(const std::string& path, const TagFields& fields, const ExtraTags& extra = {});

// The ID3v1 genre number of a genre name, letter case aside and with the older
// spellings ("AlternRock", "Psychadelic") understood; nullopt when the list lacks it.
std::optional<int> Id3v1GenreNumber(const std::string& name);

}  // namespace dunefold
