// Another program at the image while DIRMEND changes it: the change waits
// for the other program's lock, then reads the diskette again and is refused
// when the other program wrote meanwhile; a lock held past the wait ends the
// selection with the in-use message. Nothing is written in either case.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "support/dirmend_machine.h"
#include "support/image_builder.h"

namespace dirmend {
namespace {

using testing::DirmendMachine;
using testing::ImageBuilder;

ImageBuilder disk() {
    ImageBuilder b;
    b.file(0, "LETTER  TXT", 0x00, 2, 300).chain({2});
    b.file(1, "NOTES   TXT", 0x00, 3, 300).chain({3});
    return b;
}

// Holds an exclusive lock on the image, as another program would.
class OtherProgram {
public:
    explicit OtherProgram(const std::filesystem::path& image) : fd_(::open(image.c_str(), O_RDWR)) {
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX) == 0;
    }
    ~OtherProgram() { release(); }
    bool locked() const { return locked_; }
    // Writes `byte` at `offset` of the image.
    void write(std::size_t offset, std::uint8_t byte) {
        ASSERT_EQ(::pwrite(fd_, &byte, 1, static_cast<off_t>(offset)), 1);
    }
    void release() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
    bool locked_ = false;
};

TEST(Locking, AChangeWaitsForAnotherProgramAndSeesWhatItWrote) {
    DirmendMachine m(disk().bytes());
    std::thread other;
    m.keys.type("6y ");
    // After the listing, before the file number is taken: another program
    // takes the image, and writes to it a moment later.
    m.keys.beforeNextKey([&] {
        std::promise<void> locked;
        other = std::thread([&] {
            OtherProgram p(m.image);
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            p.write(ImageBuilder::entryAt(1) + 11, 0x01);  // NOTES.TXT made read-only
        });
        locked.get_future().wait();
    });
    m.keys.type("1\r");
    EXPECT_EQ(m.run(), 3);
    other.join();
    EXPECT_TRUE(m.screenShows(" DISK CHANGED SINCE IT WAS READ. NO ACTION TAKEN."));
    ImageBuilder expected = disk();
    expected.raw(ImageBuilder::entryAt(1) + 11, 0x01);
    EXPECT_EQ(m.imageBytes(), expected.bytes());
}

TEST(Locking, ALockHeldPastTheWaitEndsTheSelection) {
    DirmendMachine m(disk().bytes());
    m.drives.setLockWait(std::chrono::milliseconds(200));
    std::unique_ptr<OtherProgram> other;
    m.keys.type("6y ");
    m.keys.beforeNextKey([&] {
        other = std::make_unique<OtherProgram>(m.image);
        ASSERT_TRUE(other->locked());
    });
    m.keys.type("1\r");
    EXPECT_EQ(m.run(), 3);
    EXPECT_TRUE(m.screenShows(" DISK IN USE BY ANOTHER PROGRAM. NO ACTION TAKEN."));
    EXPECT_EQ(m.imageBytes(), disk().bytes());
    ASSERT_FALSE(m.drives.failures().empty());
    EXPECT_NE(m.drives.failures().back().find("in use by another program"), std::string::npos);
}

}  // namespace
}  // namespace dirmend
