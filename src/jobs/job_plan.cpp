#include "jobs/job_plan.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

#include "common/files.h"
#include "common/text.h"
#include "jobs/job_script_context.h"
#include "jobs/output_tree.h"
#include "jobs/script_dialect.h"

namespace dunefold {

namespace fs = std::filesystem;

namespace {

// The ANSI functions of Windows take no longer path (in characters, whatever the code
// page).
constexpr std::size_t kMaxPath = NativePathStyle() == PathStyle::Windows ? 259 : 4095;
constexpr std::size_t kMaxName = 255;

}  // namespace

std::string FileIdentityKey(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(NativePath(path), ec);
  if (ec) p = NativePath(path);
  fs::path resolved = fs::weakly_canonical(p, ec);
  if (ec) resolved = p.lexically_normal();
  std::string key = NativeText(resolved);
  // Windows names match without letter case.
  if constexpr (NativePathStyle() == PathStyle::Windows) key = AsciiLower(key);
  return key;
}

std::string FileIdentityKeys::Of(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::absolute(NativePath(path), ec);
  if (ec) return FileIdentityKey(path);
  const fs::path name = p.filename();
  // A name that steps, or a link that leads elsewhere, is resolved whole.
  if (name.empty() || name == "." || name == ".." || fs::is_symlink(fs::symlink_status(p, ec)))
    return FileIdentityKey(path);
  const std::string parent = NativeText(p.parent_path());
  auto folder = folders_.find(parent);
  if (folder == folders_.end()) folder = folders_.emplace(parent, FileIdentityKey(parent)).first;
  std::string key = NativeText(NativePath(folder->second) / name);
  // Windows names match without letter case.
  if constexpr (NativePathStyle() == PathStyle::Windows) key = AsciiLower(key);
  return key;
}

namespace {

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Counted as the system counts: bytes on POSIX, UTF-16 units on Windows, where a name
// beyond the ANSI code page takes more bytes in the program's UTF-8 than characters.
bool TooLong(const std::string& path) {
  const fs::path p = NativePath(path);
  if (p.native().size() > kMaxPath) return true;
  return std::any_of(p.begin(), p.end(),
                     [](const fs::path& part) { return part.native().size() > kMaxName; });
}

// Whether names in the folder find their files whatever their letter case (FAT on a USB
// stick, macOS): a probe file made in it, or in the nearest folder above it that exists
// while it does not, is looked for in capitals. No probe that can be made: taken as not.
bool CaseBlindAt(const std::string& folder) {
  std::error_code ec;
  fs::path at = fs::absolute(NativePath(folder), ec);
  if (ec) return false;
  while (!fs::is_directory(at, ec) && at.has_relative_path()) at = at.parent_path();
  int error = 0;
  const fs::path probe = CreateTempFileIn(at, ".dunefold-case-probe-", error);
  if (probe.empty()) return false;
  std::string capitals = NativeText(probe.filename());
  std::transform(capitals.begin(), capitals.end(), capitals.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  const bool blind = fs::exists(at / NativePath(capitals), ec);
  fs::remove(probe, ec);
  return blind;
}

// LAME's gapless mode takes no path of this length or more ("Supplied filename too
// long"), though the system would.
constexpr std::size_t kLameGaplessPathLimit = 1024;
// The widest process number a name of a sh job can hold, and the widest unit number.
constexpr std::string_view kWidestProcess = "4294967295";
constexpr std::string_view kWidestUnit = "256";

// The path a sh job writes a file under while it makes it: .NAME.part-PID beside the
// output, or NAME in the album's folder .dunefold-album-PID-UNIT beside it.
// A sh job's path taken apart: the folder with its trailing '/', and the name.
std::pair<std::string, std::string> FolderAndName(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::size_t cut = slash == std::string::npos ? 0 : slash + 1;
  return {path.substr(0, cut), path.substr(cut)};
}

std::string WorkingPathOf(const std::string& output, bool gapless) {
  const auto [folder, name] = FolderAndName(output);
  if (gapless)
    return folder + ".dunefold-album-" + std::string(kWidestProcess) + "-" +
           std::string(kWidestUnit) + "/" + name;
  return folder + "." + name + ".part-" + std::string(kWidestProcess);
}

// A stop message when the job cannot make the output under the path it uses on the way,
// or LAME cannot take the paths; empty when it can. A file made alone always can when
// its output can (see ShortWorkingPath); a gapless album's folder is one level deeper.
std::string PathProblemOf(const PlannedOutput& planned, const JobRequest& request) {
  if (TooLong(planned.output)) return std::string(kPathTooLong) + planned.output;
  if (request.dialect == Dialect::Batch) {
    // A batch job makes the file under a longer name beside it (the decoder's audio is
    // no longer), an album's tracks in a folder beside the first; its folder is the
    // output's own where the tracks share one, as they do in an output folder.
    if (TooLong(BatchPartPath(planned.output))) return std::string(kPathTooLong) + planned.output;
    if (request.gapless) {
      const std::string output = planned.output;
      const auto name = output.find_last_of("\\/");
      const std::string staged =
          BatchAlbumStage(output) + "\\" + output.substr(name == std::string::npos ? 0 : name + 1);
      if (TooLong(staged)) return std::string(kPathTooLong) + planned.output;
    }
    return {};
  }
  if (request.dialect != Dialect::Sh || !request.gapless) return {};
  const std::string working = WorkingPathOf(planned.output, true);
  if (TooLong(working) || working.size() >= kLameGaplessPathLimit)
    return std::string(kPathTooLong) + planned.output;
  if (planned.source.size() >= kLameGaplessPathLimit)
    return std::string(kSourcePathTooLongForLame) + planned.source;
  return {};
}

// The rows the job reads: every source of a decode or a gapless encode, the encodable
// ones of a normal encode.
bool JobReads(JobKind kind, const JobRequest& request, const SourceEntry& entry) {
  if (entry.IsAlbumSeparator()) return false;
  if (kind == JobKind::Decode || request.gapless) return true;
  return IsEncodableName(entry.text);
}

}  // namespace

std::string ShortWorkingPath(const std::string& outputPath) {
  if (!TooLong(WorkingPathOf(outputPath, false))) return {};
  const auto [folder, name] = FolderAndName(outputPath);
  const std::string digest = HexDigest(name);
  // "." + the name's start + "~" + 15 digits is as long as the name.
  constexpr std::size_t kTail = 17;
  if (name.size() <= kTail)
    return folder + "." + digest.substr(0, name.size() > 1 ? name.size() - 1 : 1);
  return folder + "." + name.substr(0, name.size() - kTail) + "~" + digest.substr(0, 15);
}

bool IsEncodableName(std::string_view fileName) { return FormatOf(fileName).has_value(); }

std::vector<PlannedOutput> PlanOutputs(JobKind kind, const JobRequest& request) {
  std::vector<PlannedOutput> outputs;
  const PathStyle style = StyleOf(request.dialect);
  const std::string_view extension = kind == JobKind::Decode ? ".wav" : ".mp3";
  for (std::size_t i = 0; i < request.entries.size(); ++i) {
    const SourceEntry& entry = request.entries[i];
    if (!JobReads(kind, request, entry)) continue;
    const std::string folder = OutputFolderFor(request, entry);
    outputs.push_back(
        {i, entry.SourcePath(),
         folder + SplitPath(entry.text, SplitMode::BaseName, style) + std::string(extension)});
  }
  return outputs;
}

FileCheckReport CheckJobFiles(JobKind kind, const JobRequest& request) {
  FileCheckReport report;
  if (request.dialect != NativeDialect()) return report;
  const auto stop = [&](std::string_view message, const std::string& path) {
    report.stopMessage = std::string(message) + path;
    report.existing.clear();
    return report;
  };

  const std::vector<PlannedOutput> outputs = PlanOutputs(kind, request);
  // Sources first: a job must not start on a list that points at nothing.
  for (const auto& planned : outputs) {
    std::error_code ec;
    const fs::file_status status = fs::status(NativePath(planned.source), ec);
    if (!fs::exists(status)) return stop(kSourceMissing, planned.source);
    if (!fs::is_regular_file(status)) return stop(kSourceNotRegular, planned.source);
  }

  FileIdentityKeys keys;
  std::map<std::string, const PlannedOutput*> sourceKeys;
  std::map<FileId, const PlannedOutput*> sourceIds;
  for (const auto& planned : outputs) {
    sourceKeys.emplace(keys.Of(planned.source), &planned);
    if (const auto id = FileIdOf(planned.source)) sourceIds.emplace(*id, &planned);
  }
  std::map<std::string, const PlannedOutput*> outputKeys;
  // Outputs by their keys in small letters: two that differ only in letter case are one
  // file where the output folder's file system does not tell them apart.
  std::map<std::string, const PlannedOutput*> foldedKeys;
  std::map<std::string, bool> caseBlind;  // by folder
  std::vector<PlannedOutput> existing;
  for (const auto& planned : outputs) {
    if (const std::string problem = PathProblemOf(planned, request); !problem.empty())
      return stop(problem, {});
    const std::string key = keys.Of(planned.output);
    if (const auto hit = sourceKeys.find(key); hit != sourceKeys.end())
      return stop(kOutputReplacesSource, hit->second->source);
    if (std::error_code ec; fs::is_directory(NativePath(planned.output), ec))
      return stop(kOutputIsFolder, planned.output);
    if (Exists(NativePath(planned.output))) {
      // Hard links and case-blind file systems hide behind different keys.
      if (const auto id = FileIdOf(planned.output)) {
        if (const auto hit = sourceIds.find(*id); hit != sourceIds.end())
          return stop(kOutputReplacesSource, hit->second->source);
      }
      existing.push_back(planned);
    }
    if (!outputKeys.emplace(key, &planned).second)
      return stop(kTwoSourcesOneOutput, planned.output);
    if constexpr (NativePathStyle() != PathStyle::Windows) {
      if (!foldedKeys.emplace(AsciiLower(key), &planned).second) {
        const std::string folder = NativeText(NativePath(planned.output).parent_path());
        auto blind = caseBlind.find(folder);
        if (blind == caseBlind.end()) blind = caseBlind.emplace(folder, CaseBlindAt(folder)).first;
        if (blind->second) return stop(kTwoSourcesOneOutput, planned.output);
      }
    }
  }
  // A batch job makes a file under a name beside its output (see BatchPartPath): one
  // that is another output's would overwrite that file on the way.
  if (request.dialect == Dialect::Batch) {
    for (const auto& [key, planned] : outputKeys) {
      for (const std::string& working : {BatchPartPath(key), BatchDecodedAudio(key)})
        if (const auto hit = outputKeys.find(working); hit != outputKeys.end())
          return stop(kTwoSourcesOneOutput, hit->second->output);
    }
  }
  report.existing = std::move(existing);
  return report;
}

void DropEntriesOf(const std::vector<PlannedOutput>& outputs, JobRequest& request) {
  std::vector<bool> dropped(request.entries.size(), false);
  for (const auto& planned : outputs) {
    if (planned.entry < dropped.size()) dropped[planned.entry] = true;
  }
  std::vector<SourceEntry> kept;
  bool trackBefore = false;
  for (std::size_t i = 0; i < request.entries.size(); ++i) {
    if (dropped[i]) continue;
    SourceEntry& entry = request.entries[i];
    if (entry.IsAlbumSeparator()) {
      if (!trackBefore) continue;
      trackBefore = false;
    } else {
      trackBefore = true;
    }
    kept.push_back(std::move(entry));
  }
  request.entries = std::move(kept);
}

Status CreateOutputFolderReporting(const std::string& folder) {
  const fs::path path = NativePath(folder);
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec)
    return Status::Failure(std::string(kOutputFolderNotCreated) + folder + " (" + ec.message() +
                           ")");
  if (!fs::is_directory(path, ec))
    return Status::Failure(std::string(kOutputFolderNotCreated) + folder +
                           " (a file of that name is in the way)");
  return {};
}

std::string ExistingOutputsQuestion(const std::vector<PlannedOutput>& existing) {
  constexpr std::size_t kListed = 5;
  std::string text = existing.size() == 1
                         ? std::string("1 output file exists already:\n")
                         : std::to_string(existing.size()) + " output files exist already:\n";
  for (std::size_t i = 0; i < existing.size() && i < kListed; ++i)
    text += existing[i].output + "\n";
  if (existing.size() > kListed)
    text += "... and " + std::to_string(existing.size() - kListed) + " more\n";
  text +=
      "\nOverwrite them, skip these sources, redo only those older than their source (Only "
      "changed), or cancel the job?";
  return text;
}

std::string JobSummaryText(std::size_t files, const std::vector<std::string>& failedSources) {
  std::string text = std::to_string(files) + (files == 1 ? " file: " : " files: ") +
                     std::to_string(files - std::min(files, failedSources.size())) + " done, " +
                     std::to_string(failedSources.size()) + " failed\n";
  for (const auto& source : failedSources) text += source + "\n";
  return text;
}

std::vector<PlannedOutput> OutputsNotMade(const std::vector<PlannedOutput>& outputs,
                                          fs::file_time_type jobStart) {
  // File times may be kept in steps of up to two seconds (FAT).
  const auto earliest = jobStart - std::chrono::seconds(2);
  std::vector<PlannedOutput> missing;
  for (const auto& planned : outputs) {
    const fs::path path = NativePath(planned.output);
    std::error_code ec;
    const bool made = fs::is_regular_file(path, ec) && fs::file_size(path, ec) > 0 && !ec &&
                      fs::last_write_time(path, ec) >= earliest && !ec;
    if (!made) missing.push_back(planned);
  }
  return missing;
}

}  // namespace dunefold
