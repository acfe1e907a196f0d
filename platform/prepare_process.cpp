// The process as the programs need it, whatever its parent left open or set.
#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "platform/host.h"

namespace platform {

void prepareProcess() {
    // A closed standard stream would be reused by the next file the program
    // opens: its messages would land in that file, or its answers come from
    // it. Each of 0, 1 and 2 that is closed is opened on the null device.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1) continue;
        int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != -1 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
    // Past a file-size limit a write fails with EFBIG and the program's own
    // failure path follows, rather than the process ending half-written.
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
