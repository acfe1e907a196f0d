// Drives A: to D: as host folders. A DOS file name never leaves its drive's
// folder: a name holding "/" or "\", or the names "." and "..", name no file.
// Names are matched against the folder's entries without regard to case.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "devices/drive_letter.h"

namespace platform {

class Drives {
public:
    // Drive letters 'A' to 'D' (either case); other letters are ignored.
    void map(char letter, std::string folder);
    // A drive of the user's own over a delivered folder that is never
    // written: files are found in `folder` first, then in `delivered`;
    // every file written goes to `folder`, made when first needed.
    void mapOverDelivered(char letter, std::string folder, std::string delivered);
    // A drive that is only read: `folder` (a delivered folder, when the user
    // has no folder of their own). Every file written there is refused;
    // `reason` says why ("no per-user folder: HOME is not set").
    void mapReadOnly(char letter, std::string folder, std::string reason);
    // Why nothing may be written on the drive; empty when it may be.
    std::string readOnlyReason(char letter) const;
    bool mapped(char letter) const;
    // The delivered folder under a drive; empty for a plain drive.
    std::string delivered(char letter) const;
    // Makes the drive's folder, with its parents, for the user alone, when
    // it is missing and the drive lies over a delivered folder. False with
    // `error` (an errno value) when there is no folder to write into.
    bool makeFolder(char letter, int& error) const;
    // The folder of a mapped drive; empty when not mapped.
    std::string folder(char letter) const;

    // True when `dosName` may name a file at all (no separator, not "." or
    // "..", not empty).
    static bool validName(std::string_view dosName);

    // The host path of an existing regular file of that name on the drive,
    // matched without regard to case; nothing when the drive is not mapped,
    // the name is not valid or no such file exists.
    std::optional<std::string> existing(char letter, std::string_view dosName) const;
    // The host path under which a file of that name is to be written: the
    // existing file's own host name when there is one, otherwise the name in
    // capitals (or as it stands, `asGiven`). Nothing when the drive is not
    // mapped, is only read, or the name is invalid.
    std::optional<std::string> forWriting(char letter, std::string_view dosName, bool asGiven = false) const;

    // A program that DOS starts by a name without extension: the file of
    // that name, or of that name with ".EXE", that the host can execute (a
    // native executable or a "#!" script; a DOS program is passed over).
    // Nothing when there is none (the program is "not found").
    std::optional<std::string> program(char letter, std::string_view dosName) const;

private:
    std::array<std::string, driveCount> folders_, delivered_, readOnly_;
};

// Splits "B:NAME.EXT" into its drive letter (or `defaultDrive` when none is
// given) and the rest.
struct DrivePath {
    char drive;
    std::string name;
};
DrivePath splitDrive(std::string_view text, char defaultDrive);

}  // namespace platform
