#pragma once

#include "common/text.h"

namespace dunefold {

// Places and sizes are designed in twips; on screen one logical pixel is 15 twips
// (1440 to the inch at 96 dots per inch), and Qt scales logical pixels for high DPI.
inline constexpr int kTwipsPerPixel = 15;

inline int TwipsToPixels(double twips) {
  return static_cast<int>(RoundHalfToEven(twips / kTwipsPerPixel));
}

inline double PixelsToTwips(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }

}  // namespace dunefold
