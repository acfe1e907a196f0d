// The signals that end, stop and continue a program with a screen.
//
// A signal that ends a program (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1,
// SIGUSR2, SIGALRM ...) is only noted by its handler; the program ends at
// its next look at the keyboard or the clock, in good order: the terminal
// given back, the screen and events files written, the exit status
// 128 + the signal's number, and at last the signal raised again with its
// default action so that the parent sees it. Further end signals wait while
// that end runs. A program that does not look for two seconds after the
// first signal is ended by the next one at once, the terminal given back
// from the handler.
//
// SIGTSTP gives the terminal back before the process stops; SIGCONT takes
// it again and has the screen drawn anew. A crash signal gives the terminal
// back and takes its default action. SIGPIPE and SIGXFSZ are ignored for
// the whole process (prepareProcess): a write fails instead.
#pragma once
#include <termios.h>

namespace platform::endSignals {

// Installs the handlers; `uninstall` puts back those found.
void install();
void uninstall();

// A handler that another library installed for `sig` without SA_RESTART
// (ncurses for SIGWINCH) gets it: a read or write in progress when the
// signal comes goes on instead of failing with EINTR. A wait with a time
// limit (poll) still returns early, so a key wait sees the signal.
void restartCallsAfter(int sig);

// The signal that asks the program to end, 0 when none.
int pending();
// Throws ProgramEnd for a pending end signal.
void endIfPending();
// From the start of the end of a run on: end signals wait.
void holdEnds();
// Ends the process by `sig` with its default action; returns only when the
// signal does not end it.
void raiseDefault(int sig);

// What the handlers need to give the terminal back and take it again,
// prepared while the terminal is taken: the modes before and during the run,
// the terminal's sequences to leave and to enter the full-screen mode, and
// the program's last screen as text.
void setTerminal(const termios& original, const termios& running, const char* leave, const char* enter);
void setLastScreen(const char* text, unsigned long length);
void clearTerminal();
// Gives the terminal back from any context (a handler, atexit, terminate):
// leaves the full-screen mode, puts the modes back, prints the last screen.
// Does nothing when no terminal is taken or it was given back already.
void emergencyRestore();
// True once after a SIGCONT: the screen must be drawn anew.
bool takeRedraw();

}  // namespace platform::endSignals
