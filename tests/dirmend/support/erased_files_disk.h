// Diskettes on which files were written and deleted by mtools, in a random
// order of its seed: files contiguous, files fragmented by earlier deletions,
// files in a subfolder, erased files partly or wholly overwritten by later
// ones. The generator remembers each deleted file's bytes and the clusters
// mshowfat gave it, and which of them later files were written over, so a
// test can tell what an undelete must bring back.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace dirmend::testing {

struct DeletedFile {
    std::string content;
    std::vector<int> clusters;   // as mshowfat gave them before the deletion
    std::set<int> writtenOver;   // of those, the ones a later file was given
};

struct GeneratedDisk {
    // Root files deleted, by their name without its first letter ("03.DAT"
    // for F03.DAT), as the erased entry keeps it.
    std::map<std::string, DeletedFile> deleted;
    // Live files and folders ("F01.DAT", "SUB", "SUB/G02.DAT") with their
    // clusters as mshowfat gives them at the end.
    std::map<std::string, std::vector<int>> live;
};

// "::/F01.DAT <2-5><9>": 2, 3, 4, 5, 9.
inline std::vector<int> showfatClusters(const std::string& line) {
    std::vector<int> clusters;
    for (std::size_t at = line.find('<'); at != std::string::npos; at = line.find('<', at + 1)) {
        const int from = std::atoi(line.c_str() + at + 1);
        const std::size_t dash = line.find('-', at), close = line.find('>', at);
        const int to = dash < close ? std::atoi(line.c_str() + dash + 1) : from;
        for (int c = from; c <= to; ++c) clusters.push_back(c);
    }
    return clusters;
}

inline std::vector<int> clustersOf(const std::filesystem::path& image, const std::string& name) {
    return showfatClusters(mtools("mshowfat", image, shellQuote("::" + name)).output);
}

inline std::string fileName(bool inFolder, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d.DAT", inFolder ? "SUB/G" : "F", number);
    return name;
}

// Makes the diskette for `seed` at `image`, the files' bytes kept in `work`.
inline GeneratedDisk generateErasedFilesDisk(const std::filesystem::path& image, const std::filesystem::path& work,
                                            unsigned seed) {
    std::mt19937 random(seed);
    const auto chance = [&random](int percent) { return static_cast<int>(random() % 100) < percent; };
    GeneratedDisk disk;
    std::filesystem::remove(image);
    mtools("mformat", image, "-C -f 160 ::");
    const bool folder = chance(60);
    if (folder) mtools("mmd", image, "::SUB");

    std::map<std::string, std::string> files;  // live files and their bytes
    int made = 0;
    const auto write = [&](bool inFolder, std::size_t size) {
        const std::string name = fileName(inFolder, made++);
        std::string content(size, '\0');
        for (char& b : content) b = static_cast<char>(random());
        const auto host = work / "content";
        writeFile(host, content);
        if (mtools("mcopy", image, shellQuote(host.string()) + " ::" + name).status != 0) return;  // full
        files[name] = content;
        const std::vector<int> given = clustersOf(image, name);
        for (auto& [gone, file] : disk.deleted) {
            for (int c : given) {
                if (std::find(file.clusters.begin(), file.clusters.end(), c) != file.clusters.end())
                    file.writtenOver.insert(c);
            }
        }
    };
    const auto erase = [&](const std::string& name) {
        if (files.count(name) == 0) return;  // never written: the diskette was full
        if (name.find('/') == std::string::npos)
            disk.deleted[name.substr(1)] = DeletedFile{files[name], clustersOf(image, name), {}};
        mtools("mdel", image, "::" + name);
        files.erase(name);
    };
    const int steps = 10 + static_cast<int>(random() % 12);
    for (int step = 0; step < steps; ++step) {
        if (files.empty() || chance(62)) {
            std::size_t size = chance(5) ? 0 : chance(40) ? 1 + random() % 1024 : 1 + random() % 9000;
            if (chance(5)) size = 512 * (1 + random() % 8);
            write(folder && chance(25), size);
        } else {
            auto victim = files.begin();
            std::advance(victim, static_cast<long>(random() % files.size()));
            erase(victim->first);
        }
    }
    if (chance(60)) {
        // A file written into the gap an earlier deletion left runs on
        // behind the file after the gap; deleted, its contiguous clusters
        // cross that file.
        const int gap = made;
        write(false, 1024);
        write(false, 1024);
        erase(fileName(false, gap));
        write(false, 2048);
        erase(fileName(false, gap + 2));
    }
    if (chance(30)) {
        // An empty file keeps no cluster.
        write(false, 0);
        erase(fileName(false, made - 1));
    }
    for (const auto& [name, content] : files) disk.live[name] = clustersOf(image, name);
    if (folder) disk.live["SUB"] = clustersOf(image, "SUB");
    return disk;
}

// How many generated diskettes a test runs: `suite`, or more from
// DIRMEND_GENERATED_DISKS (scripts/check-undelete.sh).
inline int generatedDiskCount(int suite) {
    const char* more = std::getenv("DIRMEND_GENERATED_DISKS");
    return more && std::atoi(more) > 0 ? std::atoi(more) : suite;
}

}  // namespace dirmend::testing
