// The diskette map as a picture: one coloured cell a sector, a row for each
// of the 40 tracks (8 sectors), the files' names in a key beside the rows in
// the colours of their cells, the damage in colours of its own with a black
// cross over the cell, a legend below.
#pragma once
#include <string>

#include "dirmend/disk_map.h"

namespace dirmend::picture {

inline constexpr int width = 640;
inline constexpr int height = 640;
inline constexpr int cellWidth = 24;
inline constexpr int cellHeight = 13;
inline constexpr int gridLeft = 50;
inline constexpr int gridTop = 34;
inline constexpr int sectorsPerTrack = 8;

// The top left corner of sector s's cell (each cell leaves its last pixel
// column and row blank).
constexpr int cellLeft(int s) { return gridLeft + (s % sectorsPerTrack) * cellWidth; }
constexpr int cellTop(int s) { return gridTop + (s / sectorsPerTrack) * cellHeight; }

// Draws `map` and writes it as the new PNG file `path`; an empty text on
// success, else a one-line reason.
std::string writePicture(const DisketteMap& map, const std::string& title, const std::string& path);

}  // namespace dirmend::picture
