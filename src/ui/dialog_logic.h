#pragma once

#include <QPoint>
#include <QSize>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

#include "common/path_style.h"
#include "forms/file_dialog_answers.h"

namespace dunefold {

// Qt name filters for the pairs, one per pair, in order: the description followed by
// the patterns in brackets, which the dialog hides (HideNameFilterDetails) so the user
// sees the description alone. Letters in a pattern match either case, as they do in
// the Windows dialogs the filters were written for.
QStringList QtNameFilters(const std::vector<FilterPair>& pairs);

// The 1-based position of the filter a dialog reports as selected, 0 when none matches.
// A dialog that hides the patterns reports the description alone, another the whole
// filter; either is recognised, the description first.
int SelectedFilterPosition(const std::vector<FilterPair>& pairs, const QStringList& filters,
                           const QString& selected);

// Top-left corner that centres a window of the given outer size on the screen; each
// coordinate is rounded to the nearest pixel, a half to the even neighbour.
QPoint CentredPosition(QSize screen, QSize window);

}  // namespace dunefold
