#include "ui/dialog_logic.h"

#include <QString>

#include "common/text.h"
#include "ui/twips.h"

namespace dunefold {

namespace {

constexpr std::string_view kAllFilesDescription = "All Files (*.*)";
constexpr std::string_view kAllFilesPattern = "*.*";

// "*.wav" becomes "*.[wW][aA][vV]": Linux file systems tell letter case apart.
QString EitherCase(std::string_view pattern) {
  QString out;
  for (const QChar c : QString::fromStdString(std::string(pattern))) {
    if (c.isLetter() && c.toLower() != c.toUpper()) {
      out += QLatin1Char('[');
      out += c.toLower();
      out += c.toUpper();
      out += QLatin1Char(']');
    } else {
      out += c;
    }
  }
  return out;
}

bool IsRoot(std::string_view folder, PathStyle style) {
  if (folder.size() == 1 && IsSeparator(folder[0], style)) return true;
  return style == PathStyle::Windows && folder.size() == 3 && folder[1] == ':' &&
         IsSeparator(folder[2], style);
}

}  // namespace

std::vector<FilterPair> ParseFilterText(std::string_view filterText) {
  if (filterText.empty())
    return {{std::string(kAllFilesDescription), std::string(kAllFilesPattern)}};
  std::vector<std::string> pieces;
  std::string piece;
  for (const char c : filterText) {
    if (c == '\0' || c == '|') {
      pieces.push_back(std::move(piece));
      piece.clear();
    } else {
      piece += c;
    }
  }
  pieces.push_back(std::move(piece));
  // A filter text may end in separators (the Windows form ends in two NULs).
  while (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
  std::vector<FilterPair> pairs;
  for (std::size_t i = 0; i < pieces.size(); i += 2)
    pairs.push_back({pieces[i], i + 1 < pieces.size() ? pieces[i + 1] : std::string()});
  return pairs;
}

QStringList QtNameFilters(const std::vector<FilterPair>& pairs) {
  QStringList filters;
  for (const auto& pair : pairs) {
    QStringList patterns;
    std::string_view rest = pair.pattern;
    while (true) {
      const auto cut = rest.find(';');
      const std::string one = CleanText(rest.substr(0, cut));
      if (!one.empty()) patterns << EitherCase(one);
      if (cut == std::string_view::npos) break;
      rest.remove_prefix(cut + 1);
    }
    filters << QString::fromStdString(pair.description) + QStringLiteral(" (") +
                   patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

int PreselectedFilter(int rememberedPosition, int filterCount) {
  if (rememberedPosition >= 1 && rememberedPosition <= filterCount) return rememberedPosition - 1;
  return 0;
}

int SelectedFilterPosition(const std::vector<FilterPair>& pairs, const QStringList& filters,
                           const QString& selected) {
  // The description first: the dialogs hide the patterns, and a whole filter such as
  // "All files (*.*)" may also be another pair's description.
  for (std::size_t i = 0; i < pairs.size(); ++i)
    if (QString::fromStdString(pairs[i].description) == selected) return static_cast<int>(i) + 1;
  for (qsizetype i = 0; i < filters.size(); ++i)
    if (filters[i] == selected) return static_cast<int>(i) + 1;
  return 0;
}

OpenDialogResult ShapeOpenDialogResult(const std::vector<std::string>& paths, PathStyle style) {
  OpenDialogResult result;
  if (paths.empty()) return result;
  result.Cancelled = false;
  result.Folder = FolderOfPath(paths.front(), style);
  for (const auto& path : paths)
    result.FileNames.push_back(SplitPath(path, SplitMode::FileName, style));
  result.Count = static_cast<int>(result.FileNames.size());
  if (result.Count > 1 && !result.Folder.empty() && !IsRoot(result.Folder, style))
    result.Folder.pop_back();
  return result;
}

std::string ShapeBrowsedFolder(std::string_view folder, PathStyle style) {
  if (folder.empty()) return {};
  return EnsureTrailingSeparator(folder, style);
}

QPoint CentredPosition(QSize screen, QSize window) {
  const double x = screen.width() / 2.0 - window.width() / 2.0;
  const double y = screen.height() / 2.0 - window.height() / 2.0;
  return {static_cast<int>(RoundHalfToEven(x)), static_cast<int>(RoundHalfToEven(y))};
}

}  // namespace dunefold
