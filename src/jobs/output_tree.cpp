#include "jobs/output_tree.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "common/files.h"
#include "common/text.h"
#include "jobs/job_script_context.h"

namespace dunefold {

namespace fs = std::filesystem;

namespace {

bool IsPlaceholder(const JobRequest& request) {
  return request.outputFolder == kOutputFolderPlaceholder;
}

// Whether the path lies inside the folder (or is it), by the keys that two spellings
// of one file share.
bool Inside(const std::string& pathKey, const std::string& folderKey) {
  if (!pathKey.starts_with(folderKey)) return false;
  if (pathKey.size() == folderKey.size()) return true;
  const char next = pathKey[folderKey.size()];
  return IsSeparator(next, NativePathStyle()) ||
         (!folderKey.empty() && IsSeparator(folderKey.back(), NativePathStyle()));
}

// The first part of a tree folder, with its separator: "FLAC/" of "FLAC/Artist/Album/".
std::string TreeRoot(const std::string& treeFolder, PathStyle style) {
  for (std::size_t i = 0; i < treeFolder.size(); ++i)
    if (IsSeparator(treeFolder[i], style)) return treeFolder.substr(0, i + 1);
  return treeFolder;
}

struct FileState {
  bool exists = false;
  bool upToDate = false;
};

FileState StateOf(const PlannedOutput& planned) {
  FileState state;
  std::error_code ec;
  const fs::path output = NativePath(planned.output);
  const fs::file_status status = fs::status(output, ec);
  if (ec || !fs::exists(status)) return state;
  state.exists = true;
  if (!fs::is_regular_file(status) || fs::file_size(output, ec) == 0 || ec) return state;
  const auto outputTime = fs::last_write_time(output, ec);
  if (ec) return state;
  const auto sourceTime = fs::last_write_time(NativePath(planned.source), ec);
  state.upToDate = !ec && outputTime >= sourceTime;
  return state;
}

// Whether two rows belong to one gapless album: no separator between them.
std::vector<std::size_t> AlbumNumbers(const JobRequest& request) {
  std::vector<std::size_t> numbers(request.entries.size(), 0);
  std::size_t album = 0;
  for (std::size_t i = 0; i < request.entries.size(); ++i) {
    if (request.entries[i].IsAlbumSeparator()) ++album;
    numbers[i] = album;
  }
  return numbers;
}

bool HasExtension(const std::string& name, std::string_view extension) {
  return name.size() > extension.size() &&
         AsciiLower(name.substr(name.size() - extension.size())) == extension;
}

std::vector<std::string> OrphansOf(JobKind kind, const JobRequest& request,
                                   const std::vector<PlannedOutput>& outputs) {
  const std::string_view extension = kind == JobKind::Decode ? ".wav" : ".mp3";
  const PathStyle style = StyleOf(request.dialect);
  FileIdentityKeys keys;
  std::set<std::string> known;
  std::map<std::string, bool> roots;  // folder, and whether its whole tree is read
  for (const auto& planned : outputs) {
    known.insert(keys.Of(planned.output));
    known.insert(keys.Of(planned.source));
    const SourceEntry& entry = request.entries[planned.entry];
    if (!entry.treeFolder.empty() && !IsPlaceholder(request))
      roots[request.outputFolder + TreeRoot(entry.treeFolder, style)] = true;
    else
      roots.emplace(OutputFolderFor(request, entry), false);
  }
  std::set<std::string> orphans;
  const auto consider = [&](const fs::directory_entry& file) {
    std::error_code ec;
    if (!file.is_regular_file(ec) || ec) return;
    const std::string path = NativeText(file.path());
    if (HasExtension(NativeText(file.path().filename()), extension) &&
        !known.contains(keys.Of(path)))
      orphans.insert(path);
  };
  for (const auto& [root, wholeTree] : roots) {
    std::error_code ec;
    if (wholeTree) {
      for (fs::recursive_directory_iterator
               it(NativePath(root), fs::directory_options::skip_permission_denied, ec),
           end;
           !ec && it != end; it.increment(ec))
        consider(*it);
    } else {
      for (fs::directory_iterator it(NativePath(root), ec), end; !ec && it != end; it.increment(ec))
        consider(*it);
    }
  }
  return {orphans.begin(), orphans.end()};
}

// A cover picture larger than this is no cover picture.
constexpr std::size_t kMaxCoverBytes = 64 * 1024 * 1024;

// Copies a file to a name it does not have yet: the copy is made under a temporary
// name and linked (or, where the file system has no links, renamed) into place.
void CopyWhenMissing(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (fs::exists(fs::symlink_status(to, ec))) return;
  const auto bytes = ReadWholeFile(NativeText(from), kMaxCoverBytes);
  if (!bytes) return;
  int error = 0;
  const fs::path temp = CreateTempFileIn(to.parent_path(), ".cover-", error);
  if (temp.empty()) return;
  if (WriteFileContents(temp, *bytes) == 0) {
    fs::create_hard_link(temp, to, ec);
    if (ec && !fs::exists(fs::symlink_status(to, ec))) fs::rename(temp, to, ec);
  }
  fs::remove(temp, ec);
}

}  // namespace

std::string OutputFolderFor(const JobRequest& request, const SourceEntry& entry) {
  if (IsPlaceholder(request)) return entry.folder;
  return request.outputFolder + entry.treeFolder;
}

namespace {

// Whether a row of a tree lies where the job's outputs go: anywhere in the output folder
// when that lies inside the dropped folder. When the output folder holds the dropped
// folder (is it, or a folder above it), only in the copy of the tree made there, and
// nowhere when that copy is the tree itself (the outputs go beside their sources).
bool InOutputTree(const JobRequest& request, const SourceEntry& entry,
                  const std::string& outputKey) {
  const std::string folderKey = FileIdentityKey(entry.folder);
  if (!Inside(folderKey, outputKey)) return false;
  const std::string root = TreeRoot(entry.treeFolder, StyleOf(request.dialect));
  const std::size_t below = entry.treeFolder.size() - root.size();
  if (below >= entry.folder.size()) return true;
  const std::string droppedKey =
      FileIdentityKey(entry.folder.substr(0, entry.folder.size() - below));
  if (!Inside(droppedKey, outputKey)) return true;
  const std::string treeKey = FileIdentityKey(request.outputFolder + root);
  const bool treeItself = Inside(treeKey, droppedKey) && Inside(droppedKey, treeKey);
  return !treeItself && Inside(folderKey, treeKey);
}

}  // namespace

std::size_t LeaveOutOutputTree(JobRequest& request) {
  if (IsPlaceholder(request) || request.outputFolder.empty()) return 0;
  const std::string outputKey = FileIdentityKey(request.outputFolder);
  std::map<std::string, bool> insideByFolder;
  std::vector<PlannedOutput> inside;
  for (std::size_t i = 0; i < request.entries.size(); ++i) {
    const SourceEntry& entry = request.entries[i];
    if (entry.treeFolder.empty()) continue;
    auto [hit, added] = insideByFolder.try_emplace(entry.folder, false);
    if (added) hit->second = InOutputTree(request, entry, outputKey);
    if (hit->second) inside.push_back({i, entry.SourcePath(), {}});
  }
  if (!inside.empty()) DropEntriesOf(inside, request);
  return inside.size();
}

std::size_t LeaveOutOutputsOfOtherRows(JobKind kind, JobRequest& request) {
  // Only a tree's files named as outputs can be outputs; a library of FLACs alone
  // costs no look at its files.
  const std::string_view extension = kind == JobKind::Decode ? ".wav" : ".mp3";
  if (std::none_of(request.entries.begin(), request.entries.end(), [&](const SourceEntry& e) {
        return !e.treeFolder.empty() && HasExtension(e.text, extension);
      }))
    return 0;
  const std::vector<PlannedOutput> outputs = PlanOutputs(kind, request);
  std::vector<const PlannedOutput*> named;
  for (const auto& planned : outputs) {
    if (!request.entries[planned.entry].treeFolder.empty() &&
        HasExtension(planned.source, extension))
      named.push_back(&planned);
  }
  if (named.empty()) return 0;
  FileIdentityKeys keys;
  std::set<std::string> outputKeys;
  for (const auto& planned : outputs) outputKeys.insert(keys.Of(planned.output));
  std::vector<PlannedOutput> made;
  for (const PlannedOutput* planned : named) {
    if (outputKeys.contains(keys.Of(planned->source))) made.push_back(*planned);
  }
  if (!made.empty()) DropEntriesOf(made, request);
  return made.size();
}

UpdatePlan PlanUpdate(JobKind kind, const JobRequest& request) {
  UpdatePlan plan;
  const std::vector<PlannedOutput> outputs = PlanOutputs(kind, request);
  plan.files = outputs.size();
  std::vector<FileState> states;
  states.reserve(outputs.size());
  for (const auto& planned : outputs) states.push_back(StateOf(planned));

  // A gapless album is redone whole when one of its tracks is not up to date.
  std::set<std::size_t> redoneAlbums;
  std::vector<std::size_t> albums;
  if (kind == JobKind::Encode && request.gapless) {
    albums = AlbumNumbers(request);
    for (std::size_t i = 0; i < outputs.size(); ++i)
      if (!states[i].upToDate) redoneAlbums.insert(albums[outputs[i].entry]);
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const bool redone = !albums.empty() && redoneAlbums.contains(albums[outputs[i].entry]);
    if (!states[i].exists)
      ++plan.fresh;
    else if (!states[i].upToDate || redone)
      ++plan.changed;
    else
      plan.upToDate.push_back(outputs[i]);
  }
  plan.orphans = OrphansOf(kind, request, outputs);
  return plan;
}

std::string GroupedCount(std::size_t count) {
  std::string digits = std::to_string(count);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string UpdateSummaryText(const UpdatePlan& plan, JobKind kind) {
  std::string text = GroupedCount(plan.files) + (plan.files == 1 ? " file: " : " files: ") +
                     GroupedCount(plan.fresh) + " new, " + GroupedCount(plan.changed) +
                     " changed, " + GroupedCount(plan.upToDate.size()) + " up to date\n";
  if (!plan.orphans.empty()) {
    text += GroupedCount(plan.orphans.size()) + (kind == JobKind::Decode ? " WAV" : " MP3") +
            (plan.orphans.size() == 1 ? " file" : " files") + std::string(kWithoutSourceAnyMore) +
            "\n";
    for (const auto& path : plan.orphans) text += path + "\n";
  }
  return text;
}

Status CreateOutputFolders(JobKind kind, const JobRequest& request) {
  if (IsPlaceholder(request)) return {};
  if (Status created = CreateOutputFolderReporting(request.outputFolder); !created) return created;
  std::set<std::string> folders;
  for (const auto& planned : PlanOutputs(kind, request)) {
    const SourceEntry& entry = request.entries[planned.entry];
    if (!entry.treeFolder.empty()) folders.insert(OutputFolderFor(request, entry));
  }
  for (const auto& folder : folders)
    if (Status created = CreateOutputFolderReporting(folder); !created) return created;
  return {};
}

void CopyCoverImages(const JobRequest& request) {
  if (IsPlaceholder(request)) return;
  std::set<std::pair<std::string, std::string>> pairs;  // source folder, output folder
  for (const auto& entry : request.entries)
    if (!entry.IsAlbumSeparator() && !entry.treeFolder.empty())
      pairs.emplace(entry.folder, OutputFolderFor(request, entry));
  for (const auto& [from, to] : pairs) {
    std::error_code ec;
    // Names as the folder spells them ("Folder.jpg" too), in the order of the list.
    std::vector<fs::path> covers;
    for (fs::directory_iterator it(NativePath(from), ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeEc;
      if (!it->is_regular_file(typeEc) || typeEc) continue;
      const std::string lower = AsciiLower(NativeText(it->path().filename()));
      if (std::find(std::begin(kCoverImageNames), std::end(kCoverImageNames), lower) !=
          std::end(kCoverImageNames))
        covers.push_back(it->path());
    }
    for (const auto& cover : covers) CopyWhenMissing(cover, NativePath(to) / cover.filename());
  }
}

}  // namespace dunefold
