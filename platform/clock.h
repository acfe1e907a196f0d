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

class Clock {
public:
    // A clock that starts at the host's local date and time and runs in
    // real time.
    static Clock realTime();
    // A clock that starts at `mmddyyyyHhmmss` ("MM-DD-YYYY HH:MM:SS") and
    // moves only as it is read and advanced. Returns false on a malformed
    // text, leaving `out` unchanged.
    static bool parseStart(const std::string& text, Clock& out, bool virtualTime);

    // "mm-dd-yyyy". Reading the date or the time of a virtual clock advances
    // it by one tick.
    std::string date();
    // "hh:mm:ss".
    std::string time();
    // Sets the time of day; the date stays.
    void setTime(int hours, int minutes, int seconds);
    // Moves a virtual clock on by `ticks`; a real clock ignores it.
    void advanceTicks(long ticks);

    bool isVirtual() const { return virtual_; }

private:
    bool virtual_ = true;
    // Days since 1-1-1980 of the start, and the time of day at the start, in
    // ticks kept as seconds * 18.2 (double keeps fractions exact enough).
    long day_ = 0;
    double seconds_ = 0;   // seconds since midnight of day_
    double hostStart_ = 0; // host monotonic seconds when seconds_ was set
    void settle();         // folds elapsed real time into day_/seconds_
};

}  // namespace platform
