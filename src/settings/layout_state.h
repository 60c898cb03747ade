#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "settings/form_view.h"
#include "settings/ini_file.h"

namespace dunefold {

// The control types whose dragged-out layout is kept.
inline constexpr std::string_view kListViewType = "ListView";
inline constexpr std::string_view kCoolBarType = "CoolBar";
inline constexpr std::string_view kSlidingDividerType = "SlidingDivider";

// Column widths of list views, bands of cool bars and the placement of sliding dividers,
// in the section "Control Data". The file name is already resolved.
Status SaveLayoutState(FormView& form, const std::string& file);
void LoadLayoutState(FormView& form, const std::string& file);

void SaveLayoutState(FormView& form, IniDocument& ini);
void LoadLayoutState(FormView& form, const IniDocument& ini);

}  // namespace dunefold
