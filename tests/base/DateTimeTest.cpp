/*
 * Checks date parsing, calendar arithmetic, time spans and conversion between Unix time and local
 * time. Parsing text with a zone and converting Unix time both depend on the process's TZ setting,
 * so those tests use the LocalZone fixture, which starts in UTC and lets a test switch zones with
 * useZone. Tests on plain parts and spans need no fixture, since a date without a zone is kept as
 * written. Much of the checking goes through format, which shows whole seconds, so microseconds
 * are checked separately.
 */
#include "engine/base/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>

namespace rr {
namespace {

// Runs each test in a fixed local zone and puts the process's zone back afterwards.
class LocalZone : public testing::Test {
protected:
    // Saves the caller's TZ before changing it. The text is copied because setenv may invalidate
    // the pointer that getenv returned.
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        hadTz_ = tz != nullptr;
        if (hadTz_) oldTz_ = tz;
        useZone("UTC");
    }
    void TearDown() override {
        // A variable that was unset must be removed again, as an empty TZ is not the same as none.
        if (hadTz_)
            setenv("TZ", oldTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // The C library keeps its own copy of the zone rules, so tzset must follow each change of TZ
    // for local time conversions to pick it up.
    static void useZone(const char* tz) {
        setenv("TZ", tz, 1);
        tzset();
    }

private:
    // Tells an unset TZ from one set to empty text, which oldTz_ alone could not.
    bool hadTz_ = false;
    std::string oldTz_;
};

// Turns a failed parse into text holding its reason, so a mismatch in a table of cases prints why
// instead of dereferencing an empty result.
std::string parsedText(std::string_view text) {
    std::string error;
    auto t = parseDateTime(text, &error);
    return t ? t->format() : "error: " + error;
}

TEST_F(LocalZone, ParsesEveryAcceptedForm) {
    struct Case {
        const char* text;
        const char* local;
    };
    // With the zone at UTC the expected text is the time less its offset: 12:00 at +02:00 is
    // 10:00, and 12:00 at -0530 is 17:30. The offset can carry over a day, month or year, as 23:30
    // at -01:00 on 31 December becomes 00:30 on 1 January.
    const Case cases[] = {
        {"2024-03-10 12:34:56", "2024-03-10 12:34:56"},
        {"  2024-03-10 12:34:56\t", "2024-03-10 12:34:56"},
        {"2024-03-10", "2024-03-10 00:00:00"},
        {"2024-02-29", "2024-02-29 00:00:00"},
        {"2000-02-29 23:59", "2000-02-29 23:59:00"},
        {"2024-03-10T12:34", "2024-03-10 12:34:00"},
        {"2024-03-10T12:34:56", "2024-03-10 12:34:56"},
        {"2024-03-10T12:34:56.5", "2024-03-10 12:34:56"},
        {"2024-03-10T12:34:56Z", "2024-03-10 12:34:56"},
        {"2024-03-10T12:00:00+02:00", "2024-03-10 10:00:00"},
        {"2024-03-10T12:00:00-0530", "2024-03-10 17:30:00"},
        {"2024-03-10T12:00+0000", "2024-03-10 12:00:00"},
        {"2024-12-31T23:30:00-01:00", "2025-01-01 00:30:00"},
        {"2024-03-01T00:15:00+01:00", "2024-02-29 23:15:00"},
        {"0001-01-01 00:00:00", "0001-01-01 00:00:00"},
        {"9999-12-31 23:59:59", "9999-12-31 23:59:59"},
    };
    for (const Case& c : cases) EXPECT_EQ(parsedText(c.text), c.local) << "text: " << c.text;

    auto frac = parseDateTime("2024-03-10T12:34:56.1234567Z");
    ASSERT_TRUE(frac);
    EXPECT_EQ(frac->microsecond(), 123456); // digits past the sixth are cut off
    // Fraction digits count by place, so .05 is 50000 microseconds and not 5.
    EXPECT_EQ(parseDateTime("2024-03-10T12:34:56.05")->microsecond(), 50000);
}

TEST_F(LocalZone, ZonedTimesBecomeLocalTime) {
    // POSIX zone strings count hours west of UTC as positive, hence the minus sign for a zone to
    // the east.
    useZone("XYZ-2"); // two hours east of UTC, no daylight saving
    EXPECT_EQ(parsedText("2024-03-10T12:00:00Z"), "2024-03-10 14:00:00");
    // 12:00 at +02:00 is 10:00 UTC, which this zone shows as 12:00 again.
    EXPECT_EQ(parsedText("2024-03-10T12:00:00+02:00"), "2024-03-10 12:00:00");
    EXPECT_EQ(parsedText("2024-03-10 12:00:00"), "2024-03-10 12:00:00"); // no zone: local as written

    // Five hours behind UTC, with daylight saving from the second Sunday in March to the first
    // Sunday in November. July is therefore four hours behind and January five.
    useZone("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(parsedText("2024-07-01T12:00Z"), "2024-07-01 08:00:00");
    EXPECT_EQ(parsedText("2024-01-15T12:00Z"), "2024-01-15 07:00:00");
}

TEST_F(LocalZone, RejectsMalformedTextNamingTheProblem) {
    struct Case {
        const char* text;
        const char* problem;
    };
    // Each entry pairs bad text with a fragment of the message it must produce, so the wording
    // around it may change. The last one is a valid date whose offset moves it back before year 1.
    const Case cases[] = {
        {"", "empty"},
        {"   ", "empty"},
        {"hello", "four-digit year"},
        {"2023-02-29", "day 29 does not exist in 2023-02"},
        {"1900-02-29", "day 29"},
        {"2024-04-31", "day 31"},
        {"2024-01-00", "day 0"},
        {"2024-13-01", "month 13"},
        {"2024-00-10", "month 0"},
        {"0000-01-01", "year 0000"},
        {"2024-1-05", "two-digit month"},
        {"2024/01/05", "'-'"},
        {"2024-01-05Z", "a space or 'T'"},
        {"2024-01-05 24:00:00", "hour 24"},
        {"2024-01-05 12:60", "minute 60"},
        {"2024-01-05 12:00:60", "second 60"},
        {"2024-01-05T12", "expected ':' at position 13"},
        {"2024-01-05T12:5", "two-digit minutes"},
        {"2024-01-05T", "two-digit hour"},
        {"2024-01-05 12:00:00.", "digits after the decimal point"},
        {"2024-01-05T12:00+2", "two-digit zone hour"},
        {"2024-01-05T12:00+02:", "two-digit zone minutes"},
        {"2024-01-05T12:00+24:00", "zone offset"},
        {"2024-01-05 12:00:00 PM", "end of the text"},
        {"2024-01-05 12:00:00x", "end of the text"},
        {"2024-01-05T12:00:00Z junk", "end of the text"},
        {"0001-01-01T00:00:00+01:00", "outside years"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseDateTime(c.text, &error)) << "text: " << c.text;
        EXPECT_NE(error.find(c.problem), std::string::npos) << "text: " << c.text << "\nerror: " << error;
        // The message must also quote the whole input, spaces included, so that a bad value can be
        // found in its source.
        EXPECT_NE(error.find(std::string("\"") + c.text + "\""), std::string::npos) << error;
    }
    // The error pointer is optional; failure must work without one.
    EXPECT_FALSE(parseDateTime("2024-13-01")); // no error text asked for
}

TEST(DateTime, PartsAndFormat) {
    DateTime t = DateTime::fromParts(2000, 2, 29, 23, 59, 58, 123456);
    EXPECT_EQ(t.year(), 2000);
    EXPECT_EQ(t.month(), 2);
    EXPECT_EQ(t.day(), 29);
    EXPECT_EQ(t.hour(), 23);
    EXPECT_EQ(t.minute(), 59);
    EXPECT_EQ(t.second(), 58);
    EXPECT_EQ(t.microsecond(), 123456);
    EXPECT_EQ(t.format(), "2000-02-29 23:59:58");
    EXPECT_EQ(t.date().format(), "2000-02-29 00:00:00");

    EXPECT_EQ(DateTime{}.format(), "0001-01-01 00:00:00");
    EXPECT_EQ(DateTime{}.dayOfWeek(), 1);                            // a Monday
    EXPECT_EQ(DateTime::fromParts(2024, 3, 10).dayOfWeek(), 0);       // a Sunday
    // Parts out of range carry into the next unit: day 32 of January is 1 February, month 13 is
    // January of the next year, and second -1 is the last second of the day before.
    EXPECT_EQ(DateTime::fromParts(2024, 1, 32), DateTime::fromParts(2024, 2, 1));
    EXPECT_EQ(DateTime::fromParts(2023, 13, 1), DateTime::fromParts(2024, 1, 1));
    EXPECT_EQ(DateTime::fromParts(2024, 3, 1, 0, 0, -1).format(), "2024-02-29 23:59:59");

    // Formatting and parsing must undo each other, including at the earliest date and on a leap
    // day.
    for (const char* text : {"1999-12-31 23:59:59", "2024-02-29 00:00:00", "0001-01-01 00:00:00"}) {
        auto p = parseDateTime(text);
        ASSERT_TRUE(p) << text;
        EXPECT_EQ(p->format(), text);
        EXPECT_EQ(*parseDateTime(p->format()), *p);
    }
}

TEST(DateTime, ArithmeticAcrossMonthsAndLeapDays) {
    DateTime feb28 = DateTime::fromParts(2024, 2, 28, 12);
    // 29 February lies between these two dates in 2024, giving two days; the same dates in 2023
    // are one day apart.
    EXPECT_DOUBLE_EQ((DateTime::fromParts(2024, 3, 1, 12) - feb28).totalDays(), 2.0);
    EXPECT_DOUBLE_EQ((DateTime::fromParts(2023, 3, 1, 12) - DateTime::fromParts(2023, 2, 28, 12)).totalDays(), 1.0);
    DateTime later = feb28 + TimeSpan::fromMinutes(3);
    EXPECT_EQ(later.format(), "2024-02-28 12:03:00");
    EXPECT_LT(feb28, later);
    EXPECT_EQ(later - TimeSpan::fromMinutes(3), feb28);
    // 2024 is a leap year, so it spans 366 days.
    EXPECT_EQ((DateTime::fromParts(2025, 1, 1) - DateTime::fromParts(2024, 1, 1)).days(), 366);
}

TEST(TimeSpan, ComponentsReadLikeAClockAndKeepTheSign) {
    // The total is -36 hours. Cut toward zero that is -1 day, and the remaining -12 hours keep the
    // sign.
    TimeSpan minusDayAndHalf = TimeSpan::fromDays(-1.5);
    EXPECT_DOUBLE_EQ(minusDayAndHalf.totalDays(), -1.5);
    EXPECT_DOUBLE_EQ(minusDayAndHalf.totalHours(), -36.0);
    EXPECT_EQ(minusDayAndHalf.days(), -1); // cut toward zero
    EXPECT_EQ(minusDayAndHalf.hours(), -12);

    struct Case {
        TimeSpan span;
        int days, hours, minutes, seconds;
        double totalSeconds;
    };
    // Components hold what is left after the larger units, while the total covers the whole span:
    // 25.5 hours read as 1 day, 1 hour and 30 minutes but total 91800 seconds. For -0.5 seconds
    // the components are all 0 and only the total shows the sign.
    const Case cases[] = {
        {TimeSpan::fromSeconds(270), 0, 0, 4, 30, 270},
        {TimeSpan::fromSeconds(45.9), 0, 0, 0, 45, 45.9},
        {TimeSpan::fromSeconds(3723), 0, 1, 2, 3, 3723},        // whole hours are not in minutes()
        {TimeSpan::fromHours(25.5), 1, 1, 30, 0, 91800},
        {TimeSpan::fromSeconds(-90), 0, 0, -1, -30, -90},
        {TimeSpan::fromSeconds(-0.5), 0, 0, 0, 0, -0.5},
        {TimeSpan{}, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "micros " << c.span.micros);
        EXPECT_EQ(c.span.days(), c.days);
        EXPECT_EQ(c.span.hours(), c.hours);
        EXPECT_EQ(c.span.minutes(), c.minutes);
        EXPECT_EQ(c.span.seconds(), c.seconds);
        EXPECT_NEAR(c.span.totalSeconds(), c.totalSeconds, 1e-9);
    }

    // Converting NaN or an oversized double to an integer is undefined in C++, so these results
    // have to be chosen: 0 for NaN and the nearest int64 limit for huge values. A tenth of a
    // microsecond is cut to 0.
    EXPECT_EQ(TimeSpan::fromSeconds(std::nan("")).micros, 0);
    EXPECT_EQ(TimeSpan::fromSeconds(1e300).micros, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(TimeSpan::fromSeconds(-1e300).micros, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(TimeSpan::fromSeconds(1e-7).micros, 0);
    EXPECT_EQ(TimeSpan::fromSeconds(1.5).micros, 1'500'000);
}

TEST_F(LocalZone, UnixSecondsFollowTheLocalZoneAndItsDaylightSaving) {
    useZone("EST5EDT,M3.2.0,M11.1.0");
    // 1720000000 is 2024-07-03 09:46:40 UTC, summer time; 1700000000 is 2023-11-14 22:13:20 UTC.
    EXPECT_EQ(localFromUnix(1720000000).format(), "2024-07-03 05:46:40");
    EXPECT_EQ(localFromUnix(1700000000).format(), "2023-11-14 17:13:20");
    // The way back has to find the right offset from the local date alone: four hours in July,
    // five in November.
    EXPECT_EQ(unixFromLocal(DateTime::fromParts(2024, 7, 3, 5, 46, 40)), 1720000000);
    EXPECT_EQ(unixFromLocal(DateTime::fromParts(2023, 11, 14, 17, 13, 20)), 1700000000);
    // One microsecond before 1970 belongs to second -1, with 999999 microseconds. Rounding toward
    // zero would land in 1970 with a negative fraction.
    EXPECT_EQ(localFromUnixMicros(-1).format(), "1969-12-31 18:59:59"); // before 1970 rounds down
    EXPECT_EQ(localFromUnixMicros(-1).microsecond(), 999999);

    DateTime now = localNow();
    DateTime fromC = localFromUnix(static_cast<int64_t>(std::time(nullptr)));
    // The two clocks are read one after the other and time() drops the fraction, so they may
    // differ by a second or so.
    EXPECT_LT(std::fabs((now - fromC).totalSeconds()), 2.0);
}

} // namespace
} // namespace rr
