/*
 * Gathers what a job script builder needs from one JobRequest: the tool paths quoted once for the
 * job's dialect, the switch line and tag options carried into script words, and a dash line. Its
 * methods hand out the pieces of a script, such as the header, the unit and file progress lines
 * and the closing lines. Each choice is between the plain one-after-another form and the parallel
 * form, and between a followed job and an unfollowed one. The Refuse methods and ReplacesSource
 * give a stop result for a text the dialect cannot carry or for an output that would replace its
 * source, and none otherwise. FormatOf maps a file name's last three characters to its source
 * format and tool.
 */
#include "jobs/job_script_context.h"

#include <algorithm>

#include "common/files.h"
#include "common/text.h"
#include "jobs/job_plan.h"
#include "jobs/output_tree.h"

namespace dunefold {

namespace {

// Echoing this line draws a separator in the job's console; the constructor adds the dialect's
// line end.
constexpr std::string_view kDashLineText =
    "echo -------------------------------------------------------------------------------";

struct FormatTails {
  // An entry with fewer than three tails leaves the rest empty, and FormatOf skips empty ones.
  std::array<std::string_view, 3> tails;  // in lower case
  KnownFormat known;
};

// Tested in this order; the first match wins.
constexpr std::array<FormatTails, 11> kFormats = {{
    {{"wav", "mp3", "mp2"}, {SourceFormat::Direct, Tool::Lame}},
    {{"ogg"}, {SourceFormat::Ogg, Tool::Oggdec}},
    {{"aac", "mp4"}, {SourceFormat::Aac, Tool::Faad}},
    {{"mpc", "mp+"}, {SourceFormat::MusePack, Tool::Mppdec}},
    {{"lac"}, {SourceFormat::Flac, Tool::Flac}},
    {{".la"}, {SourceFormat::La, Tool::La}},
    {{"pac"}, {SourceFormat::Lpac, Tool::Lpac}},
    {{"ape"}, {SourceFormat::Monkey, Tool::Mac}},
    {{"ofr"}, {SourceFormat::OptimFrog, Tool::Optimfrog}},
    {{"shn"}, {SourceFormat::Shorten, Tool::Shorten}},
    {{".wv"}, {SourceFormat::WavPack, Tool::Wvunpack}},
}};

// The tail in lower case; only ASCII letters change, so no byte of a multi-byte
// character can turn into a letter of an extension.
std::string LowerTail(std::string_view name) { return AsciiLower(LastChars(name, 3)); }

}  // namespace

// Only the last three characters count, in lower case: "Song.MP3" gives "mp3" and so Direct with
// LAME; a two-letter extension is matched with its dot, so "a.wv" gives ".wv", WavPack; "x.flac"
// matches "lac". A name with no match gives none.
std::optional<KnownFormat> FormatOf(std::string_view name) {
  const std::string tail = LowerTail(name);
  for (const auto& f : kFormats) {
    for (const auto t : f.tails) {
      if (!t.empty() && t == tail) return f.known;
    }
  }
  return std::nullopt;
}

// Like FormatOf, this compares only the last three characters in lower case, so "A.WAV" counts as
// a WAV name.
bool IsWavName(std::string_view name) { return LowerTail(name) == "wav"; }

// Each tool path is quoted once here and reused by every line that calls it. A switch line with an
// unmatched quote leaves its stop message for RefuseSwitches rather than failing here.
JobContext::JobContext(const JobRequest& r) : request(r), dialect(DialectFor(r.dialect)) {
  for (std::size_t i = 0; i < kToolCount; ++i)
    quotedTools_[i] = QuoteToolPath(r.tools[static_cast<Tool>(i)], dialect);
  switches_ = CarryWords(r.switchLine, dialect, "The switch line", kUnmatchedQuote);
  // Tag options are built only for a tagging job, and the other tag options are checked only when
  // they are wanted, so their stop message stays empty otherwise.
  if (r.tagging) {
    if (r.tags.otherOptionsWanted)
      otherTagOptionsStop_ = CarryOtherTagOptions(r.tags, dialect).stopMessage;
    tagOptions_ = BuildTagOptions(r.tags, dialect);
  }
  dashLine_ = std::string(kDashLineText) + std::string(dialect.Eol());
}

std::string JobContext::OutputFolderOf(const SourceEntry& entry) const {
  return OutputFolderFor(request, entry);
}

// The extension is given with its dot, as ".mp3", and is appended to the source's base name in its
// output folder.
std::string JobContext::OutputPathOf(const SourceEntry& entry, std::string_view extension) const {
  return OutputFolderOf(entry) + SplitPath(entry.text, SplitMode::BaseName, dialect.Style()) +
         std::string(extension);
}

std::string JobContext::QuotedWorkingPath(const std::string& outputPath) const {
  // Only a sh job has a working path. A batch job gets an empty string, and so does an output for
  // which ShortWorkingPath gives nothing, rather than a quoted empty one.
  if (request.dialect != Dialect::Sh) return {};
  const std::string working = ShortWorkingPath(outputPath);
  return working.empty() ? working : dialect.Quote(working);
}

std::string JobContext::TagLineFor(const SourceEntry& entry) const {
  const std::string source = dialect.Quote(entry.SourcePath());
  const std::string output = dialect.Quote(OutputPathOf(entry, ".mp3"));
  std::string line =
      BuildTagLine(request.tags, Quoted(Tool::Tag), tagOptions_, source, output, dialect);
  // An empty tag line means there is no tag step; it is returned as it is so the dialect does not
  // wrap an empty line.
  if (line.empty()) return line;
  return dialect.TagLineFor(source, output, std::move(line));
}

std::string JobContext::Begin() const {
  // A parallel job has its own header and prologue; a plain job adds the followed prologue only
  // when a front end follows it.
  if (Parallel())
    return dialect.ParallelHeader(request.programFolder) + dialect.Win2dosLine() +
           dialect.ParallelPrologue();
  return dialect.Header(request.programFolder) + dialect.Win2dosLine() + dialect.JobPrologue() +
         (request.followed ? dialect.FollowedPrologue() : std::string());
}

std::string JobContext::End(std::string text, std::size_t units) const {
  if (!Parallel()) {
    text += request.followed ? dialect.FollowedJobEnd(request.pauseWanted)
                             : dialect.JobEnd(request.pauseWanted);
    return text;
  }
  // The workers are the requested job count, cut to the number of units and never below one: jobs
  // 8 with 3 units give 3 workers, and 0 units give 1.
  const std::size_t workers = std::max<std::size_t>(1, std::min<std::size_t>(request.jobs, units));
  text += dialect.ParallelEnd(units, workers, request.pauseWanted);
  return text;
}

std::string JobContext::UnitStart(std::size_t index, std::size_t firstFile, std::string_view label,
                                  const std::vector<std::string>& quotedOutputs) const {
  // Unit lines are written only into a parallel job; a plain job gets none.
  return Parallel()
             ? dialect.UnitStart(index, firstFile, label, quotedOutputs, request.programFolder)
             : std::string();
}

std::string JobContext::UnitEnd() const { return Parallel() ? dialect.UnitEnd() : std::string(); }

std::string JobContext::FileProgressStart(std::size_t file) const {
  // Per-file start and end lines go only into a plain job that a front end follows; a parallel or
  // unfollowed job gets none.
  return Parallel() || !request.followed ? std::string() : dialect.FileProgressStart(file);
}

std::string JobContext::FileProgressEnd(std::size_t file, std::string_view quotedOutput,
                                        bool readable) const {
  return Parallel() || !request.followed ? std::string()
                                         : dialect.FileProgressEnd(file, quotedOutput, readable);
}

std::optional<JobResult> JobContext::Refuse(std::string_view what, std::string_view text,
                                            bool showText) const {
  // There is no stop when the dialect carries the whole text. Otherwise the message names the
  // text, as "The album field cannot hold a double quote…", and adds the text itself after a colon
  // when showText is set.
  if (dialect.CarriesWhole(text)) return std::nullopt;
  std::string message = std::string(what) + std::string(kCannotCarryInBatch);
  if (showText) message += ": " + std::string(text);
  return JobResult::Stop(message);
}

std::optional<JobResult> JobContext::RefuseTool(Tool tool) const {
  return Refuse("The path of the " + std::string(ToolName(tool)) + " tool", request.tools[tool],
                true);
}

std::optional<JobResult> JobContext::RefuseSwitches() const {
  if (switches_.stopMessage.empty()) return std::nullopt;
  return JobResult::Stop(switches_.stopMessage);
}

std::optional<JobResult> JobContext::RefuseTagTexts() const {
  const auto& tags = request.tags;
  // There is nothing to check without tagging or with no tag method. The checks run in a fixed
  // order: the tag tool's path, the other tag options, the file name scheme (custom method only),
  // then album, artist, year, genre and comment. The first text that fails gives the stop.
  if (!request.tagging || tags.method == TagMethod::None) return std::nullopt;
  if (auto stop = RefuseTool(Tool::Tag)) return stop;
  if (!otherTagOptionsStop_.empty()) return JobResult::Stop(otherTagOptionsStop_);
  if (tags.method == TagMethod::Custom) {
    if (auto stop = Refuse("The file name scheme", tags.scheme)) return stop;
  }
  const std::pair<std::string_view, const std::string*> fields[] = {
      {"The album field", &tags.album},
      {"The artist field", &tags.artist},
      {"The year field", &tags.year},
      {"The genre field", &tags.genre},
      {"The comment field", &tags.comment}};
  for (const auto& [what, text] : fields) {
    if (auto stop = Refuse(what, *text)) return stop;
  }
  return std::nullopt;
}

std::optional<JobResult> JobContext::RefusePaths(const SourceEntry& entry,
                                                 std::string_view outputPath) const {
  // The source path is checked before the output path, and each refusal shows the path it refused.
  if (auto stop = Refuse("The source path", entry.SourcePath(), true)) return stop;
  return Refuse("The output path", outputPath, true);
}

std::optional<JobResult> JobContext::ReplacesSource(const SourceEntry& entry,
                                                    std::string_view outputPath) const {
  const std::string source = entry.SourcePath();
  // Some LAME builds, and case-insensitive file systems, let an output destroy its
  // source.
  if (SamePath(outputPath, source, dialect.Style()))
    return JobResult::Stop(std::string(kOutputReplacesSource) + source);
  return std::nullopt;
}

std::size_t JobContext::ExpectedSize() const {
  // A rough size for the script: 256, plus 200 and the switch line's length for each entry. For
  // example, 10 entries with a 40-character switch line give 256 + 10 × 240 = 2656.
  return 256 + request.entries.size() * (200 + request.switchLine.size());
}

}  // namespace dunefold
