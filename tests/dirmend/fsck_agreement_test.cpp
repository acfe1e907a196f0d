// DIRMEND against fsck.fat -n on randomly damaged diskettes: images made by
// mtools and mkfs.fat, with files and erased files in the root and in
// folders two deep, each damaged by a few small byte edits (chains freed,
// looped, cross-linked into and out of folders, lost; odd and doubled names;
// sizes, labels, "." in the root; table copies and the boot sector). Two
// promises are judged by fsck.fat on every image:
//   - wherever fsck.fat finds damage, `dirmend --list` finds some (exit 1);
//   - a write of DIRMEND's (recover, uncover or hide of a random file) adds
//     no finding of fsck.fat but the recovered file's size, which recover
//     keeps by design.
// The suite runs a bounded number of images; DIRMEND_FSCK_IMAGES and
// DIRMEND_FSCK_SEED run more (scripts/dirmend-fsck-agreement.sh).
#include <random>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "support/headless_run.h"
#include "tests/support/run_program.h"

namespace dirmend::testing {
namespace {

namespace fs = std::filesystem;
using test_support::RunResult;
using test_support::runProgram;

constexpr int sectorBytes = 512;

int envNumber(const char* name, int otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : otherwise;
}

// The image as the generator edits it.
struct Disk {
    std::string bytes;

    int fat(int n, int copy = 1) const {
        const std::size_t p = sectorBytes * static_cast<std::size_t>(copy) + static_cast<std::size_t>(n + n / 2);
        const unsigned w = u8(p) | (u8(p + 1) << 8);
        return static_cast<int>((n % 2 ? w >> 4 : w) & 0xFFF);
    }
    void setFat(int n, int value, int onlyCopy = 0) {
        for (int copy = 1; copy <= 2; ++copy) {
            if (onlyCopy != 0 && copy != onlyCopy) continue;
            const std::size_t p = sectorBytes * static_cast<std::size_t>(copy) + static_cast<std::size_t>(n + n / 2);
            unsigned w = u8(p) | (u8(p + 1) << 8);
            w = n % 2 ? (w & 0x000Fu) | (static_cast<unsigned>(value) << 4) : (w & 0xF000u) | static_cast<unsigned>(value);
            bytes[p] = static_cast<char>(w & 0xFF);
            bytes[p + 1] = static_cast<char>(w >> 8);
        }
    }
    unsigned u8(std::size_t at) const { return static_cast<unsigned char>(bytes[at]); }
    int first(std::size_t entry) const { return static_cast<int>(u8(entry + 26) | (u8(entry + 27) << 8)); }
    void setFirst(std::size_t entry, int c) {
        bytes[entry + 26] = static_cast<char>(c & 0xFF);
        bytes[entry + 27] = static_cast<char>(c >> 8);
    }
    void setSize(std::size_t entry, std::uint32_t size) {
        for (int b = 0; b < 4; ++b) bytes[entry + 28 + static_cast<std::size_t>(b)] = static_cast<char>(size >> (8 * b));
    }
    // The clusters of a chain, at most 313.
    std::vector<int> chain(int c) const {
        std::vector<int> out;
        while (c >= 2 && c <= 314 && out.size() < 313) {
            out.push_back(c);
            c = fat(c);
        }
        return out;
    }
};

// A live entry the generator found: its byte offset and where it stands.
struct Entry {
    std::size_t at;
    int folder;  // 0: the root; else the folder's first cluster
    bool isFolder, isLabel;
};

// The live entries of the root and of the folders under it (one cluster
// each, as the base images make them).
std::vector<Entry> liveEntries(const Disk& d) {
    std::vector<Entry> out;
    std::vector<std::pair<std::size_t, int>> folders{{3 * sectorBytes, 0}};
    for (std::size_t f = 0; f < folders.size() && f < 8; ++f) {
        const auto [start, folder] = folders[f];
        const int count = folder == 0 ? 64 : 16;
        for (int i = 0; i < count; ++i) {
            const std::size_t at = start + 32 * static_cast<std::size_t>(i);
            const unsigned b0 = d.u8(at);
            if (b0 == 0x00) break;
            if (b0 == 0xE5 || d.u8(at + 11) == 0x0F || b0 == '.') continue;
            const bool dir = (d.u8(at + 11) & 0x10) != 0, label = (d.u8(at + 11) & 0x08) != 0;
            out.push_back({at, folder, dir, label});
            if (dir && d.first(at) >= 2 && d.first(at) <= 314)
                folders.emplace_back(static_cast<std::size_t>(d.first(at) + 5) * sectorBytes, d.first(at));
        }
    }
    return out;
}

std::vector<std::size_t> erasedRootEntries(const Disk& d) {
    std::vector<std::size_t> out;
    for (int i = 0; i < 64; ++i) {
        const std::size_t at = 3 * sectorBytes + 32 * static_cast<std::size_t>(i);
        if (d.u8(at) == 0xE5 && d.u8(at + 1) != 0xF6) out.push_back(at);
    }
    return out;
}

// One random edit; its name for the failure message.
std::string damage(Disk& d, std::mt19937& rng) {
    auto pick = [&rng](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    auto number = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::vector<Entry> live = liveEntries(d);
    std::vector<Entry> files, withChain;
    for (const Entry& e : live) {
        if (!e.isLabel && !e.isFolder) files.push_back(e);
        if (!e.isLabel && !d.chain(d.first(e.at)).empty()) withChain.push_back(e);
    }
    switch (number(0, 13)) {
    case 0:  // a cluster under a live chain freed
        if (withChain.empty()) break;
        {
            const std::vector<int> c = d.chain(d.first(withChain[pick(withChain.size())].at));
            d.setFat(c[pick(c.size())], 0);
            return "freed under a chain";
        }
    case 1:  // a loop
        if (withChain.empty()) break;
        {
            const std::vector<int> c = d.chain(d.first(withChain[pick(withChain.size())].at));
            d.setFat(c.back(), c[pick(c.size())]);
            return "loop";
        }
    case 2:  // a cross-link, into or out of a folder
        if (withChain.size() < 2) break;
        {
            const Entry& a = withChain[pick(withChain.size())];
            const Entry& b = withChain[pick(withChain.size())];
            if (a.at == b.at) break;
            const std::vector<int> ca = d.chain(d.first(a.at)), cb = d.chain(d.first(b.at));
            d.setFat(ca.back(), cb[pick(cb.size())]);
            return "cross-link";
        }
    case 3: {  // a lost chain
        int prev = -1;
        for (int k = number(1, 3); k > 0; --k) {
            const int c = number(2, 314);
            if (d.fat(c) != 0) continue;
            d.setFat(c, 0xFFF);
            if (prev > 0) d.setFat(prev, c);
            prev = c;
        }
        return "lost chain";
    }
    case 4: {  // an odd name
        if (live.empty()) break;
        static const char odd[] = {'?', '*', '\x01', 'a', '\x7F', '.', '+', ' ', '\x05', '\xE9', '/', '"'};
        const Entry& e = live[pick(live.size())];
        d.bytes[e.at + pick(11)] = odd[pick(sizeof odd)];
        return "odd name";
    }
    case 5: {  // a size
        if (live.empty()) break;
        const Entry& e = live[pick(live.size())];
        d.setSize(e.at, static_cast<std::uint32_t>(number(0, 3) == 0 ? 0 : number(1, 200000)));
        return "size";
    }
    case 6:  // two entries of one name in one folder
        for (const Entry& a : live)
            for (const Entry& b : live)
                if (a.at != b.at && a.folder == b.folder && !a.isLabel && !b.isLabel && number(0, 3) == 0) {
                    d.bytes.replace(b.at, 11, d.bytes, a.at, 11);
                    return "same name";
                }
        break;
    case 7:  // "." or ".." in the root
        for (const Entry& e : files)
            if (e.folder == 0) {
                d.bytes.replace(e.at, 11, number(0, 1) ? ".          " : "..         ");
                return "dot in the root";
            }
        break;
    case 8:  // the volume label given a cluster
        for (const Entry& e : live)
            if (e.isLabel) {
                d.setFirst(e.at, number(2, 314));
                return "label cluster";
            }
        break;
    case 9:  // a first cluster moved
        if (live.empty()) break;
        d.setFirst(live[pick(live.size())].at, number(0, 320));
        return "first cluster";
    case 10:  // an entry erased, its chain left
        if (files.empty()) break;
        d.bytes[files[pick(files.size())].at] = static_cast<char>(0xE5);
        return "erased, chain kept";
    case 11:  // the copies differ
        d.setFat(number(2, 314), number(0, 0xFFF), number(1, 2));
        return "copies differ";
    case 12:  // a folder without a first cluster
        for (const Entry& e : live)
            if (e.isFolder) {
                d.setFirst(e.at, 0);
                return "folder without cluster";
            }
        break;
    case 13:  // the boot sector's sector size
        d.bytes[11] = 0;
        d.bytes[12] = 4;
        return "1024 bytes per sector";
    }
    return "";
}

// fsck.fat -n's findings: each a path or message line with the lines
// indented under it.
std::multiset<std::string> fsckFindings(const fs::path& image, int* status = nullptr) {
    const test_support::CommandResult r = runCommand("fsck.fat -n " + shellQuote(image.string()) + " 2>&1");
    if (status) *status = r.status;
    std::multiset<std::string> findings;
    std::istringstream in(r.output);
    std::string line, finding;
    auto close = [&] {
        if (!finding.empty()) findings.insert(finding);
        finding.clear();
    };
    while (std::getline(in, line)) {
        if (line.empty() || line.rfind("fsck.fat ", 0) == 0 || line == "Leaving filesystem unchanged." ||
            line.rfind(image.string() + ":", 0) == 0 || line.rfind("Checking", 0) == 0)
            continue;
        if (line.rfind("  ", 0) != 0) close();
        finding += line + "\n";
    }
    close();
    return findings;
}

// The base diskettes: one by mtools with a label, one by mkfs.fat; each with
// files and erased files in the root, in SUB and in SUB\DEEP.
std::vector<std::string> baseImages(const ScratchFolder& dir) {
    std::vector<std::string> bases;
    for (const std::string format :
         {"mformat -C -f 160 -v DISKETTE -i IMG ::", "mkfs.fat -C -g 1/8 -s 1 -f 2 -M 0xFE -r 64 IMG 160"}) {
        const fs::path image = dir / "base.img";
        fs::remove(image);
        std::string make = format;
        make.replace(make.find("IMG"), 3, shellQuote(image.string()));
        const std::string img = " -i " + shellQuote(image.string()) + " ";
        std::string script = "export MTOOLS_SKIP_CHECK=1 MTOOLS_NO_VFAT=1; " + make + " >/dev/null && mmd" + img +
                             "::SUB ::SUB/DEEP";
        int n = 0;
        for (const char* where : {"::", "::SUB/", "::SUB/DEEP/", "::", "::SUB/", "::"}) {
            const std::string name = "F" + std::to_string(n) + ".TXT";
            writeFile(dir / name, std::string(static_cast<std::size_t>(200 + 700 * n), static_cast<char>('a' + n)));
            script += " && mcopy" + img + shellQuote((dir / name).string()) + " " + where + name;
            ++n;
        }
        script += " && mdel" + img + "::F3.TXT ::SUB/F4.TXT";
        if (runCommand(script + " >/dev/null 2>&1").status != 0) return {};
        bases.push_back(readFile(image));
    }
    return bases;
}

TEST(FsckAgreement, ListFindsDamageWhereverFsckDoesAndWritesAddNoFinding) {
    if (!haveMtools() || runCommand("command -v fsck.fat && command -v mkfs.fat").status != 0)
        GTEST_SKIP() << "mtools and dosfstools are needed";
    ScratchFolder dir;
    const std::vector<std::string> bases = baseImages(dir);
    ASSERT_EQ(bases.size(), 2u);
    const int images = envNumber("DIRMEND_FSCK_IMAGES", 60);
    const unsigned seed = static_cast<unsigned>(envNumber("DIRMEND_FSCK_SEED", 23));
    std::mt19937 rng(seed);
    const fs::path image = dir / "disk.img";
    int damaged = 0, written = 0;
    for (int n = 0; n < images; ++n) {
        Disk d{bases[static_cast<std::size_t>(n) % bases.size()]};
        std::string edits;
        for (int k = std::uniform_int_distribution<int>(1, 3)(rng); k > 0; --k) edits += damage(d, rng) + "; ";
        writeFile(image, d.bytes);
        fs::remove(image.string() + ".undo");
        int fsckStatus = 0;
        const std::multiset<std::string> before = fsckFindings(image, &fsckStatus);
        const RunResult listed = runProgram(DIRMEND_BIN, {"--list", image.string()});
        const std::string where = "image " + std::to_string(n) + " (seed " + std::to_string(seed) + "): " + edits;
        if (fsckStatus != 0) {
            ++damaged;
            EXPECT_EQ(listed.status, 1) << where << "\nfsck.fat found:\n"
                                        << [&] {
                                               std::string all;
                                               for (const std::string& f : before) all += f;
                                               return all;
                                           }()
                                        << listed.out.substr(listed.out.find("\n\n") + 1);
        }

        // A write of DIRMEND's on the same image.
        std::uniform_int_distribution<int> selection(4, 6);
        const int s = selection(rng);
        int file = std::uniform_int_distribution<int>(1, 12)(rng);
        if (s == 4) {
            const std::vector<std::size_t> erased = erasedRootEntries(d);
            if (erased.empty()) continue;
            file = static_cast<int>((erased[rng() % erased.size()] - 3 * sectorBytes) / 32) + 1;
        }
        writeFile(dir / "keys", std::to_string(s) + "y " + std::to_string(file) + "<Enter>7");
        runProgram(DIRMEND_BIN, {"--keys", (dir / "keys").string(), "--screen", "/dev/null", image.string()});
        const std::string after = readFile(image);
        if (after == d.bytes) continue;
        ++written;
        std::string recovered;
        if (s == 4) {
            const std::size_t at = 3 * sectorBytes + 32 * static_cast<std::size_t>(file - 1);
            std::string name = after.substr(at, 8), ext = after.substr(at + 8, 3);
            while (!name.empty() && name.back() == ' ') name.pop_back();
            while (!ext.empty() && ext.back() == ' ') ext.pop_back();
            recovered = "/" + name + (ext.empty() ? "" : "." + ext) + "\n  File size is ";
        }
        for (const std::string& f : fsckFindings(image)) {
            if (before.count(f) != 0) continue;
            if (!recovered.empty() && f.rfind(recovered, 0) == 0) continue;
            ADD_FAILURE() << where << "selection " << s << " file " << file << " added:\n" << f;
        }
    }
    std::printf("%d images, %d with damage fsck.fat finds, %d written\n", images, damaged, written);
}

}  // namespace
}  // namespace dirmend::testing
