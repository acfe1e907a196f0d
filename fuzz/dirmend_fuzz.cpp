// DIRMEND on an arbitrary diskette: the directory listing, the sector walk,
// recover, uncover and hide, each on the file number the input picks. The
// first 3,072 input bytes are sectors 1 to 6 of a 163,840-byte image (the
// allocation tables and the directory, all that DIRMEND reads); every further
// pair of bytes is one selection and its file number. Nothing outside
// sectors 1 to 6 may ever be written. The same diskette is also drawn as
// the text map (25 lines of at most 80 characters) and one erased file of it
// brought back as bytes (exactly its size).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "dirmend/dirmend.h"
#include "dirmend/disk_map.h"
#include "dirmend/menu.h"
#include "dirmend/undelete.h"
#include "dirmend/work_buffer.h"
#include "fuzz/support/scratch.h"
#include "devices/disk.h"
#include "headless/headless_keyboard.h"
#include "pc/pc.h"

namespace {

constexpr std::size_t imageBytes = platform::Diskettes::imageBytes;
constexpr std::size_t areaStart = dirmend::firstWorkSector * platform::Diskettes::sectorBytes;
constexpr std::size_t areaBytes = dirmend::workBufferBytes;

struct DirmendRig {
    std::filesystem::path folder = fuzzing::makeScratchFolder("dirmend-fuzz");
    std::filesystem::path image = folder / "disk.img";
};

DirmendRig& rig() {
    static DirmendRig* r = new DirmendRig;
    return *r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DirmendRig& r = rig();
    std::string disk(imageBytes, '\0');
    const std::size_t area = size < areaBytes ? size : areaBytes;
    disk.replace(areaStart, area, reinterpret_cast<const char*>(data), area);
    fuzzing::writeWhole(r.image, disk);

    static dirmend::DisketteImage* whole = new dirmend::DisketteImage;
    std::copy(disk.begin(), disk.end(), whole->begin());
    const std::string map = dirmend::mapText(dirmend::mapDiskette(*whole), "fuzz");
    std::size_t lines = 0;
    for (std::size_t start = 0; start < map.size(); ++lines) {
        const std::size_t end = map.find('\n', start);
        if (end == std::string::npos) std::abort();
        const auto characters = std::count_if(map.begin() + static_cast<long>(start), map.begin() + static_cast<long>(end),
                                              [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
        if (characters > 80) std::abort();
        start = end + 1;
    }
    if (lines > 25) std::abort();
    if (size > 0) {
        const int index = data[0] % dirmend::entryCount;
        const dirmend::Undeleted u = dirmend::undeleteErased(*whole, index);
        if (u.bytes && u.bytes->size() != dirmend::fileSize(dirmend::entry(dirmend::workBufferOf(*whole), index)))
            std::abort();
    }

    platform::HeadlessKeyboard keyboard;
    for (std::size_t at = area; at + 1 < size && keyboard.keysLeft() < 400; at += 2) {
        const char selection = static_cast<char>('2' + data[at] % 5);
        const std::string number = std::to_string(data[at + 1] % 66);
        switch (selection) {
        case '2': keyboard.type("2 "); break;
        case '3': keyboard.type("3 " + number + "\r "); break;
        default: keyboard.type(std::string(1, selection) + "y " + number + "\r "); break;
        }
    }
    keyboard.type("7");

    platform::Pc pc(keyboard);
    platform::Diskettes drives;
    drives.insert('A', r.image.string());
    dirmend::Dirmend program{pc, drives};
    try {
        dirmend::menuLoop(program);
    } catch (const platform::ProgramEnd&) {
    }

    const std::string after = fuzzing::readWhole(r.image);
    if (after.size() != imageBytes) std::abort();
    if (after.compare(0, areaStart, disk, 0, areaStart) != 0) std::abort();
    if (after.compare(areaStart + areaBytes, std::string::npos, disk, areaStart + areaBytes) != 0) std::abort();
    return 0;
}
