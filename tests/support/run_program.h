// Running a built program as a user's shell would: its arguments, its
// standard input from bytes, its standard output and error collected through
// pipes, its exit status; optionally in another working folder and with a
// limit on the size of every file it writes (the host's own way of making a
// diskette full). Also shell command lines, for tools driven by one.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct RunResult {
    int status = -1;  // exit status, or -1 when the program did not exit
    std::string out, err;
};

struct RunOptions {
    std::string input;                    // standard input
    std::optional<rlim_t> fileSizeLimit;  // bytes any written file may reach
    std::filesystem::path folder;         // working folder; empty: unchanged
};

// Runs `program` with `args`. The child starts with the test's own signal
// actions; a write past the file-size limit fails with EFBIG.
inline RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                            const RunOptions& options = {}) {
    RunResult run;
    int in[2], out[2], err[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return run;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        if (!options.folder.empty() && ::chdir(options.folder.c_str()) != 0) ::_exit(126);
        if (options.fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    // A child that stops reading its input must not end the test.
    struct sigaction ignore {}, before {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &before);

    // Feed the input and gather both outputs together, so that no pipe fills.
    std::size_t fed = 0;
    int input = in[1];
    if (options.input.empty()) {
        ::close(input);
        input = -1;
    } else {
        ::fcntl(input, F_SETFL, O_NONBLOCK);
    }
    bool outOpen = true, errOpen = true;
    while (outOpen || errOpen) {
        pollfd fds[3] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}, {input, POLLOUT, 0}};
        if (::poll(fds, 3, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        char buffer[4096];
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
            } else {
                (i == 0 ? outOpen : errOpen) = false;
            }
        }
        if (input >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = ::write(input, options.input.data() + fed, options.input.size() - fed);
            if (n > 0) fed += static_cast<std::size_t>(n);
            if ((n < 0 && errno != EAGAIN) || fed == options.input.size()) {
                ::close(input);
                input = -1;
            }
        }
    }
    if (input >= 0) ::close(input);
    ::close(out[0]);
    ::close(err[0]);
    int raw = 0;
    if (::waitpid(pid, &raw, 0) == pid && WIFEXITED(raw)) run.status = WEXITSTATUS(raw);
    ::sigaction(SIGPIPE, &before, nullptr);
    return run;
}

// The options of a run with only its standard input given.
inline RunOptions withInput(std::string input) {
    RunOptions options;
    options.input = std::move(input);
    return options;
}

// The options of a run with only its working folder given.
inline RunOptions inFolder(std::filesystem::path folder) {
    RunOptions options;
    options.folder = std::move(folder);
    return options;
}

// `text` as one word of a shell command line.
inline std::string shellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

struct CommandResult {
    int status = -1;     // exit status, or -1 when the shell did not exit
    std::string output;  // standard output
};

// Runs a command line in the shell; standard input and error are the test's.
inline CommandResult runCommand(const std::string& command) {
    CommandResult r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) r.output.append(buffer, n);
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace test_support
