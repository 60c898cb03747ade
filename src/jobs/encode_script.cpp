/*
 * Builds the encode job script in one of two shapes, chosen by the request's gapless flag, and
 * reports how many units a job has and what each is called. The normal shape makes one unit per
 * source, piping the source through a decoder when LAME cannot read it directly. The gapless shape
 * splits WAV tracks into albums at separators and makes one --nogap LAME call per album. Both
 * return a stop result at the first refusal, leaving the text built so far unused. JobUnitLabels
 * and JobUnitFiles reuse the same album split, so their counts match the units the script numbers.
 */
#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

#include "common/files.h"
#include "common/text.h"
#include "jobs/job_request.h"
#include "jobs/job_result.h"
#include "jobs/job_script_context.h"
#include "jobs/script_dialect.h"

namespace dunefold {

namespace {

constexpr std::string_view kNewAlbumText = "echo Encoding new album";

// The switch and tag-text refusals come before any text is written. Every non-separator entry
// counts as a unit, so unit numbers and file numbers coincide.
JobResult BuildNormal(const JobContext& ctx) {
  const auto& req = ctx.request;
  const auto& dialect = ctx.dialect;
  if (auto stop = ctx.RefuseSwitches()) return *stop;
  if (auto stop = ctx.RefuseTagTexts()) return *stop;
  std::string text = ctx.Begin();
  text.reserve(ctx.ExpectedSize());
  std::size_t units = 0;
  for (const auto& entry : req.entries) {
    if (entry.IsAlbumSeparator()) return JobResult::Stop(kAlbumSeparatorsOnlyInNogap);
    const std::string outputPath = ctx.OutputPathOf(entry, ".mp3");
    if (auto stop = ctx.RefusePaths(entry, outputPath)) return *stop;
    const std::string source = dialect.Quote(entry.SourcePath());
    const std::string output = dialect.Quote(outputPath);
    const auto format = FormatOf(entry.text);
    // A source of no known kind makes no output, so its unit fails as it should.
    ++units;
    text += ctx.UnitStart(units, units, entry.text, {output});
    text += dialect.FileStart(source, output, ctx.QuotedWorkingPath(outputPath));
    text += ctx.FileProgressStart(units);
    // Only a source of known format is checked against its source path and tools. A Direct source
    // is named on LAME's command line; any other is decoded by its own tool and piped in through
    // "-".
    if (format) {
      if (auto stop = ctx.ReplacesSource(entry, outputPath)) return *stop;
      if (auto stop = ctx.RefuseTool(Tool::Lame)) return *stop;
      const std::string target = dialect.Target(output);
      std::string command = ctx.Quoted(Tool::Lame) + ctx.Switches();
      std::string decoder;
      if (format->format == SourceFormat::Direct) {
        command += " " + source + " " + target;
      } else {
        if (auto stop = ctx.RefuseTool(format->tool)) return *stop;
        decoder = dialect.DecoderCommand(format->format, ctx.Quoted(format->tool), source);
        command += " - " + target;
      }
      text += dialect.ConversionLines(decoder, command, output);
    } else {
      text += dialect.UnreadableLine();
    }
    // The tag line follows each file even when its source was unreadable.
    if (req.tagging) {
      text += dialect.EchoBlankLine();
      text += ctx.TagLineFor(entry);
    }
    // The last argument says whether an output is expected; it is false for a source of no known
    // kind.
    text += ctx.FileProgressEnd(units, output, format.has_value());
    text += ctx.DashLine();
    text += ctx.UnitEnd();
  }
  return {ctx.End(std::move(text), units), {}};
}

using Album = std::vector<const SourceEntry*>;

// The albums of a gapless job in list order, or a stop message. A trailing separator
// starts no further album.
std::vector<Album> AlbumsOf(const JobRequest& req, std::string& stopMessage) {
  std::size_t count = req.entries.size();
  // Example: a, separator, b, c, separator gives a count of 4 and the albums {a} and {b, c}. A
  // leading separator, or two separators in a row, leaves an empty album.
  if (count > 0 && req.entries.back().IsAlbumSeparator()) --count;
  // Starts with one album so that tracks before the first separator have somewhere to go; an empty
  // list yields one empty album.
  std::vector<Album> albums(1);
  for (std::size_t i = 0; i < count; ++i) {
    const auto& entry = req.entries[i];
    if (entry.IsAlbumSeparator()) {
      albums.emplace_back();
      continue;
    }
    // Every track must have a WAV name; the first that does not stops the split.
    if (!IsWavName(entry.text)) {
      stopMessage = kNogapOnlyWav;
      return {};
    }
    albums.back().push_back(&entry);
    // Checked after each push, so an album of exactly kMaxGaplessTracks passes and one more stops
    // it, naming the album's first source.
    if (albums.back().size() > kMaxGaplessTracks) {
      stopMessage = std::string(kGaplessAlbumTooLong) + albums.back().front()->SourcePath();
      return {};
    }
  }
  return albums;
}

// How the terminal names an album while it runs: its first track, and how many follow.
std::string AlbumLabel(const Album& album) {
  // AlbumsOf can produce empty albums, so this case is reachable.
  if (album.empty()) return "(empty album)";
  std::string label = album.front()->text;
  // Three tracks starting with x.wav read "x.wav and 2 more".
  if (album.size() > 1) label += " and " + std::to_string(album.size() - 1) + " more";
  return label;
}

// LAME puts every track of a gapless call into one folder: an album from a folder's
// tree goes to its own place in the output tree, and so cannot span two folders. None
// for an album that takes the output folder as it is.
std::optional<JobResult> TreeAlbumCallEnd(const JobContext& ctx, const Album& album) {
  const auto& req = ctx.request;
  // There is no override when the output folder is the placeholder or the first track comes from
  // no tree; the caller then uses the common call end.
  if (album.empty() || req.outputFolder == kOutputFolderPlaceholder ||
      album.front()->treeFolder.empty())
    return std::nullopt;
  // Every track is compared with the first track's tree folder, and the first one that differs is
  // named in the stop.
  for (const SourceEntry* entry : album) {
    if (entry->treeFolder != album.front()->treeFolder)
      return JobResult::Stop(std::string(kGaplessAlbumSpansFolders) + entry->SourcePath());
  }
  // The result's script field carries the quoted output argument, which the caller appends to the
  // LAME call.
  const std::string folder = ctx.dialect.NogapOutFolder(ctx.OutputFolderOf(*album.front()));
  if (auto stop = ctx.Refuse("The output folder", folder, true)) return stop;
  return JobResult{ctx.dialect.NogapOutArgument(ctx.dialect.Quote(folder)), {}};
}

// The album split and its stops come first, then the copy-tags refusal, the switches, the tag
// texts and LAME, all before any text is written.
JobResult BuildGapless(const JobContext& ctx) {
  const auto& req = ctx.request;
  const auto& dialect = ctx.dialect;
  std::string stopMessage;
  const std::vector<Album> albums = AlbumsOf(req, stopMessage);
  if (!stopMessage.empty()) return JobResult::Stop(stopMessage);
  // After AlbumsOf every track is a WAV, so tagging by copy stops the job if there is any track at
  // all; a list of only separators passes.
  if (req.tagging && req.tags.method == TagMethod::Copy) {
    for (const auto& entry : req.entries) {
      if (!entry.IsAlbumSeparator()) return JobResult::Stop(kCantCopyTagsFromWav);
    }
  }
  if (auto stop = ctx.RefuseSwitches()) return *stop;
  if (auto stop = ctx.RefuseTagTexts()) return *stop;
  if (auto stop = ctx.RefuseTool(Tool::Lame)) return *stop;

  const std::string callStart = ctx.Quoted(Tool::Lame) + ctx.Switches() + " --nogap ";
  std::string quotedFolder;
  // With the placeholder, quotedFolder stays empty and NogapOutArgument is given an empty string.
  if (req.outputFolder != kOutputFolderPlaceholder) {
    const std::string folder = dialect.NogapOutFolder(req.outputFolder);
    if (auto stop = ctx.Refuse("The output folder", folder, true)) return *stop;
    quotedFolder = dialect.Quote(folder);
  }
  const std::string callEnd = dialect.NogapOutArgument(quotedFolder);

  std::string text = ctx.Begin();
  text.reserve(ctx.ExpectedSize());
  const auto tagLinesOf = [&](const Album& album) {
    std::string lines;
    for (const SourceEntry* entry : album) lines += ctx.TagLineFor(*entry);
    return lines;
  };
  // firstFile numbers the files across albums: albums of 2 and 3 tracks give files 1 to 2 and 3 to
  // 5, so units 1 and 2 start at files 1 and 3.
  std::size_t firstFile = 1;
  // Run several at a time, an album's tags must follow its own call.
  const bool tagsFollowAlbum = req.tagging && (dialect.TagsFollowTheirAlbum() || ctx.Parallel());
  for (std::size_t a = 0; a < albums.size(); ++a) {
    std::vector<QuotedTrack> tracks;
    std::vector<std::string> outputs;
    std::string call = callStart;
    for (const SourceEntry* entry : albums[a]) {
      const std::string outputPath = ctx.OutputPathOf(*entry, ".mp3");
      if (auto stop = ctx.RefusePaths(*entry, outputPath)) return *stop;
      tracks.emplace_back(dialect.Quote(entry->SourcePath()), dialect.Quote(outputPath));
      outputs.push_back(tracks.back().second);
      call += tracks.back().first + " ";
    }
    if (auto treeEnd = TreeAlbumCallEnd(ctx, albums[a])) {
      if (treeEnd->IsStop()) return *treeEnd;
      call += treeEnd->script;
    } else {
      call += callEnd;
    }
    text += ctx.UnitStart(a + 1, firstFile, AlbumLabel(albums[a]), outputs);
    // The new-album banner goes between albums, never before the first.
    if (a > 0) {
      text += ctx.DashLine();
      text += std::string(kNewAlbumText) + std::string(dialect.Eol());
      text += ctx.DashLine();
    }
    // Progress starts for every track before the single call and ends for every track after it,
    // each marked as expecting an output.
    for (std::size_t t = 0; t < tracks.size(); ++t) text += ctx.FileProgressStart(firstFile + t);
    text += dialect.AlbumStart(tracks);
    text += dialect.AlbumCallLines(call, tracks);
    for (std::size_t t = 0; t < tracks.size(); ++t)
      text += ctx.FileProgressEnd(firstFile + t, tracks[t].second, true);
    // When tags do not follow their albums, they all come after the last album instead, in album
    // order.
    if (tagsFollowAlbum) text += dialect.EchoBlankLine() + tagLinesOf(albums[a]);
    text += ctx.UnitEnd();
    firstFile += albums[a].size();
  }
  if (req.tagging && !tagsFollowAlbum) {
    text += dialect.EchoBlankLine();
    for (const auto& album : albums) text += tagLinesOf(album);
  }
  return {ctx.End(std::move(text), albums.size()), {}};
}

}  // namespace

std::string NormaliseOutputFolder(std::string_view text, PathStyle style) {
  std::string cleaned = CleanText(text);
  // An empty box would otherwise become the root folder.
  if (cleaned.empty()) return std::string(kOutputFolderPlaceholder);
  // The placeholder passes through unchanged, with no separator added.
  if (cleaned == kOutputFolderPlaceholder) return cleaned;
  return EnsureTrailingSeparator(cleaned, style);
}

unsigned DefaultJobCount(Dialect dialect) {
  if (dialect == Dialect::Batch) return 1;
  // hardware_concurrency may return 0 when the count is unknown; max keeps at least one job.
  return std::max(1u, std::thread::hardware_concurrency());
}

std::vector<std::string> JobUnitLabels(JobKind kind, const JobRequest& request) {
  std::vector<std::string> labels;
  if (kind == JobKind::Encode && request.gapless) {
    std::string stopMessage;
    // The stop message is ignored here: a failed split returns no albums, so the list comes back
    // empty.
    for (const Album& album : AlbumsOf(request, stopMessage)) labels.push_back(AlbumLabel(album));
    return labels;
  }
  for (const auto& entry : request.entries)
    if (!entry.IsAlbumSeparator()) labels.push_back(entry.text);
  return labels;
}

std::vector<std::size_t> JobUnitFiles(JobKind kind, const JobRequest& request) {
  std::vector<std::size_t> files;
  if (kind == JobKind::Encode && request.gapless) {
    std::string stopMessage;
    for (const Album& album : AlbumsOf(request, stopMessage)) files.push_back(album.size());
    return files;
  }
  // Outside gapless encoding, each non-separator entry is one unit of one file, as both script
  // builders number them.
  for (const auto& entry : request.entries)
    if (!entry.IsAlbumSeparator()) files.push_back(1);
  return files;
}

JobResult BuildEncodeScript(const JobRequest& request) {
  const JobContext ctx(request);
  // Both builders share one JobContext made from the request.
  return request.gapless ? BuildGapless(ctx) : BuildNormal(ctx);
}

}  // namespace dunefold
