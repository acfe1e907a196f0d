// The main sequence: the name, the checks, the questions and the output
// file, with the console text of each way through.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "console/console.h"
#include "support/tagn_folder.h"
#include "tagn/messages.h"

namespace tagn_test {
namespace {

// The single byte that every expected output ends with and that the sources here end with too;
// tests add it after CrLf text so that whole files compare byte for byte.
const std::string eof = "\x1a";
// Both texts begin with CR LF because the expected console is built by joining pieces exactly as
// the program writes them; a change in spacing must be made here as well.
const std::string prompt = "\r\nEnter input file name: ";
const std::string question = "\r\nOK to proceed? (y/n): ";
const std::string smallSource = CrLf({"!A PRINT 1", "GOTO !A"}) + eof;
const std::string smallOutput = CrLf({"10 PRINT 1", "20 GOTO 10"}) + eof;

// Each refused line is echoed after the prompt and closed with a bare CR, then the prompt is
// repeated. Lines end in LF or in CR LF, and "B:\r\n" is echoed as "B:" alone, so the CR is not
// taken as part of the name. Drive B is given so that "B:" names a real drive and is still refused
// for having no name part.
TEST(Name, IsAskedForUntilATypedNameHasANamePart) {
    ScratchFolder a, b;
    a.put("PROG.TGS", smallSource);
    // Empty line, a drive alone, wildcards, a drive with no folder, then a
    // name in small letters.
    TagnRun run = RunTagn(a, std::nullopt, "\nB:\r\n*.TGS\nPR?G\nC:PROG\nprog\n", "PROG.BAS", &b);
    EXPECT_EQ(run.output, smallOutput);
    EXPECT_EQ(run.console, std::string(banner) + prompt + "\r" + prompt + "B:\r" + prompt +
                               "*.TGS\r" + prompt + "PR?G\r" + prompt + "C:PROG\r" + prompt +
                               "prog\r" + "\r\n" + "\r\nPass 1:    1 labelled statement(s) found.\r\n" +
                               "\r\nPass 2:    1 label(s) substituted.\r\n");
}

// The drive letter and small letters are typed; the source is read from b and the output lands
// there, so the folder that the run starts in gets no PROG.BAS.
TEST(Name, TypedOnAnotherDriveWritesTheOutputThere) {
    ScratchFolder a, b;
    b.put("PROG.TGS", smallSource);
    TagnRun run = RunTagn(a, std::nullopt, "b:prog.tgs\n", "PROG.BAS", &b);
    EXPECT_FALSE(run.output);
    EXPECT_EQ(b.read("PROG.BAS"), smallOutput);
}

// The echo keeps 14 characters, "ABCDEFGHIJKLMN", with no dot among them; the name part is cut to
// ABCDEFGH and the file is still found as ABCDEFGH.TGS and written as ABCDEFGH.BAS.
TEST(Name, TypedLongerThan14CharactersIsCutAndItsNameTo8) {
    ScratchFolder a;
    a.put("ABCDEFGH.TGS", smallSource);
    TagnRun run = RunTagn(a, std::nullopt, "ABCDEFGHIJKLMNOPQ.TGS\n", "ABCDEFGH.BAS");
    EXPECT_EQ(run.output, smallOutput);
    EXPECT_TRUE(run.console.starts_with(std::string(banner) + prompt + "ABCDEFGHIJKLMN\r\r\n"));
}

// The empty line brings the prompt back; the keyboard input then ends, and the console closes with
// one CR LF after the second prompt.
TEST(Name, TheEndOfTheKeyboardInputAtThePromptEndsTheProgram) {
    ScratchFolder a;
    TagnRun run = RunTagn(a, std::nullopt, "\n");
    EXPECT_EQ(run.console, std::string(banner) + prompt + "\r" + prompt + "\r\n");
}

// A folder part with either slash, a parent folder, another drive and wildcards each give the same
// not-found text. SUB/PROG.TGS exists, so the final check shows that nothing was written beside
// it.
TEST(Name, ThatNamesNoFileInTheDriveFolderIsNotFound) {
    ScratchFolder a;
    std::filesystem::create_directory(a.path() / "SUB");
    a.put("SUB/PROG.TGS", smallSource);
    a.put("PROG.TGS", smallSource);
    const std::string notFound = std::string(banner) + "\r\n\r\nInput file cannot be found.\r\n";
    for (const char* name : {"MISSING", "SUB/PROG", "SUB\\PROG", "../PROG", "C:PROG", "PROG.T?S",
                             "*.TGS"}) {
        TagnRun run = RunTagn(a, name);
        EXPECT_EQ(run.console, notFound) << name;
        EXPECT_FALSE(run.output) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(a.path() / "SUB" / "PROG.BAS"));
}

// "x" is no answer, so the question is asked again; "n" then ends the run with no output made.
TEST(Extension, OtherThanTgsIsQuestionedAndNoEndsBeforeAnythingIsMade) {
    ScratchFolder a;
    a.put("PROG.TXT", smallSource);
    TagnRun run = RunTagn(a, "PROG.TXT", "xn");
    EXPECT_FALSE(run.output);
    EXPECT_EQ(run.console, std::string(banner) + "\r\n" +
                               "\r\nWarning: Input file extension is not .TGS." + question + "x" +
                               question + "n\r\n");
}

// An extended key comes as a zero byte followed by a second byte; both are echoed, the question
// repeats, and a capital "Y" counts as yes.
TEST(Extension, AnExtendedKeyAsksAgainAndYesGoesOn) {
    ScratchFolder a;
    a.put("prog.txt", smallSource);
    TagnRun run = RunTagn(a, "prog.txt", std::string("\0;Y", 3));
    EXPECT_EQ(run.output, smallOutput);
    EXPECT_EQ(run.console, ConsoleOfRun("   1", "   1",
                                        "\r\nWarning: Input file extension is not .TGS." + question +
                                            std::string("\0;", 2) + question + "Y\r\n"));
}

// 257 lines of 255 bytes make 65535 bytes, the largest size accepted; at step 10 from 10 the last
// line is numbered 2570. One byte more is refused before any pass runs.
TEST(Size, A65535ByteFileIsLoadedAnd65536BytesIsTooMuch) {
    std::string line = "REM " + std::string(249, 'X') + "\r\n";  // 255 bytes
    std::string source;
    for (int i = 0; i < 257; ++i) source += line;
    ASSERT_EQ(source.size(), 65535u);
    ScratchFolder a;
    a.put("PROG.TGS", source);
    TagnRun run = RunTagn(a, "PROG");
    ASSERT_TRUE(run.output);
    EXPECT_TRUE(run.output->ends_with("2570 REM " + std::string(249, 'X') + "\r\n" + eof));

    ScratchFolder b;
    b.put("PROG.TGS", source + "X");
    run = RunTagn(b, "PROG");
    EXPECT_FALSE(run.output);
    EXPECT_EQ(run.console, std::string(banner) +
                               "\r\n\r\nFile cannot be processed, is greater than 64K bytes.\r\n");
}

// 40000 bytes of mixed values must still give an output that ends with the end-of-file byte and a
// finished pass 2 report; counts are not checked because they depend on the bytes.
TEST(Size, ABinaryFileIsTranslatedWithoutHarm) {
    std::string source;
    for (int i = 0; i < 40000; ++i) source += static_cast<char>((i * 7919 + i / 13) % 256);
    ScratchFolder a;
    a.put("PROG.TGS", source);
    TagnRun run = RunTagn(a, "PROG");
    ASSERT_TRUE(run.output);
    EXPECT_TRUE(run.output->ends_with(eof));
    EXPECT_TRUE(run.console.ends_with(" label(s) substituted.\r\n"));
}

// The definition is 18 characters counting the '!' and is cut to 16, "!ABCDEFGHIJKLMNO", which is
// exactly the reference, so on yes GOTO gets 10. On no nothing is written; either way the question
// comes before the output is made.
TEST(Pass1, ALabelLongerThan16CharactersAsksBeforeTheOutputIsMade) {
    ScratchFolder a;
    a.put("PROG.TGS", CrLf({"!ABCDEFGHIJKLMNOPQ END", "GOTO !ABCDEFGHIJKLMNO"}) + eof);
    const std::string warning =
        "\r\nWarning: Label(s) exceeding maximum length (16) found. Label(s) truncated.";
    TagnRun run = RunTagn(a, "PROG", "n");
    EXPECT_FALSE(run.output);
    EXPECT_EQ(run.console, std::string(banner) + "\r\n" + warning + question + "n\r\n");

    run = RunTagn(a, "PROG", "y");
    EXPECT_EQ(run.output, CrLf({"10 END", "20 GOTO 10"}) + eof);
    EXPECT_EQ(run.console, ConsoleOfRun("   1", "   1", warning + question + "y\r\n"));
    EXPECT_EQ(run.errors, "PROG.TGS:1: label !ABCDEFGHIJKLMNOPQ cut to 16 characters: !ABCDEFGHIJKLMNO\n");
    EXPECT_FALSE(run.done);
}

// L1 to L256 fill the table; L257 is not entered, so its reference becomes 0 while L256 becomes
// 2560. The GOTO line is the 258th and is numbered 2580, and pass 1 reports 256.
TEST(Pass1, A257thDefinitionFillsTheTableAndItsLabelIsNotDefined) {
    std::string source;
    for (int i = 1; i <= 257; ++i) source += "!L" + std::to_string(i) + " REM\r\n";
    source += "GOTO !L256:GOTO !L257\r\n";
    ScratchFolder a;
    a.put("PROG.TGS", source + eof);
    const std::string full =
        "\r\nMaximum number of labels exceeded. Some labels will not be processed.\r\n";
    TagnRun run = RunTagn(a, "PROG", "y");
    ASSERT_TRUE(run.output);
    EXPECT_TRUE(run.output->ends_with("2580 GOTO 2560:GOTO 0\r\n" + eof));
    EXPECT_EQ(run.console,
              ConsoleOfRun(" 256", "   1", full + question + "y\r\n",
                           "\r\nLabel !L257            not defined - 0 substituted.\r\n"));
    EXPECT_EQ(run.errors,
              "PROG.TGS:257: label !L257 and the labels after it not entered: more than 256 labels\n"
              "PROG.TGS:258: label !L257 not defined, 0 substituted\n");
}

// The existing file's name is shown padded to 8 characters before the extension, as "PROG
// .BAS".
const std::string pass1Report = "\r\nPass 1:    1 labelled statement(s) found.\r\n";
const std::string overwrite = "\r\nWarning: existing file PROG    .BAS will be overwritten.";

// The old file holds a zero byte and a 0xFF byte, so a "no" must leave it exactly as it was; its
// small-letter name is still recognised as the output.
TEST(Output, AnExistingFileIsLeftByteForByteOnNo) {
    ScratchFolder a;
    a.put("PROG.TGS", smallSource);
    const std::string old("old\x00\xff\r\n", 7);
    a.put("prog.bas", old);
    TagnRun run = RunTagn(a, "PROG", "n", "prog.bas");
    EXPECT_EQ(run.output, old);
    EXPECT_EQ(run.console, std::string(banner) + "\r\n" + pass1Report + overwrite + question + "n\r\n");
}

// On yes the file keeps its small-letter name, no PROG.BAS appears, and the longer old content
// leaves no tail after the new one.
TEST(Output, AnExistingFileIsReplacedUnderItsOwnNameOnYes) {
    ScratchFolder a;
    a.put("PROG.TGS", smallSource);
    a.put("prog.bas", "a much longer old file than the new one\r\n");
    TagnRun run = RunTagn(a, "PROG", "y", "prog.bas");
    EXPECT_EQ(run.output, smallOutput);
    EXPECT_FALSE(a.has("PROG.BAS"));
    EXPECT_EQ(run.console, std::string(banner) + "\r\n" + pass1Report + overwrite + question +
                               "y\r\n" + "\r\nPass 2:    1 label(s) substituted.\r\n");
}

// Empty keyboard input at the overwrite question: the question is followed by CR LF and the file
// keeps "old".
TEST(Output, TheEndOfTheKeyboardInputAtTheQuestionLeavesTheFile) {
    ScratchFolder a;
    a.put("PROG.TGS", smallSource);
    a.put("PROG.BAS", "old");
    TagnRun run = RunTagn(a, "PROG", "");
    EXPECT_EQ(run.output, "old");
    EXPECT_EQ(run.console, std::string(banner) + "\r\n" + pass1Report + overwrite + question + "\r\n");
}

// Output names that TAGN refuses before anything is asked or made: the
// message true to the cause, the host's reason on the error stream, and
// nothing changed inside or outside the drive.
TEST(Output, NamesThatMayNotBeWrittenAreRefusedBeforeTheQuestion) {
    namespace fs = std::filesystem;
    // The folder outside the drive: links into it must not be followed, and its one file must be
    // unchanged at the end.
    ScratchFolder outside;
    outside.put("TARGET", "outside");
    const std::string notAFile = "\r\nFile PROG    .BAS is not a file on this diskette. Cannot create output file.\r\n";
    // Each case names the obstacle, builds it at the output name, and gives the expected console
    // message and the end of the reason on the error stream.
    const struct {
        const char* what;
        std::function<void(const ScratchFolder&)> make;
        std::string message, reason;
    } cases[] = {
        {"a folder", [](const ScratchFolder& a) { fs::create_directory(a / "PROG.BAS"); }, notAFile,
         "not a file but a folder"},
        {"a named pipe", [](const ScratchFolder& a) { ::mkfifo((a / "prog.bas").c_str(), 0644); }, notAFile,
         "not a file but a named pipe"},
        {"a link to a file outside",
         [&](const ScratchFolder& a) { fs::create_symlink(outside / "TARGET", a / "PROG.BAS"); }, notAFile,
         "a symbolic link that leads out of the drive's folder"},
        {"a dangling link", [&](const ScratchFolder& a) { fs::create_symlink(outside / "NEW", a / "PROG.BAS"); },
         notAFile, "a symbolic link that leads to no file"},
        {"a device", [](const ScratchFolder& a) { fs::create_symlink("/dev/full", a / "PROG.BAS"); }, notAFile,
         "a symbolic link that leads out of the drive's folder"},
        {"a read-only file",
         [](const ScratchFolder& a) {
             a.put("PROG.BAS", "old");
             fs::permissions(a / "PROG.BAS", fs::perms::owner_read);
         },
         "\r\nFile PROG    .BAS is read-only. Cannot create output file.\r\n", "the file is read-only"},
    };
    // A fresh folder for each case; the names are taken before the run so that any file made or
    // removed shows up. The "yyy" answers are never asked for, as the console ends with the
    // refusal.
    for (const auto& c : cases) {
        ScratchFolder a;
        a.put("PROG.TGS", smallSource);
        c.make(a);
        const std::vector<std::string> before = a.names();
        TagnRun run = RunTagn(a, "PROG", "yyy", "NOTHING");
        EXPECT_EQ(run.console, std::string(banner) + "\r\n" + pass1Report + c.message) << c.what;
        EXPECT_TRUE(run.errors.starts_with("tagn: ")) << c.what;
        EXPECT_TRUE(run.errors.ends_with(": " + c.reason + "\n")) << c.what << run.errors;
        EXPECT_FALSE(run.done) << c.what;
        EXPECT_EQ(a.names(), before) << c.what;
    }
    EXPECT_EQ(outside.names(), std::vector<std::string>{"TARGET"});
    EXPECT_EQ(outside.read("TARGET"), "outside");
}

// PROG.TGS is a link to prog.bas, so the output would be the input file under each of the three
// names; the refusal comes before any question and prog.bas keeps its content.
TEST(Output, ThatWouldBeTheInputIsRefusedBeforeAnythingIsAsked) {
    ScratchFolder a;
    a.put("prog.bas", smallSource);
    std::filesystem::create_symlink("prog.bas", a / "PROG.TGS");
    for (const char* name : {"PROG.BAS", "prog.bas", "PROG"}) {
        TagnRun run = RunTagn(a, name, "yyy", "prog.bas");
        EXPECT_EQ(run.output, smallSource) << name;
        EXPECT_EQ(run.console,
                  std::string(banner) + "\r\n\r\nInput and output file are the same. Cannot create output file.\r\n")
            << name;
        EXPECT_EQ(run.errors, "tagn: prog.bas: the output would replace the input file\n") << name;
        EXPECT_FALSE(run.done);
    }
}

// The messages that no run on a host folder can bring about, byte for byte.
TEST(Messages, ThoseNoRunHereShows) {
    // ShowMessage writes straight to a MemoryConsole; the readError insert "3" appears as the
    // return code on the second line.
    struct {
        tagn::Message message;
        const char* insert;
        std::string shown;
    } const cases[] = {
        {tagn::Message::readError, "3",
         "\r\nUnexpected error reading input file.\r\n"
         "Dos function 27H (AH), return code 3 (AL).\r\n"},
        {tagn::Message::memory, "", "\r\nYou do not have enough main storage to run TAGN.\r\n"},
    };
    for (const auto& c : cases) {
        platform::MemoryConsole console;
        tagn::ShowMessage(console, c.message, c.insert);
        EXPECT_EQ(console.output(), c.shown);
    }
}

}  // namespace
}  // namespace tagn_test
