// Soft-edged pictures: their opacity runs in sixteen even steps from a
// faint lowest level at the corners to a nearly opaque one in the middle,
// with no pixel fully clear or fully opaque.
#pragma once

#include <cstdint>

#include "data/pictures/art_math.h"
#include "data/pictures/pixel_art.h"

constexpr int SoftLevelCount = 16;

// Opacity 0..1 to one of the sixteen steps from lowest to highest.
constexpr uint8_t SoftAlpha(double opacity, int lowest, int highest) {
  const int step = art::Round(art::Clamp(opacity, 0, 1) * (SoftLevelCount - 1));
  return static_cast<uint8_t>(lowest + art::Round(step * (highest - lowest) /
                                                  double(SoftLevelCount - 1)));
}

template <std::size_t Edge>
constexpr int CountAlphaLevels(const RgbaTable<Edge> &table) {
  bool seen[256] = {};
  int count = 0;
  for (std::size_t i = 3; i < table.size(); i += 4) {
    if (!seen[table[i]]) ++count;
    seen[table[i]] = true;
  }
  return count;
}

template <std::size_t Edge>
constexpr uint8_t AlphaAt(const RgbaTable<Edge> &table, std::size_t column, std::size_t row) {
  return table[4 * (Edge * column + row) + 3];
}

// Lowest at all four corners, nothing below it, and the sixteen steps.
template <std::size_t Edge>
constexpr bool SoftEdgesHold(const RgbaTable<Edge> &table, int lowest, int highest) {
  int least = 255, most = 0;
  for (std::size_t i = 3; i < table.size(); i += 4) {
    least = table[i] < least ? table[i] : least;
    most = table[i] > most ? table[i] : most;
  }
  const std::size_t far = Edge - 1;
  return least == lowest && most == highest && CountAlphaLevels<Edge>(table) == SoftLevelCount &&
         AlphaAt<Edge>(table, 0, 0) == lowest && AlphaAt<Edge>(table, far, 0) == lowest &&
         AlphaAt<Edge>(table, 0, far) == lowest && AlphaAt<Edge>(table, far, far) == lowest;
}
