// The process as the programs need it, whatever its parent left open or set.
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "host/end_signals.h"
#include "host/host.h"

namespace platform {
namespace {

struct sigaction inheritedPipe {}, inheritedFileSize {};

void say(const char* text) {
    const char* name = program_invocation_short_name;
    for (const char* part : {name, ": ", text, "\n"}) {
        ssize_t ignored = ::write(STDERR_FILENO, part, std::strlen(part));
        (void)ignored;
    }
}

// An exception that nothing caught, or one thrown where none may pass (out
// of memory inside a destructor, say): the terminal is given back and one
// line says what happened.
[[noreturn]] void onTerminate() {
    endSignals::emergencyRestore();
    const char* what = "unexpected failure";
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::bad_alloc&) {
            what = "out of memory";
        } catch (...) {
        }
    } else if (void* probe = std::malloc(64 * 1024)) {
        std::free(probe);
    } else {
        // Not even the exception for the failed allocation could be made.
        what = "out of memory";
    }
    say(what);
    ::_exit(1);
}

// In force from the start, before main builds anything.
[[maybe_unused]] const std::terminate_handler atStart = std::set_terminate(onTerminate);

}  // namespace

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
    // Past a file-size limit, and into a pipe whose reader has gone, a write
    // fails (EFBIG, EPIPE) and the program's own failure path follows, rather
    // than the process ending half-written.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, &inheritedFileSize);
    ::sigaction(SIGPIPE, &ignore, &inheritedPipe);
    std::set_terminate(onTerminate);
}

void restoreInheritedSignals() {
    ::sigaction(SIGXFSZ, &inheritedFileSize, nullptr);
    ::sigaction(SIGPIPE, &inheritedPipe, nullptr);
}

}  // namespace platform
