/*
 * Tests Printer, which appends the bytes of each print request to the print file named when it is
 * made and answers ok, timeOut or ioError. The second constructor argument plans time-outs per
 * request kind; a file that cannot be opened or written gives ioError.
 */
#include "devices/printer.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_folder.h"

namespace platform {
namespace {

using test_support::ScratchFolder;

TEST(Printer, AppendsTheBytesOfEveryRequest) {
    ScratchFolder dir;
    dir.put("PRN.TXT", "earlier run\r\n");
    {
        // The inner scope destroys the printer before the last check, showing that destruction
        // leaves the file as it is.
        Printer p((dir / "PRN.TXT").string(), {});
        EXPECT_EQ(p.printText("* * *"), Printer::ok);
        EXPECT_EQ(p.printLineEnd(), Printer::ok);
        EXPECT_EQ(p.printText(std::string("\xC4\xD9", 2)), Printer::ok);
        EXPECT_EQ(p.printFormFeed(), Printer::ok);
        // Each request is in the file at once.
        EXPECT_EQ(dir.read("PRN.TXT"), "earlier run\r\n* * *\r\n\xC4\xD9\f");
    }
    EXPECT_EQ(dir.read("PRN.TXT"), "earlier run\r\n* * *\r\n\xC4\xD9\f");
}

TEST(Printer, NoFileUntilSomethingIsPrinted) {
    ScratchFolder dir;
    {
        Printer p((dir / "PRN.TXT").string(), {});
        // Printing nothing opens no file, so the folder stays empty.
        EXPECT_EQ(p.printText(""), Printer::ok);
    }
    EXPECT_TRUE(dir.names().empty());
}

TEST(Printer, PlannedTimeOutsPrintNothingAndAreCountedPerKind) {
    ScratchFolder dir;
    Printer p((dir / "PRN.TXT").string(),
              {{PrinterFault::formFeed, 2, 3}, {PrinterFault::lineEnd, 1, 1}, {PrinterFault::lineEnd, 4, 4}});
    const struct {
        char what;  // 'f' form feed, 'l' line end
        int result;
    } steps[] = {
        {'l', Printer::timeOut}, {'f', Printer::ok},      {'l', Printer::ok},      {'f', Printer::timeOut},
        {'l', Printer::ok},      {'f', Printer::timeOut}, {'l', Printer::timeOut}, {'f', Printer::ok},
        {'l', Printer::ok},
    };
    for (const auto& s : steps) {
        const int r = s.what == 'f' ? p.printFormFeed() : p.printLineEnd();
        EXPECT_EQ(r, s.result);
    }
    EXPECT_EQ(dir.read("PRN.TXT"), "\f\r\n\r\n\f\r\n");
}

TEST(Printer, AFullDeviceFailsAtOnceAndStaysFailed) {
    // Writes to /dev/full fail with no space, so the first request is an ioError and every later
    // one too.
    Printer p("/dev/full", {});
    EXPECT_EQ(p.printText("A"), Printer::ioError);
    EXPECT_EQ(p.printLineEnd(), Printer::ioError);
    EXPECT_EQ(p.printFormFeed(), Printer::ioError);
}

TEST(Printer, AFileThatCannotBeMadeIsAnIoError) {
    ScratchFolder dir;
    Printer p((dir / "no folder" / "PRN.TXT").string(), {});
    EXPECT_EQ(p.printLineEnd(), Printer::ioError);
    Printer q(dir.str(), {});  // a folder is no print file
    EXPECT_EQ(q.printText("x"), Printer::ioError);
}

}  // namespace
}  // namespace platform
