#include <array>
#include <optional>

#include "common/files.h"
#include "common/text.h"
#include "jobs/job_request.h"
#include "jobs/script_dialect.h"

namespace dunefold {

namespace {

constexpr std::string_view kDashLineText =
    "echo -------------------------------------------------------------------------------";
constexpr std::string_view kNewAlbumText = "echo Encoding new album";

struct FormatTails {
  std::array<std::string_view, 6> tails;
  SourceFormat format;
  Tool tool;
};

// Tested in this order, exactly and with letter case; the first match wins.
constexpr std::array<FormatTails, 11> kFormats = {{
    {{"wav", "WAV", "mp3", "MP3", "mp2", "MP2"}, SourceFormat::Direct, Tool::Lame},
    {{"ogg", "OGG"}, SourceFormat::Ogg, Tool::Oggdec},
    {{"aac", "AAC", "mp4", "MP4"}, SourceFormat::Aac, Tool::Faad},
    {{"mpc", "MPC", "mp+", "MP+"}, SourceFormat::MusePack, Tool::Mppdec},
    {{"lac", "LAC"}, SourceFormat::Flac, Tool::Flac},
    {{".la", ".LA"}, SourceFormat::La, Tool::La},
    {{"pac", "PAC"}, SourceFormat::Lpac, Tool::Lpac},
    {{"ape", "APE"}, SourceFormat::Monkey, Tool::Mac},
    {{"ofr", "OFR"}, SourceFormat::OptimFrog, Tool::Optimfrog},
    {{"shn", "SHN"}, SourceFormat::Shorten, Tool::Shorten},
    {{".wv", ".WV"}, SourceFormat::WavPack, Tool::Wvunpack},
}};

const FormatTails* FormatOfTail(std::string_view tail) {
  for (const auto& f : kFormats) {
    for (const auto t : f.tails) {
      if (!t.empty() && t == tail) return &f;
    }
  }
  return nullptr;
}

bool IsWavTail(std::string_view tail) { return tail == "wav" || tail == "WAV"; }

// Everything a builder needs per job, worked out once.
struct Context {
  const JobRequest& request;
  const ScriptDialect& dialect;
  std::array<std::string, kToolCount> quotedTools;
  std::string tagOptions;
  std::string dashLine;

  explicit Context(const JobRequest& r) : request(r), dialect(DialectFor(r.dialect)) {
    for (std::size_t i = 0; i < kToolCount; ++i)
      quotedTools[i] = QuoteToolPath(r.tools[static_cast<Tool>(i)], dialect);
    if (r.tagging) tagOptions = BuildTagOptions(r.tags, dialect);
    dashLine = std::string(kDashLineText) + std::string(dialect.Eol());
  }

  const std::string& Quoted(Tool tool) const { return quotedTools[static_cast<std::size_t>(tool)]; }

  std::string OutputFolderOf(const SourceEntry& entry) const {
    return request.outputFolder == kOutputFolderPlaceholder ? entry.folder : request.outputFolder;
  }

  std::string OutputPathOf(const SourceEntry& entry, std::string_view extension) const {
    return OutputFolderOf(entry) + SplitPath(entry.text, SplitMode::BaseName, dialect.Style()) +
           std::string(extension);
  }

  std::string TagLineFor(const SourceEntry& entry) const {
    return BuildTagLine(request.tags, Quoted(Tool::Tag), tagOptions,
                        dialect.Quote(entry.SourcePath()),
                        dialect.Quote(OutputPathOf(entry, ".mp3")), dialect);
  }

  std::string Begin() const {
    return dialect.Header(request.programFolder) + dialect.Win2dosLine();
  }

  std::string End(std::string text) const {
    if (request.pauseWanted) text += dialect.PauseTrailer();
    return text;
  }
};

// Some LAME builds, and case-insensitive file systems, let an output destroy its source.
std::optional<JobResult> ReplacesSource(const Context& ctx, const SourceEntry& entry,
                                        std::string_view outputPath) {
  const std::string source = entry.SourcePath();
  if (SamePath(outputPath, source, ctx.dialect.Style()))
    return JobResult::Stop(std::string(kOutputReplacesSource) + source);
  return std::nullopt;
}

// A generous guess of the script size, so that long lists append without regrowing.
std::size_t ExpectedSize(const JobRequest& request) {
  return 256 + request.entries.size() * (200 + request.switchLine.size());
}

JobResult BuildNormal(const Context& ctx) {
  const auto& req = ctx.request;
  std::string text = ctx.Begin();
  text.reserve(ExpectedSize(req));
  for (const auto& entry : req.entries) {
    if (entry.IsAlbumSeparator()) return JobResult::Stop(kAlbumSeparatorsOnlyInNogap);
    const auto tail = LastChars(entry.text, 3);
    if (const FormatTails* format = FormatOfTail(tail)) {
      const std::string outputPath = ctx.OutputPathOf(entry, ".mp3");
      if (auto stop = ReplacesSource(ctx, entry, outputPath)) return *stop;
      const std::string source = ctx.dialect.Quote(entry.SourcePath());
      const std::string output = ctx.dialect.Quote(outputPath);
      const std::string& lame = ctx.Quoted(Tool::Lame);
      if (format->format == SourceFormat::Direct) {
        text.append(lame).append(req.switchLine).append(" ").append(source).append(" ");
      } else {
        text += ctx.dialect.DecoderPipe(format->format, ctx.Quoted(format->tool), source);
        text.append(lame).append(req.switchLine).append(" - ");
      }
      text += output;
      text += ctx.dialect.Eol();
    }
    if (req.tagging) {
      text += ctx.dialect.EchoBlankLine();
      text += ctx.TagLineFor(entry);
    }
    text += ctx.dashLine;
  }
  return {ctx.End(std::move(text)), {}};
}

JobResult BuildGapless(const Context& ctx) {
  const auto& req = ctx.request;
  const auto& dialect = ctx.dialect;
  std::string text = ctx.Begin();
  const std::string callStart = ctx.Quoted(Tool::Lame) + req.switchLine + " --nogap ";
  std::string callEnd;
  if (req.outputFolder != kOutputFolderPlaceholder)
    callEnd = "--nogapout " + dialect.Quote(dialect.NogapOutFolder(req.outputFolder));
  callEnd += dialect.Eol();

  // A trailing separator starts no further call.
  std::size_t count = req.entries.size();
  if (count > 0 && req.entries.back().IsAlbumSeparator()) --count;

  text += callStart;
  for (std::size_t i = 0; i < count; ++i) {
    const auto& entry = req.entries[i];
    if (entry.IsAlbumSeparator()) {
      text += callEnd;
      text += ctx.dashLine;
      text += std::string(kNewAlbumText) + std::string(dialect.Eol());
      text += ctx.dashLine;
      text += callStart;
      continue;
    }
    if (!IsWavTail(LastChars(entry.text, 3))) return JobResult::Stop(kNogapOnlyWav);
    text += dialect.Quote(entry.SourcePath()) + " ";
  }
  text += callEnd;

  if (req.tagging) {
    text += dialect.EchoBlankLine();
    for (const auto& entry : req.entries) {
      if (entry.IsAlbumSeparator()) continue;
      if (req.tags.method == TagMethod::Copy) return JobResult::Stop(kCantCopyTagsFromWav);
      text += ctx.TagLineFor(entry);
    }
  }
  return {ctx.End(std::move(text)), {}};
}

}  // namespace

std::string NormaliseOutputFolder(std::string_view text, PathStyle style) {
  std::string cleaned = CleanText(text);
  if (cleaned == kOutputFolderPlaceholder) return cleaned;
  return EnsureTrailingSeparator(cleaned, style);
}

void CreateOutputFolder(const std::string& folder) { CreateFolders(folder); }

JobResult BuildEncodeScript(const JobRequest& request) {
  const Context ctx(request);
  return request.gapless ? BuildGapless(ctx) : BuildNormal(ctx);
}

JobResult BuildDecodeScript(const JobRequest& request) {
  const Context ctx(request);
  const std::string lame = ctx.dialect.Quote(request.tools[Tool::Lame]);
  std::string text = ctx.Begin();
  text.reserve(ExpectedSize(request));
  for (const auto& entry : request.entries) {
    if (entry.IsAlbumSeparator()) return JobResult::Stop(kAlbumSeparatorsOnlyInNogap);
    const std::string outputPath = ctx.OutputPathOf(entry, ".wav");
    if (auto stop = ReplacesSource(ctx, entry, outputPath)) return *stop;
    text += lame + " --decode " + ctx.dialect.Quote(entry.SourcePath()) + " " +
            ctx.dialect.Quote(outputPath) + std::string(ctx.dialect.Eol());
    text += ctx.dialect.EchoBlankLine();
  }
  return {ctx.End(std::move(text)), {}};
}

}  // namespace dunefold
