/*
 * Checks Clock, which either follows the host's time or, when parseStart is given true, runs on
 * ticks at 18.2 per second (182 ticks are ten seconds). On such a clock each date or time reading
 * moves it one tick, advanceTicks moves it further forward, and setTime replaces the time of day
 * while keeping the date. Readings are strings in the forms MM-DD-YYYY and HH:MM:SS, and the tests
 * build each clock through startingAt.
 */
#include "pc/clock.h"

#include <gtest/gtest.h>


namespace platform {
namespace {

Clock startingAt(const std::string& text) {
    Clock c;
    // EXPECT, because an ASSERT cannot be used in a helper that returns a value.
    EXPECT_TRUE(Clock::parseStart(text, c, true)) << text;
    return c;
}

// The cases accept 01-01-1980 to 12-31-2099, two-digit fields with a four-digit year, one blank
// between date and time and nothing after it; 2000 is a leap year but 2100 is not.
TEST(Clock, ParseStartTakesOnlyRealMoments) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {
        {"12-05-1983 10:15:20", true},  {"01-01-1980 00:00:00", true},  {"12-31-2099 23:59:59", true},
        {"02-29-1984 12:00:00", true},  {"02-29-2000 12:00:00", true},  {"02-29-1983 12:00:00", false},
        {"02-29-2100 12:00:00", false}, {"04-31-1983 12:00:00", false}, {"13-01-1983 12:00:00", false},
        {"00-10-1983 12:00:00", false}, {"12-00-1983 12:00:00", false}, {"12-31-1979 23:59:59", false},
        {"12-05-1983 24:00:00", false}, {"12-05-1983 10:60:00", false}, {"12-05-1983 10:15:60", false},
        {"12-05-83 10:15:20", false},   {"1-05-1983 10:15:20", false},  {"12/05/1983 10:15:20", false},
        {"12-05-1983 10:15:20 ", false}, {"12-05-1983T10:15:20", false}, {"12-05-1983 1a:15:20", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // A fresh clock for each case, so a refused text can be checked against the known start
        // time.
        Clock clock = startingAt("06-15-1990 08:00:00");
        EXPECT_EQ(Clock::parseStart(c.text, clock, true), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(clock.time(), "08:00:00") << "a refused text changed the clock: " << c.text;
        }
    }
}

TEST(Clock, FirstReadingsShowTheStart) {
    Clock c = startingAt("12-05-1983 10:15:20");
    EXPECT_TRUE(c.isVirtual());
    EXPECT_EQ(c.date(), "12-05-1983");
    EXPECT_EQ(c.time(), "10:15:20");
}

TEST(Clock, EveryReadingIsOneTickAndNineteenMakeASecond) {
    Clock c = startingAt("12-05-1983 10:15:57");
    int reads = 0;
    while (c.time() == "10:15:57") ++reads;
    // Readings 0 to 18 lie within the first second (18 / 18.2 s); the next
    // one shows the new second.
    EXPECT_EQ(reads, 19);
    // Date readings move the clock too.
    Clock d = startingAt("12-05-1983 10:15:57");
    // 19 date readings are 19 ticks, 1.04 s, which passes one second.
    for (int i = 0; i < 19; ++i) d.date();
    EXPECT_EQ(d.time(), "10:15:58");
}

TEST(Clock, AdvancingCountsWholeTicksExactly) {
    Clock c = startingAt("12-05-1983 10:15:00");
    // 182 / 18.2 = 10 s.
    c.advanceTicks(182);  // exactly ten seconds
    EXPECT_EQ(c.time(), "10:15:10");
    Clock d = startingAt("12-05-1983 10:15:00");
    // 181 ticks are 9.945 s; the seconds round down and show :09.
    d.advanceTicks(181);
    EXPECT_EQ(d.time(), "10:15:09");
    Clock e = startingAt("12-05-1983 10:15:00");
    // 18 × 3600 × 18.2 = 1,179,360 ticks; 10:15 plus 18 hours is 04:15 on the next day.
    e.advanceTicks(18 * 3600 * 182 / 10);  // 18 hours
    EXPECT_EQ(e.time(), "04:15:00");
    EXPECT_EQ(e.date(), "12-06-1983");
    e.advanceTicks(-50);  // the clock never runs back
    EXPECT_EQ(e.time(), "04:15:00");
    // Four times the largest 64-bit value; only the shape of the readings is checked.
    for (int i = 0; i < 4; ++i) e.advanceTicks(0x7FFFFFFFFFFFFFFFL);  // nor overflows
    EXPECT_EQ(e.time().size(), 8u);
    EXPECT_EQ(e.date().size(), 10u);
}

TEST(Clock, MidnightRollsIntoTheNextDate) {
    const struct {
        const char* start;
        const char* nextDate;
    } cases[] = {
        {"12-31-1999 23:59:59", "01-01-2000"},
        {"02-28-2000 23:59:59", "02-29-2000"},
        {"02-28-1983 23:59:59", "03-01-1983"},
        {"04-30-1983 23:59:59", "05-01-1983"},
    };
    for (const auto& c : cases) {
        Clock clock = startingAt(c.start);
        // 19 ticks, 1.04 s, carry 23:59:59 over midnight.
        clock.advanceTicks(19);
        EXPECT_EQ(clock.time(), "00:00:00") << c.start;
        EXPECT_EQ(clock.date(), c.nextDate) << c.start;
    }
}

TEST(Clock, SetTimeKeepsTheDateAndStartsTheSecondAfresh) {
    Clock c = startingAt("12-05-1983 10:15:57");
    // 10 ticks are 0.55 s.
    c.advanceTicks(10);  // half a second into 10:15:57
    c.setTime(10, 15, 0);
    int reads = 0;
    while (c.time() == "10:15:00") ++reads;
    // 19 readings, as from a fresh start, show that setTime dropped the 0.55 s already spent.
    EXPECT_EQ(reads, 19);
    EXPECT_EQ(c.date(), "12-05-1983");

    c.setTime(24, 0, 0);  // out of range: nothing changes
    c.setTime(10, -1, 0);
    c.setTime(10, 0, 60);
    EXPECT_EQ(c.date(), "12-05-1983");
    // Only hours and minutes are checked, since the readings in between have moved the seconds.
    EXPECT_EQ(c.time().substr(0, 5), "10:15");
}

TEST(Clock, PauseNearTheEndOfAMinute) {
    // What a pause of two to three seconds does with this clock: at second 57
    // or later it sets the clock back to the start of the minute and waits
    // for second 3.
    Clock c = startingAt("12-05-1983 10:15:57");
    const std::string now = c.time();
    ASSERT_EQ(now, "10:15:57");
    c.setTime(10, 15, 0);
    std::string t;
    do t = c.time();
    while (std::stoi(t.substr(6)) <= 2);
    EXPECT_EQ(t, "10:15:03");
}

// True when `text` has the form of `pattern`, where "9" stands for a digit.
bool hasForm(const std::string& text, const std::string& pattern) {
    // Different lengths never match, so the form also fixes the number of digits.
    if (text.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (pattern[i] == '9' ? !digit : text[i] != pattern[i]) return false;
    }
    return true;
}

TEST(Clock, RealTimeFollowsTheHostAndSetsOnlyItself) {
    Clock c = Clock::realTime();
    EXPECT_FALSE(c.isVirtual());
    EXPECT_TRUE(hasForm(c.date(), "99-99-9999")) << c.date();
    EXPECT_TRUE(hasForm(c.time(), "99:99:99")) << c.time();
    c.setTime(3, 4, 5);
    const std::string t = c.time();
    // Either value, since a host second may pass between setting and reading.
    EXPECT_TRUE(t == "03:04:05" || t == "03:04:06") << t;
    c.advanceTicks(18200);  // ignored: real time only
    EXPECT_EQ(c.time().substr(0, 5), "03:04");

    Clock r;
    // false gives a clock that follows the host from the given moment, so it may already read one
    // second later.
    ASSERT_TRUE(Clock::parseStart("12-05-1983 10:15:20", r, false));
    EXPECT_FALSE(r.isVirtual());
    EXPECT_EQ(r.date(), "12-05-1983");
    const std::string rt = r.time();
    EXPECT_TRUE(rt == "10:15:20" || rt == "10:15:21") << rt;
}

}  // namespace
}  // namespace platform
