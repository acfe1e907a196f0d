// The undo backup of a diskette image: IMAGE.undo, beside the image. It keeps
// the last 16 changes, oldest first; each holds the time, what made the
// change, the sectors it watched (all of which must still hold what it left
// there for an undo) and those it wrote, and the watched sectors as they
// were before and after. The file:
//
//   "diskette undo backup 1\n"
//   per change: "change S WF WC F C YYYY-MM-DD HH:MM:SS +ZZZZ WHAT\n", then
//   WC sectors before and WC sectors after
//
// S is W while the image is being written, D once the write is on the disk,
// U while it is being undone. The backup is replaced whole (a new file beside
// it, synced, renamed over it, the folder synced); only S is changed in place.
#pragma once
#include <string>
#include <vector>

namespace platform::undo {

inline constexpr int changesKept = 16;
inline constexpr int maxWatchedSectors = 16;

inline constexpr char writing = 'W';
inline constexpr char written = 'D';
inline constexpr char undoing = 'U';

struct Record {
    char state = writing;
    int watchFirst = 0, watchCount = 0, first = 0, count = 0;
    std::string when;    // local time of the change
    std::string what;    // code page 437, no line end
    std::string before;  // watchCount sectors
    std::string after;
};

// IMAGE.undo for IMAGE.
std::string backupPath(const std::string& imagePath);

// The host's local time now, "YYYY-MM-DD HH:MM:SS +ZZZZ".
std::string timeNow();

// Reads the backup at `path`; no file is an empty backup. False, with the
// reason in `error`, for a file that cannot be read or is no undo backup.
bool load(const std::string& path, std::vector<Record>& records, std::string& error);

// Makes the backup at `path` hold `records` (no records: removes it).
bool save(const std::string& path, const std::vector<Record>& records, std::string& error);

// Sets the state of the last of `records`, as saved at `path`, in place.
bool markLast(const std::string& path, std::vector<Record>& records, char state, std::string& error);

}  // namespace platform::undo
