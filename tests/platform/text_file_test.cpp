/*
 * Tests the text file reader and writer against a scratch folder mapped as drive A. The lines and
 * items helpers write the given bytes to a file and read it to its end with readLine or readItem.
 * They then demand pastEnd from one more read, so each case states the complete split of a file.
 * Reader cases cover CR, LF and CRLF ends, the byte 26 that ends a file, cuts at 255 characters
 * and quoted items. Writer cases check capitals for new names, the trailing 26, replacement only
 * at close, the kept mode, and the error code each failure returns.
 */
#include "devices/text_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "tests/support/scratch_folder.h"

namespace platform {
namespace {

using test_support::ScratchFolder;
namespace fs = std::filesystem;

// Each test gets a fresh folder mapped as drive A. Every name opened below resolves inside it, and
// it is removed afterwards.
struct TextFileTest : ::testing::Test {
    ScratchFolder a;
    Drives drives;
    TextFileTest() { drives.map('A', a.str()); }

    // Every line of `bytes` as readLine gives them.
    std::vector<std::string> lines(const std::string& bytes, std::size_t max = 255) {
        // IN.TXT is overwritten on each call, so one test can run many cases in sequence.
        a.put("IN.TXT", bytes);
        TextFileReader r;
        EXPECT_EQ(r.open(drives, 'A', "IN.TXT"), fileError::none);
        std::vector<std::string> out;
        std::string line;
        // The loop stops on atEnd rather than on an error code. The pastEnd check after it proves
        // atEnd and readLine agree, with no line lost or invented at the end.
        while (!r.atEnd()) {
            EXPECT_EQ(r.readLine(line, max), fileError::none);
            out.push_back(line);
        }
        EXPECT_EQ(r.readLine(line, max), fileError::pastEnd);
        return out;
    }
    // Every item of `bytes` as readItem gives them.
    std::vector<std::string> items(const std::string& bytes) {
        a.put("IN.TXT", bytes);
        TextFileReader r;
        EXPECT_EQ(r.open(drives, 'A', "IN.TXT"), fileError::none);
        std::vector<std::string> out;
        std::string item;
        // The guard caps the loop at 1000 items, so a reader that never reports pastEnd fails the
        // test instead of hanging.
        for (int guard = 0; guard < 1000 && r.readItem(item) == fileError::none; ++guard) out.push_back(item);
        // The loop stopped on the first code other than none, and this demands that a further call
        // gives pastEnd, not some other error.
        EXPECT_EQ(r.readItem(item), fileError::pastEnd);
        return out;
    }
};

using Lines = std::vector<std::string>;

// In A\n\rB the LF ends A and the lone CR then ends an empty line, giving three lines. CRLF counts
// as one end, so \r\n\r\n is two empty lines. Byte 26 ends the file wherever it stands, even
// mid-line, and a NUL inside a line is kept as data.
TEST_F(TextFileTest, LineEnds) {
    const struct {
        std::string bytes;
        Lines expected;
    } cases[] = {
        {"10 A\r\n20 B\r\n", {"10 A", "20 B"}},
        {"A\rB\nC\r\nD", {"A", "B", "C", "D"}},
        {"A\n\rB", {"A", "", "B"}},
        {"\r\n\r\n", {"", ""}},
        {"", {}},
        {"AB\x1a" "CD\r\nEF", {"AB"}},
        {"AB\r\n\x1a\r\nCD", {"AB"}},
        {"\x1a", {}},
        {std::string("A\0B\r\n", 5), {std::string("A\0B", 3)}},
    };
    for (const auto& c : cases) EXPECT_EQ(lines(c.bytes), c.expected) << c.bytes;
}

TEST_F(TextFileTest, LongLinesAreCutAnd255FollowedByItsEndIsOneLine) {
    const std::string x300(300, 'x'), y255(255, 'y');
    // A line longer than max is cut into pieces of max characters: 300 x's with max 255 give 255
    // and then 45.
    EXPECT_EQ(lines(x300 + "\r\nZ"), (Lines{std::string(255, 'x'), std::string(45, 'x'), "Z"}));
    // Exactly 255 characters followed by CRLF are one line, not 255 plus an empty one, so the line
    // end right after a full piece is consumed with it.
    EXPECT_EQ(lines(y255 + "\r\nZ"), (Lines{y255, "Z"}));
    // With max 3, ABCDEFG gives ABC, DEF and G.
    EXPECT_EQ(lines("ABCDEFG\n", 3), (Lines{"ABC", "DEF", "G"}));
}

// Items end at a comma or a CR, and blanks and LFs before an item are skipped. "AB"CD,E gives AB,
// CD and E, so text right after a closing quote starts a new item. A,,B has an empty middle item,
// but the trailing comma in A, adds none. Blanks and LFs alone, as in the last case, make no item
// at all.
TEST_F(TextFileTest, Items) {
    const struct {
        std::string bytes;
        Lines expected;
    } cases[] = {
        // The options file as written, and with the one-blank extension.
        {".S,1,65529\r\n\x1a", {".S", "1", "65529"}},
        {" ,1,65529\r\n\x1a", {"", "1", "65529"}},
        // Blanks before a value are skipped, blanks inside and after it kept.
        {"  AB CD ,X", {"AB CD ", "X"}},
        // A quoted value holds commas; blanks and one separator after it go.
        {"\"A,B\"  , C\r\nD", {"A,B", "C", "D"}},
        {"\"A,B\"\r\nC", {"A,B", "C"}},
        {"\"open to the end", {"open to the end"}},
        {"\"AB\"CD,E", {"AB", "CD", "E"}},
        // Line feeds before an item are skipped; a CR ends an item.
        {"\n\nABS(\r\nAND\n\\\r\n", {"ABS(", "AND", "\\"}},
        {"A\rB", {"A", "B"}},
        {"A\r\n\r\nB", {"A", "", "B"}},
        {"A,,B", {"A", "", "B"}},
        {"A,", {"A"}},
        {"A,B\x1a,C", {"A", "B"}},
        {"", {}},
        {" \n \n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(items(c.bytes), c.expected) << c.bytes;
}

TEST_F(TextFileTest, LongItemsKeep255CharactersAndTheNextItemStaysInStep) {
    const std::string long300(300, 'w');
    // The item keeps its first 255 characters and the rest is discarded up to its separator, so
    // NEXT still arrives as the following item.
    EXPECT_EQ(items(long300 + ",NEXT"), (Lines{std::string(255, 'w'), "NEXT"}));
    // The same holds when the long item is quoted.
    EXPECT_EQ(items("\"" + long300 + "\",NEXT"), (Lines{std::string(255, 'w'), "NEXT"}));
}

TEST_F(TextFileTest, PastEndStaysPastEnd) {
    a.put("ONE", "X\r\n\x1a");
    TextFileReader r;
    // The file was put as ONE but opens as one, so the name lookup ignores case.
    ASSERT_EQ(r.open(drives, 'A', "one"), fileError::none);
    std::string item = "stale";
    EXPECT_EQ(r.readItem(item), fileError::none);
    EXPECT_EQ(item, "X");
    // The CRLF and 26 after the only item already count as the end.
    EXPECT_TRUE(r.atEnd());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.readItem(item), fileError::pastEnd);
        // On pastEnd readItem empties its output rather than leaving the earlier value.
        EXPECT_EQ(item, "");
        EXPECT_EQ(r.readLine(item), fileError::pastEnd);
    }
}

TEST_F(TextFileTest, OpenTellsNotFoundFromOtherFailures) {
    fs::create_directory(a / "DIR");
    TextFileReader r;
    EXPECT_EQ(r.open(drives, 'A', "MISSING"), fileError::notFound);
    EXPECT_EQ(r.open(drives, 'B', "ANY"), fileError::notFound);
    // An existing directory also counts as notFound, not as an access failure.
    EXPECT_EQ(r.open(drives, 'A', "DIR"), fileError::notFound);
    // A name that climbs out of the drive folder, like an empty name, is refused as badName before
    // any lookup.
    EXPECT_EQ(r.open(drives, 'A', "../etc/passwd"), fileError::badName);
    EXPECT_EQ(r.open(drives, 'A', ""), fileError::badName);
    // A failed open leaves the reader closed.
    EXPECT_FALSE(r.isOpen());
    std::string line;
    EXPECT_EQ(r.readLine(line), fileError::pastEnd);  // nothing open reads as an ended file
}

TEST_F(TextFileTest, WriterMakesANewFileInCapitalsEndedBy26) {
    {
        TextFileWriter w;
        ASSERT_EQ(w.create(drives, 'A', "tallyopt"), fileError::none);
        EXPECT_EQ(w.write(".S,1,65529"), fileError::none);
        EXPECT_EQ(w.write("\r\n"), fileError::none);
        EXPECT_EQ(w.close(), fileError::none);
    }
    // The new file's name is stored in capitals, and close appended the byte 26.
    EXPECT_EQ(a.names(), (Lines{"TALLYOPT"}));
    EXPECT_EQ(a.read("TALLYOPT"), ".S,1,65529\r\n\x1a");
}

TEST_F(TextFileTest, WriterReplacesAFileUnderItsOwnNameAndMode) {
    a.put("tallyopt", "old");
    ::chmod((a / "tallyopt").c_str(), 0640);
    TextFileWriter w;
    ASSERT_EQ(w.create(drives, 'A', "TALLYOPT"), fileError::none);
    w.write("new");
    // Writes go elsewhere until close, so the old content stays readable in the meantime.
    EXPECT_EQ(a.read("tallyopt"), "old");  // nothing is replaced before the close
    ASSERT_EQ(w.close(), fileError::none);
    // The existing spelling tallyopt is kept although the create named TALLYOPT, and no other file
    // is left in the folder.
    EXPECT_EQ(a.names(), (Lines{"tallyopt"}));
    EXPECT_EQ(a.read("tallyopt"), "new\x1a");
    struct stat st {};
    ASSERT_EQ(::stat((a / "tallyopt").c_str(), &st), 0);
    // The replacement keeps the old file's permission bits, 0640 here.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(TextFileTest, AnUnfinishedWriterLeavesTheOldFileAlone) {
    a.put("TALLYOPT", "old");
    {
        TextFileWriter w;
        ASSERT_EQ(w.create(drives, 'A', "TALLYOPT"), fileError::none);
        w.write("half a fi");
    }
    // The writer was destroyed without close, so its bytes are dropped and no extra file remains
    // beside the old one.
    EXPECT_EQ(a.names(), (Lines{"TALLYOPT"}));
    EXPECT_EQ(a.read("TALLYOPT"), "old");
}

TEST_F(TextFileTest, AFailedWriteLeavesTheOldFileAlone) {
    a.put("TALLYOPT", "old");
    // A file size limit makes the host refuse the write.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Twenty blocks of 512 bytes (10240 in all) must pass this 1000-byte limit.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    int wrote = fileError::none, closed = fileError::none;
    {
        TextFileWriter w;
        if (w.create(drives, 'A', "TALLYOPT") == fileError::none) {
            const std::string block(512, 'b');
            // The loop stops at the first write that does not return none.
            for (int i = 0; i < 20 && wrote == fileError::none; ++i) wrote = w.write(block);
            closed = w.close();
        }
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and handler are restored before the checks, so later tests run without them.
    std::signal(SIGXFSZ, oldHandler);
    // Whatever the writes returned, close must report ioError and leave the old file in place.
    EXPECT_EQ(closed, fileError::ioError);
    EXPECT_EQ(a.names(), (Lines{"TALLYOPT"}));
    EXPECT_EQ(a.read("TALLYOPT"), "old");
}

TEST_F(TextFileTest, WriterFailuresAreCodesNeverCrashes) {
    TextFileWriter w;
    EXPECT_EQ(w.create(drives, 'B', "X"), fileError::pathError);   // drive not mapped
    // After a failed create, write and close repeat that failure rather than acting on a stale
    // file.
    EXPECT_EQ(w.write("data"), fileError::pathError);              // and it stays failed
    EXPECT_EQ(w.close(), fileError::pathError);
    EXPECT_EQ(w.create(drives, 'A', "a/b"), fileError::badName);
    EXPECT_EQ(w.create(drives, 'A', ".."), fileError::badName);

    Drives gone;
    gone.map('C', (a / "no such folder").string());
    EXPECT_EQ(w.create(gone, 'C', "X"), fileError::pathError);
    Drives system;
    system.map('D', "/proc");  // a folder nobody, not even root, can add files to
    EXPECT_EQ(w.create(system, 'D', "X"), fileError::pathError);

    fs::create_directory(a / "SUB");
    // sub matches the existing directory SUB regardless of case, so creating over it is an
    // accessError and nothing new appears.
    EXPECT_EQ(w.create(drives, 'A', "sub"), fileError::accessError);
    EXPECT_EQ(a.names(), (Lines{"SUB"}));
}

TEST_F(TextFileTest, AReadOnlyFileIsNotReplaced) {
    // Skipped as root, since mode 0444 would not stop the write.
    if (::geteuid() == 0) GTEST_SKIP() << "root may write every file";
    a.put("KEEP.BAS", "old");
    ::chmod((a / "KEEP.BAS").c_str(), 0444);
    TextFileWriter w;
    EXPECT_EQ(w.create(drives, 'A', "KEEP.BAS"), fileError::accessError);
    EXPECT_EQ(a.read("KEEP.BAS"), "old");
}

TEST_F(TextFileTest, AFolderWithoutWritePermissionIsAPathError) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write every folder";
    ::chmod(a.path().c_str(), 0555);
    TextFileWriter w;
    // The scratch folder restores owner permissions before removal, so this 0555 folder is still
    // cleaned up.
    EXPECT_EQ(w.create(drives, 'A', "NEW"), fileError::pathError);
}

TEST_F(TextFileTest, WrittenFileReadsBack) {
    TextFileWriter w;
    ASSERT_EQ(w.create(drives, 'A', "ROUND.DAT"), fileError::none);
    w.write("\"A,B\",C\r\nLINE TWO\r\n");
    ASSERT_EQ(w.close(), fileError::none);
    TextFileReader r;
    ASSERT_EQ(r.open(drives, 'A', "round.dat"), fileError::none);
    std::string s;
    EXPECT_EQ(r.readItem(s), fileError::none);
    EXPECT_EQ(s, "A,B");
    EXPECT_EQ(r.readItem(s), fileError::none);
    EXPECT_EQ(s, "C");
    // readLine continues from where the readItem calls stopped, so both kinds of read share one
    // position in the file.
    EXPECT_EQ(r.readLine(s), fileError::none);
    EXPECT_EQ(s, "LINE TWO");
    EXPECT_TRUE(r.atEnd());
}

}  // namespace
}  // namespace platform
