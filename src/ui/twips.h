#pragma once

#include <cmath>

namespace dunefold {

// Places and sizes are designed in twips; on screen one logical pixel is 15 twips
// (1440 to the inch at 96 dots per inch), and Qt scales logical pixels for high DPI.
inline constexpr int kTwipsPerPixel = 15;

// Nearest whole number, a half going to the even neighbour (as the designed forms
// round their numbers).
inline double RoundHalfToEven(double value) {
  const double down = std::floor(value);
  const double fraction = value - down;
  if (fraction < 0.5) return down;
  if (fraction > 0.5) return down + 1.0;
  return std::fmod(down, 2.0) == 0.0 ? down : down + 1.0;
}

inline int TwipsToPixels(double twips) {
  return static_cast<int>(RoundHalfToEven(twips / kTwipsPerPixel));
}

inline double PixelsToTwips(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }

}  // namespace dunefold
