#pragma once

#include <gtest/gtest.h>

#include <QRect>
#include <string>
#include <string_view>

class QWidget;

namespace dunefold::testing {

// Whether a control shows its caption whole: a label, check box or option button at
// least as wide as its size hint, a frame as wide as its title asks, a button whose
// contents area (inside frame and margins) holds its text.
::testing::AssertionResult CaptionFits(const QWidget* control);

// Whether `left` ends before `right` begins, with at least one pixel between them (both
// measured in the window that holds them).
::testing::AssertionResult EndsBefore(const QWidget* left, const QWidget* right);

// Whether a control lies inside its parent.
::testing::AssertionResult InsideParent(const QWidget* control);

// A control's rectangle in its window's coordinates.
QRect InWindow(const QWidget* control);

// The file name of a picture left in the build folder: `base`.png under the system's
// fonts, `base`-<font set>.png under a chosen fontconfig file, so runs under different
// font sets keep their own pictures.
std::string PictureFileName(std::string_view base);

}  // namespace dunefold::testing
