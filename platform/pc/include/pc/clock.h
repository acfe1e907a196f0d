// The program's own clock: a date and a time of day that start at a given
// moment. Setting the time of day changes this clock only, never the host's.
//
// A virtual clock (scripts and tests) moves only when it is read (one tick of
// 1/18.2 second per read) or advanced; a real clock follows the host's time.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

inline constexpr double ticksPerSecond = 18.2;

// Seconds on the host's monotonic clock, from an arbitrary start: for pacing
// how often something is shown, never for a time the program reads.
double hostSeconds();

class Clock {
public:
    // A clock that starts at the host's local date and time and runs in
    // real time.
    static Clock realTime();
    // A clock that starts at `text` ("MM-DD-YYYY HH:MM:SS", years 1980 to
    // 2099) and, with `virtualTime`, moves only as it is read and advanced,
    // otherwise in real time. Returns false on a malformed text or a date or
    // time that does not exist, leaving `out` unchanged.
    static bool parseStart(const std::string& text, Clock& out, bool virtualTime);

    // "mm-dd-yyyy". Reading the date or the time of a virtual clock gives
    // the moment it stands at and then advances it by one tick; the time of
    // day rolls over midnight into the next date.
    std::string date();
    // "hh:mm:ss".
    std::string time();
    // Sets the time of day (fractions of a second become 0); the date
    // stays. Values out of range leave the clock as it was.
    void setTime(int hours, int minutes, int seconds);
    // Moves a virtual clock on by `ticks`; a real clock ignores it.
    void advanceTicks(long ticks);
    // For a program that waits by watching the clock: a real clock gives
    // the host the processor for a moment (20 ms); a virtual clock, which
    // moves only when it is read, returns at once.
    void idle() const;

    bool isVirtual() const { return virtual_; }

private:
    bool virtual_ = true;
    // The clock stands at `baseSecond_` seconds after midnight of day `day_`
    // (days since 1-1-1980) at its base moment; since then a virtual clock
    // has moved `ticks_` ticks, a real clock the host's monotonic time since
    // `hostBase_`. Whole ticks are kept as a count so no rounding ever
    // creeps in (182 ticks are exactly 10 seconds).
    long day_ = 0;
    long baseSecond_ = 0;
    long long ticks_ = 0;
    double hostBase_ = 0;
    // The date (days since 1-1-1980) and the time of day in whole seconds.
    void now(long& day, long& second) const;
    void rebase(long day, long second, double fraction);
};

}  // namespace platform
