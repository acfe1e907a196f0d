// The diskette drawn sector by sector: what holds each cluster, as the
// ownership walk, the tables and the grades of the erased files say. The
// text map and the picture are both drawn from it.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "dirmend/work_buffer.h"

namespace dirmend {

enum class CellKind {
    boot,          // sector 0
    table,         // sectors 1 and 2
    rootFolder,    // sectors 3 to 6
    free,          // a free cluster that no erased file can bring back
    folder,        // a cluster of a folder (a directory)
    file,          // a cluster of a live file: `key` says which
    erasedGood,    // free, and part of an erased file graded GOOD
    erasedPartial, // free, and part of an erased file graded PARTIAL
    crossLinked,   // reached by two chains
    lost,          // in use in the table, reached by no chain
    bad,           // marked bad (FF7h)
    outsideRules,  // a table value no chain may hold (001h, FF0h to FF6h, past cluster 314)
};

inline constexpr int cellKinds = 12;

struct MapCell {
    CellKind kind = CellKind::free;
    int key = -1;  // for a file: its place in DisketteMap::files
};

struct DisketteMap {
    std::array<MapCell, Diskettes::sectorCount> sectors{};  // cell of sector s
    // The live files in the order the walk reached them: root files first,
    // then those in folders ("SUB\NEW.TXT"), names as UTF-8.
    std::vector<std::string> files;
    std::array<int, cellKinds> counts{};  // clusters of each kind
    bool found = false;                   // --list finds damage
};

DisketteMap mapDiskette(const DisketteImage& image);

// The key character of file `key`: A to Z, a to z, 0 to 9, then "*" for all
// the rest.
char keyCharacter(int key);

// The map as text for the terminal, at most 80 columns and 25 lines: the
// sectors two tracks (16 sectors) to a row, the files' key beside them, a
// legend and the counts below. `title` names the diskette.
std::string mapText(const DisketteMap& map, const std::string& title);

}  // namespace dirmend
