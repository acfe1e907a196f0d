// Running the tiny test program as a user's shell would: arguments, standard
// input from a text, standard output and error caught, and a fresh folder
// for the files of the run.
#pragma once
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace platform::testing {

// Creates a fresh temporary folder from the host-run-XXXXXX pattern and removes it, with
// everything inside, on destruction; copying is deleted, so only one object removes it. If mkdtemp
// fails, path_ stays empty.
class Folder {
public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "host-run-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~Folder() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::filesystem::remove_all(path_, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeAll(const std::string& path, const std::string& bytes) {
    // The stream is a temporary that is destroyed at the end of the statement, so the file is
    // closed and complete before the caller goes on.
    std::ofstream(path, std::ios::binary) << bytes;
}

struct RunResult {
    // Stays -1 when fork or waitpid fails or when the child does not exit normally, for example
    // when a signal kills it.
    int status = -1;
    std::string out, err;
};

// Runs `program` with `args`; `input` is its standard input.
inline RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::string& input = "") {
    Folder io;
    // Standard input is written to a file in a fresh folder before fork, so the child can open it
    // read-only as fd 0.
    writeAll(io / "in", input);
    pid_t pid = ::fork();
    if (pid == 0) {
        int in = ::open((io / "in").c_str(), O_RDONLY);
        int out = ::open((io / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open((io / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        // argv[0] is the program path, and execv does no PATH search, so program must be a path;
        // if execv returns, the child exits with 127.
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    RunResult r;
    int wstatus = 0;
    if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) r.status = WEXITSTATUS(wstatus);
    // Both files are read only after waitpid, so they hold everything the child wrote.
    r.out = readAll(io / "out");
    r.err = readAll(io / "err");
    return r;
}

}  // namespace platform::testing
