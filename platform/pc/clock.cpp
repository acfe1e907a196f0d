// The program's own clock. Dates are counted in days since 1-1-1980, the
// first day the PC's clock knows; the time of day in whole seconds.
#include "pc/clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

namespace platform {

namespace {

// Keeps a date and time of day as a base moment plus what has passed since it. Each base is set
// only through rebase, from the host's local time or a parsed start text. now adds the passed
// seconds to the base, either virtual ticks or host monotonic seconds. dayNumber and dateOf
// convert between calendar dates and day counts, with 1-1-1980 as day 0.
constexpr long secondsPerDay = 86400;

bool isLeap(long year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(long year, int month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

// Leap years from year 1 up to and including `year`.
long leapsThrough(long year) { return year / 4 - year / 100 + year / 400; }

// Counts from 1980, so daysBeforeYear(1980) is 0 and daysBeforeYear(1981) is 366, because 1980 is
// a leap year.
long daysBeforeYear(long year) { return 365 * (year - 1980) + leapsThrough(year - 1) - leapsThrough(1979); }

// The day is 1-based, so 1-1-1980 gives 0, and 3-1-1980 gives 31 + 29 + 0 = 60.
long dayNumber(long year, int month, int day) {
    long n = daysBeforeYear(year);
    for (int m = 1; m < month; ++m) n += daysInMonth(year, m);
    return n + day - 1;
}

struct Date {
    long year;
    int month, day;
};

Date dateOf(long dayNo) {
    // No year has more than 366 days, so this guess is never past the true year. For a negative
    // day, truncation toward zero is offset by the -1; day -1 starts at 1979, rest 364, giving
    // 12-31-1979.
    long year = 1980 + dayNo / 366;  // never too late; walk forward
    if (dayNo < 0) year = 1980 + dayNo / 365 - 1;
    while (daysBeforeYear(year + 1) <= dayNo) ++year;
    long rest = dayNo - daysBeforeYear(year);
    int month = 1;
    while (rest >= daysInMonth(year, month)) rest -= daysInMonth(year, month++);
    return Date{year, month, static_cast<int>(rest) + 1};
}

double hostMonotonic() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Reads a field of exactly `width` decimal digits at `pos`.
bool digits(const std::string& text, std::size_t pos, std::size_t width, long& value) {
    // On a digit that fails, `value` keeps what was read so far; callers only use it after
    // success.
    if (pos + width > text.size()) return false;
    value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

std::string twoDigits(long n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02ld", n % 100);
    return buf;
}

}  // namespace

void Clock::rebase(long day, long second, double fraction) {
    day_ = day;
    baseSecond_ = second;
    ticks_ = 0;
    // Putting the host base back by the fraction already gone means the next whole second lands
    // when the host's own second does.
    hostBase_ = hostMonotonic() - fraction;
}

void Clock::now(long& day, long& second) const {
    long elapsed = 0;
    if (virtual_) {
        // 18.2 ticks a second: 182 ticks are 10 seconds.
        elapsed = static_cast<long>(ticks_ * 10 / 182);
    } else {
        // A negative difference counts as zero, so elapsed time never goes backwards.
        double since = hostMonotonic() - hostBase_;
        elapsed = since > 0 ? static_cast<long>(std::floor(since)) : 0;
    }
    const long total = baseSecond_ + elapsed;
    // Seconds past midnight carry into the date: base 86399 plus 1 elapsed gives day_ + 1, second
    // 0.
    day = day_ + total / secondsPerDay;
    second = total % secondsPerDay;
}

Clock Clock::realTime() {
    Clock clock;
    clock.virtual_ = false;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm local{};
    localtime_r(&ts.tv_sec, &local);
    const long day = dayNumber(local.tm_year + 1900L, local.tm_mon + 1, local.tm_mday);
    // A leap second (tm_sec of 60) is held at 59, so the time of day stays below 86400.
    const long second = local.tm_hour * 3600L + local.tm_min * 60L + std::min(local.tm_sec, 59);
    clock.rebase(day, second, static_cast<double>(ts.tv_nsec) / 1e9);
    return clock;
}

bool Clock::parseStart(const std::string& text, Clock& out, bool virtualTime) {
    // "MM-DD-YYYY HH:MM:SS"
    if (text.size() != 19 || text[2] != '-' || text[5] != '-' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return false;
    long month, day, year, hours, minutes, seconds;
    if (!digits(text, 0, 2, month) || !digits(text, 3, 2, day) || !digits(text, 6, 4, year) ||
        !digits(text, 11, 2, hours) || !digits(text, 14, 2, minutes) || !digits(text, 17, 2, seconds))
        return false;
    if (year < 1980 || year > 2099 || month < 1 || month > 12) return false;
    if (day < 1 || day > daysInMonth(year, static_cast<int>(month))) return false;
    if (hours > 23 || minutes > 59 || seconds > 59) return false;

    Clock clock;
    clock.virtual_ = virtualTime;
    clock.rebase(dayNumber(year, static_cast<int>(month), static_cast<int>(day)),
                 hours * 3600 + minutes * 60 + seconds, 0.0);
    out = clock;
    return true;
}

std::string Clock::date() {
    long day, second;
    now(day, second);
    // The tick is added after reading, so this call returns the moment before the tick.
    if (virtual_) advanceTicks(1);
    const Date d = dateOf(day);
    char year[24];
    std::snprintf(year, sizeof year, "%04ld", d.year);
    return twoDigits(d.month) + "-" + twoDigits(d.day) + "-" + year;
}

std::string Clock::time() {
    long day, second;
    now(day, second);
    if (virtual_) advanceTicks(1);
    return twoDigits(second / 3600) + ":" + twoDigits(second / 60 % 60) + ":" + twoDigits(second % 60);
}

void Clock::setTime(int hours, int minutes, int seconds) {
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) return;
    long day, second;
    now(day, second);
    // Keeps the current date, including any midnight already passed, and clears the ticks counted
    // so far.
    rebase(day, hours * 3600L + minutes * 60L + seconds, 0.0);
}

void Clock::advanceTicks(long ticks) {
    // A virtual clock stops some seven thousand years on, before its date
    // needs a fifth digit, rather than let the count run over.
    constexpr long long most = 4'000'000'000'000LL;
    // Comparing with most - ticks_ rather than adding first keeps the sum from overflowing. Zero
    // or negative ticks leave the clock as it was.
    if (virtual_ && ticks > 0) ticks_ = ticks < most - ticks_ ? ticks_ + ticks : most;
}

void Clock::idle() const {
    if (!virtual_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

double hostSeconds() { return hostMonotonic(); }

}  // namespace platform
