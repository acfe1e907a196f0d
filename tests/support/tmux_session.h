// A real terminal for tests: a tmux server of its own (its own socket, no
// user configuration) with one 80 x 25 UTF-8 pane that runs a shell command
// line. Tests type keys into it and read the pane back.
#pragma once
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"

namespace test_support {

class TmuxSession {
public:
    // True when tmux can be run at all.
    static bool available() { return runCommand("command -v tmux >/dev/null 2>&1").status == 0; }

    // Starts `command` in the pane, in `folder` when one is given.
    explicit TmuxSession(const std::string& command, const std::filesystem::path& folder = {})
        : socket_("test-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions)) {
        std::vector<std::string> args = {"new-session", "-d", "-s", "t", "-x", "80", "-y", "25"};
        if (!folder.empty()) args.insert(args.end(), {"-c", folder.string()});
        args.push_back(command);
        started_ = tmux(args).status == 0;
    }
    ~TmuxSession() { tmux({"kill-server"}); }
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool started() const { return started_; }

    // The pane's rows as text (tmux leaves out the blanks at their ends).
    std::string pane() { return tmux({"capture-pane", "-t", "t", "-p"}).out; }

    // Types keys in tmux's names ("Enter", "C-c", "F1"; "-l" first for a
    // literal text).
    void send(std::vector<std::string> keys) {
        keys.insert(keys.begin(), {"send-keys", "-t", "t"});
        tmux(keys);
    }

    // Waits until the pane shows `text` and, when given, no longer shows
    // `gone`. The bound only keeps a broken program from hanging the suite.
    bool waitFor(const std::string& text, const std::string& gone = "") {
        for (int i = 0; i < 600; ++i) {
            const std::string p = pane();
            if (p.find(text) != std::string::npos && (gone.empty() || p.find(gone) == std::string::npos))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // The terminal device of the pane ("/dev/pts/N").
    std::string paneTty() {
        std::string tty = tmux({"display-message", "-p", "-t", "t", "#{pane_tty}"}).out;
        while (!tty.empty() && tty.back() == '\n') tty.pop_back();
        return tty;
    }

    // Any other tmux command on the session ("kill-pane", "resize-window"
    // ...); "-t t" names the pane.
    RunResult command(std::vector<std::string> args) { return tmux(std::move(args)); }

private:
    RunResult tmux(std::vector<std::string> args) {
        args.insert(args.begin(), {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "tmux", "-u", "-f", "/dev/null", "-L", socket_});
        return runProgram("/usr/bin/env", args, inFolder("/"));
    }

    static inline int sessions = 0;
    std::string socket_;
    bool started_ = false;
};

}  // namespace test_support
