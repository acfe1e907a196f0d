/*
 * Draws a DisketteMap as a PNG: a grid of sector cells eight to a row (one track), a colour key of
 * file names beside the grid, and a legend with counts below it. Cells take their colour from a
 * table indexed by CellKind, except file cells, whose colour is computed from the file's key so
 * that the grid and the key match. Damaged kinds also get a diagonal cross. All positions come
 * from the grid constants shared with the header.
 */
#include "dirmend/disk_picture.h"

#include <array>
#include <cmath>

#include "picture/picture.h"

namespace dirmend::picture {

namespace {

using platform::Colour;

constexpr Colour black{0, 0, 0};
constexpr Colour grey{0.45, 0.45, 0.45};
constexpr double textSize = 11;
// This works out to 50 + 8 × 24 + 24 = 266 pixels, just right of the grid.
constexpr int keyLeft = gridLeft + sectorsPerTrack * cellWidth + 24;
constexpr int keyLine = 14;
constexpr int keyColumnWidth = 180;
// The key has two columns of 38, giving 76 slots. The second column starts at x = 446.
constexpr int keyRows = 38;

struct KindLook {
    Colour colour;
    const char* name;
    bool damage;
};

// By CellKind, in its order.
constexpr std::array<KindLook, cellKinds> looks{{
    {{0.30, 0.30, 0.30}, "boot sector", false},
    {{0.50, 0.50, 0.50}, "allocation tables", false},
    {{0.20, 0.25, 0.55}, "directory (root or folder)", false},
    {{0.96, 0.96, 0.96}, "free", false},
    {{0.20, 0.25, 0.55}, "folder", false},
    {{0.00, 0.00, 0.00}, "file (key)", false},
    {{0.15, 0.75, 0.20}, "erased, GOOD", false},
    {{0.95, 0.85, 0.15}, "erased, PARTIAL", false},
    {{0.90, 0.10, 0.10}, "cross-linked", true},
    {{1.00, 0.55, 0.00}, "lost", true},
    {{0.00, 0.00, 0.00}, "bad", true},
    {{0.80, 0.10, 0.80}, "out of chain rules", true},
}};

const KindLook& look(CellKind kind) { return looks[static_cast<std::size_t>(kind)]; }

// File k's colour: hues spread by the golden angle, pale enough for the
// black of the damage marks to show.
Colour fileColour(int key) {
    // Each key steps the hue by the golden ratio's fraction, so neighbouring keys get
    // well-separated hues. The hue is scaled to the range 0 to 6 for the HSV-to-RGB cases below.
    // For key 0 the hue is 3.3, giving case 3 with f = 0.3, which yields {0.484, 0.761, 0.88}, a
    // blue.
    const double hue = std::fmod(0.55 + key * 0.618033988749895, 1.0) * 6;
    const double s = 0.45, v = 0.88;
    const int sector = static_cast<int>(hue) % 6;
    const double f = hue - std::floor(hue);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0: return {v, t, p};
    case 1: return {q, v, p};
    case 2: return {p, v, t};
    case 3: return {p, q, v};
    case 4: return {t, p, v};
    default: return {v, p, q};
    }
}

Colour colourOf(const MapCell& cell) { return cell.kind == CellKind::file ? fileColour(cell.key) : look(cell.kind).colour; }

void cell(platform::Picture& p, double x, double y, const MapCell& c) {
    // The fill is one pixel smaller than the cell pitch, leaving a gap between neighbouring cells.
    p.fill(x, y, cellWidth - 1, cellHeight - 1, colourOf(c));
    if (!look(c.kind).damage) return;
    // Bad cells are filled black, so their cross is drawn white to stay visible.
    const Colour mark = c.kind == CellKind::bad ? Colour{1, 1, 1} : black;
    p.line(x + 2, y + 2, x + cellWidth - 3, y + cellHeight - 3, 1.5, mark);
    p.line(x + 2, y + cellHeight - 3, x + cellWidth - 3, y + 2, 1.5, mark);
}

}  // namespace

std::string writePicture(const DisketteMap& map, const std::string& title, const std::string& path) {
    platform::Picture p(width, height);
    // If the picture cannot be set up, nothing is written and the reason is returned instead.
    if (!p.ready()) return path + ": cannot draw: " + p.problem();
    p.text(10, 18, 13, title, black);
    for (int s = 0; s < Diskettes::sectorCount; ++s) {
        // Each row is one track, and its first sector is labelled with the track number s / 8.
        if (s % sectorsPerTrack == 0) p.text(10, cellTop(s) + cellHeight - 3, textSize - 1, "T" + std::to_string(s / sectorsPerTrack), grey);
        cell(p, cellLeft(s), cellTop(s), map.sectors[static_cast<std::size_t>(s)]);
    }
    // The key: each file's colour and name, in columns.
    const std::size_t slots = 2 * keyRows;
    for (std::size_t f = 0; f < map.files.size() && f < slots; ++f) {
        const double x = keyLeft + static_cast<double>(f / keyRows) * keyColumnWidth;
        const double y = gridTop + static_cast<double>(f % keyRows) * keyLine;
        // When there are more files than 76, the last slot names the rest instead. With 80 files,
        // slot 75 reads "and 5 more files".
        const bool last = f + 1 == slots && map.files.size() > slots;
        p.fill(x, y, cellWidth - 1, cellHeight - 1, fileColour(static_cast<int>(f)));
        p.text(x + cellWidth + 4, y + cellHeight - 3, textSize,
               last ? "and " + std::to_string(map.files.size() - f) + " more files" : map.files[f], black);
    }
    // The legend and the counts below the tracks.
    const std::array<CellKind, 8> shown{CellKind::free,         CellKind::folder,      CellKind::erasedGood,
                                        CellKind::erasedPartial, CellKind::crossLinked, CellKind::lost,
                                        CellKind::bad,          CellKind::outsideRules};
    // cellTop(320) = 34 + 40 × 13 = 554, so the legend starts at y = 566. The eight kinds are laid
    // out three to a row, 190 pixels apart. Boot, tables and file are not in the legend.
    const double legendTop = cellTop(Diskettes::sectorCount) + 12;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const double x = gridLeft + static_cast<double>(i % 3) * 190;
        const double y = legendTop + static_cast<double>(i / 3) * keyLine;
        cell(p, x, y, {shown[i], -1});
        p.text(x + cellWidth + 4, y + cellHeight - 3, textSize,
               std::string(look(shown[i]).name) + " " +
                   std::to_string(map.counts[static_cast<std::size_t>(shown[i])]),
               black);
    }
    // Returns writePng's own text: empty on success, otherwise its reason.
    return p.writePng(path);
}

}  // namespace dirmend::picture
