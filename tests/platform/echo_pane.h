// host_echo (the tiny test program) in a real terminal: a tmux pane of
// 80 x 25 that runs a shell script with `sh`, which, unlike bash, does not
// repair the terminal behind a program.
#pragma once
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/tmux_session.h"

namespace platform::testing {

inline const std::string echo = HOST_ECHO;
inline const std::string frame = "╔═══ echo ═══╗";

inline bool haveTmux() { return test_support::TmuxSession::available(); }

// The first line of `screen` that holds `text`.
inline std::string lineWith(const std::string& screen, const std::string& text) {
    std::istringstream in(screen);
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) return line;
    return "";
}

// `word` stands alone in `text` (a mode of stty -a is on).
inline bool hasWord(const std::string& text, const std::string& word) {
    std::istringstream in(text);
    for (std::string w; in >> w;)
        if (w == word) return true;
    return false;
}

// A real terminal whose pane runs `script`, written beside the test's files.
class Pane : public test_support::TmuxSession {
public:
    Pane(const test_support::ScratchFolder& dir, const std::string& script)
        : TmuxSession((test_support::writeFile(dir / "run.sh", script), "sh '" + (dir / "run.sh").string() + "'")) {}
    std::string capture() { return pane(); }
    bool shows(const std::string& text) { return waitFor(text); }
    // Keys in tmux's names, separated by blanks.
    void keys(const std::string& names) {
        std::istringstream in(names);
        std::vector<std::string> list;
        for (std::string name; in >> name;) list.push_back(name);
        send(list);
    }
    // The process id that host_echo shows for the key p.
    int echoPid() {
        keys("p");
        if (!shows("pid")) return -1;
        const std::string screen = capture();
        return std::atoi(screen.c_str() + screen.find("pid") + 3);
    }
    // The modes of the pane's terminal now, as stty -a tells them.
    std::string modes() {
        return test_support::runCommand("stty -a < " + test_support::shellQuote(paneTty()) + " 2>&1").output;
    }
};

// A script that runs host_echo with `options` in the pane, then records how
// it ended and the terminal's modes afterwards, says DONE and stays.
inline std::string echoScript(const test_support::ScratchFolder& dir, const std::string& options = "",
                              const std::string& environment = "export LANG=C.UTF-8 LC_ALL=C.UTF-8") {
    return environment + "\n'" + echo + "' --events '" + (dir / "events").string() + "' " + options +
           "\n"
           "echo EXIT=$?\n"
           "stty -a > '" + (dir / "stty").string() + "'\n"
           "echo DONE\n"
           "exec sleep 600\n";
}

// Waits until process `pid` is gone; false when it is still there after the
// bound, which only keeps a broken program from hanging the suite.
inline bool gone(int pid) {
    for (int i = 0; i < 600; ++i) {
        if (::kill(pid, 0) != 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace platform::testing
