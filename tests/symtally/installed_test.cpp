// SYMTALLY installed as a distribution would install it: into a prefix that
// root owns, run by a user who may write nothing there. Each user's options
// are saved into the user's own data folder, which starts out from the
// delivered files; the delivered folder is never written, and saved options
// outlast a reinstall.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"

namespace symtally::installed {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::runCommand;
using test_support::shellQuote;
using test_support::writeFile;

constexpr int nobody = 65534;

struct Installation {
    test_support::ScratchFolder dir{"symtally-installed"};
    fs::path prefix = dir / "prefix", home = dir / "home";

    Installation() {
        // The user must reach the prefix and their own home through the
        // scratch folder.
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        fs::create_directories(home);
        if (::chown(home.c_str(), nobody, nobody) != 0) ADD_FAILURE() << "cannot give the home folder away";
    }
    bool install() {
        return runCommand("cmake --install " + shellQuote(BUILD_DIR) + " --prefix " + shellQuote(prefix.string()) +
                          " >/dev/null 2>&1")
                   .status == 0;
    }
    // Runs the installed program as the user, in the home folder, with
    // `environment` (HOME and the like) and `keys`; returns the exit status.
    int run(const std::string& environment, const std::string& keys) {
        writeFile(home / "keys", keys);
        ::chown((home / "keys").c_str(), nobody, nobody);
        return runCommand("cd " + shellQuote(home.string()) + " && setpriv --reuid=" + std::to_string(nobody) +
                          " --regid=" + std::to_string(nobody) + " --clear-groups env -i PATH=/usr/bin:/bin " +
                          environment + " " + shellQuote((prefix / "bin" / "symtally").string()) +
                          " --keys keys --screen screen --printer out.prn --clock '12-05-1983 10:15:20'" +
                          " >/dev/null 2>err; echo $?")
            .output == "0\n"
                   ? 0
                   : 1;
    }
    std::string row(int number) {
        std::istringstream in(readFile(home / "screen"));
        std::string line;
        for (int i = 1; i <= number; ++i) std::getline(in, line);
        return line;
    }
};

// From the title to the change question, option 3 becomes 900, saved; back
// at the drive question ends the program.
const std::string saveOption3 = "<Enter>Y<Enter>3<Enter>900<Enter><Enter>Y<Enter><Up>";

TEST(Installed, EachUserSavesOptionsIntoTheirOwnDataFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to install as root and run as another user";
    if (runCommand("command -v setpriv >/dev/null").status != 0) GTEST_SKIP() << "setpriv is missing";
    Installation i;
    ASSERT_TRUE(i.install());
    const fs::path delivered = i.prefix / "share" / "symtally" / "TALLYOPT";
    const std::string deliveredOptions = readFile(delivered);
    ASSERT_EQ(deliveredOptions, ".BAS,1,65529\r\n\x1a");

    const std::string homeOnly = "HOME=" + shellQuote(i.home.string());
    ASSERT_EQ(i.run(homeOnly, saveOption3), 0) << readFile(i.home / "err") << readFile(i.home / "screen");
    const fs::path own = i.home / ".local" / "share" / "symtally";
    EXPECT_EQ(readFile(own / "TALLYOPT"), ".BAS,1,900\r\n\x1a");
    EXPECT_EQ(readFile(delivered), deliveredOptions) << "the delivered folder is never written";
    struct stat st {};
    ASSERT_EQ(::stat(own.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, static_cast<uid_t>(nobody));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(fs::exists(own / "TALLYWDS.DAT")) << "the word list is read from the delivered folder";

    // A rebuild and reinstall put the delivered files back; the user's
    // options stay theirs. The options list shows option 3 (row 11).
    ASSERT_TRUE(i.install());
    EXPECT_EQ(i.run(homeOnly, "<Enter>"), 1);
    EXPECT_EQ(i.row(11).substr(57, 3), "900") << readFile(i.home / "screen");

    // XDG_DATA_HOME, when set, is the data home.
    const fs::path xdg = i.home / "data";
    ASSERT_EQ(i.run(homeOnly + " XDG_DATA_HOME=" + shellQuote(xdg.string()),
                    "<Enter>Y<Enter>3<Enter>777<Enter><Enter>Y<Enter><Up>"),
              0)
        << readFile(i.home / "err");
    EXPECT_EQ(readFile(xdg / "symtally" / "TALLYOPT"), ".BAS,1,777\r\n\x1a");
    EXPECT_EQ(readFile(own / "TALLYOPT"), ".BAS,1,900\r\n\x1a");
    EXPECT_EQ(readFile(delivered), deliveredOptions);
}

// Without a folder of the user's (HOME unset or relative, no
// XDG_DATA_HOME) B: is the delivered folder alone: read, never written,
// even where the prefix could be written. A save fails with its reason.
TEST(Installed, WithoutAFolderOfTheUsersTheDeliveredDataIsOnlyRead) {
    Installation i;
    ASSERT_TRUE(i.install());
    const fs::path delivered = i.prefix / "share" / "symtally" / "TALLYOPT";
    const std::string deliveredOptions = readFile(delivered);
    const struct {
        std::string environment, reason;
    } cases[] = {
        {"", "no per-user folder: HOME is not set"},
        {"HOME=home XDG_DATA_HOME=data", "no per-user folder: HOME is not an absolute path (home)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        writeFile(i.home / "keys", saveOption3);
        const test_support::CommandResult r = runCommand(
            "cd " + shellQuote(i.home.string()) + " && env -i PATH=/usr/bin:/bin " + c.environment + " " +
            shellQuote((i.prefix / "bin" / "symtally").string()) +
            " --keys keys --screen screen --printer out.prn --clock '12-05-1983 10:15:20' >/dev/null 2>err; echo $?");
        EXPECT_EQ(r.output, "1\n");
        EXPECT_EQ(readFile(i.home / "err"), "symtally: cannot write B:TALLYOPT: " + c.reason + "\n");
        EXPECT_NE(i.row(23).find("ERR=  75"), std::string::npos) << readFile(i.home / "screen");
        EXPECT_EQ(readFile(delivered), deliveredOptions) << "the delivered folder is never written";
        EXPECT_FALSE(fs::exists(i.home / "home")) << "no folder is made from a relative HOME";
        EXPECT_FALSE(fs::exists(i.home / "data"));
    }
    // The options it read are the delivered ones.
    writeFile(i.home / "keys", "<Enter>");
    runCommand("cd " + shellQuote(i.home.string()) + " && env -i PATH=/usr/bin:/bin " +
               shellQuote((i.prefix / "bin" / "symtally").string()) +
               " --keys keys --screen screen --clock '12-05-1983 10:15:20' >/dev/null 2>&1");
    EXPECT_EQ(i.row(11).substr(55, 5), "65529") << readFile(i.home / "screen");
}

}  // namespace
}  // namespace symtally::installed
