/*
 * Converts between calendar fields, microsecond counts and Unix time, and parses date-time text.
 * DateTime counts local wall-clock microseconds from 0001-01-01, while Unix values count from 1970
 * in UTC; localtime_r and mktime supply the local zone's rules between the two. Parsing trims the
 * text, reads it field by field into a wall time and, if a zone was written, goes through UTC to
 * local time. Splitting into days uses floor division, so times before an epoch still get a time
 * of day that is not negative.
 */
#include "engine/base/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace rr {

namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochDays = 719162;
// Added to go from the Unix scale to the DateTime scale, subtracted to go back; it carries no zone
// offset.
constexpr int64_t kUnixEpochMicros = kUnixEpochDays * kMicrosPerDay;

// Rounds down where C++ division cuts toward zero: floorDiv(-1, kMicrosPerDay) is -1, so the
// microsecond before midnight belongs to the day before.
int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Days since 1970-01-01 of a proleptic Gregorian date; the day may lie outside the month.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Months outside 1..12 carry into the year: month 14 becomes month 2 of the next year, month 0
    // becomes month 12 of the year before.
    y += floorDiv(m - 1, 12);
    m = (m - 1) - floorDiv(m - 1, 12) * 12 + 1;
    // The year is counted from March here, which puts the leap day at its very end, where it
    // cannot shift the other months.
    y -= m <= 2;
    int64_t era = floorDiv(y, 400);
    int64_t yoe = y - era * 400;
    // (153 * m + 2) / 5 is the number of days before month m counted from March: 0 for March, 31
    // for April, 61 for May.
    int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days, and 719468 is the distance from 0000-03-01 to 1970-01-01.
    return era * 146097 + doe - 719468;
}

struct Civil {
    int year, month, day;
};

// Inverse of daysFromCivil, on the same March-based years and 400-year eras.
Civil civilFromDays(int64_t z) {
    z += 719468;
    int64_t era = floorDiv(z, 146097);
    int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters on day 146096, the
    // final day of an era: it keeps the result at 399 instead of 400.
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Day 31 of the March-based year gives mp = 1, and the next lines turn that into day 1 of
    // month 4.
    int64_t mp = (5 * doy + 2) / 153;
    int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February were counted with the previous year, so they get the one back.
    int year = static_cast<int>(yoe + era * 400 + (month <= 2));
    return {year, month, day};
}

Civil civilOf(DateTime t) { return civilFromDays(floorDiv(t.micros, kMicrosPerDay) - kUnixEpochDays); }

// In 0..kMicrosPerDay - 1 for negative times too, so the clock fields taken from it need no sign
// handling.
int64_t microsOfDay(DateTime t) { return t.micros - floorDiv(t.micros, kMicrosPerDay) * kMicrosPerDay; }

TimeSpan fromUnits(double value, int64_t unit) {
    double us = value * static_cast<double>(unit);
    if (std::isnan(us)) return {};
    // Just under 2^63, so whatever reaches llround fits an int64_t. A billion days, 8.64e19
    // microseconds, saturates.
    constexpr double kLimit = 9.2e18;
    if (us >= kLimit) return {std::numeric_limits<int64_t>::max()};
    if (us <= -kLimit) return {std::numeric_limits<int64_t>::min()};
    return {std::llround(us)};
}

// Reads the fixed layouts of parseDateTime, one field at a time.
class DateTimeReader {
public:
    // text is what gets parsed; whole is the untrimmed input, kept for quoting in errors. Both are
    // views, so the caller's characters must outlive the reader.
    DateTimeReader(std::string_view text, std::string_view whole) : text_(text), whole_(whole) {}

    std::optional<DateTime> read(std::string* error) {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, micro = 0;
        // The chain stops at the first failure, so problem_ describes that field when fail() reads
        // it.
        if (!digits(4, year, "a four-digit year") || !literal('-') ||
            !digits(2, month, "a two-digit month") || !literal('-') ||
            !digits(2, day, "a two-digit day"))
            return fail(error);
        // Year and month are tested before the day so that each gets its own message; isValidDate
        // alone would blame the day.
        if (year < 1) return fail(error, "year 0000 is not a valid year");
        if (month < 1 || month > 12) return fail(error, "month " + std::to_string(month) + " is not 1..12");
        if (!isValidDate(year, month, day)) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "day %d does not exist in %04d-%02d (it has %d days)", day,
                          year, month, daysInMonth(year, month));
            return fail(error, buf);
        }

        int64_t zoneMicros = 0;
        bool zoned = false;
        // A date alone leaves the time fields at 0, which means midnight.
        if (!atEnd()) {
            if (peek() != ' ' && peek() != 'T') return fail(error, unexpected("a space or 'T' before the time"));
            ++pos_;
            if (!digits(2, hour, "a two-digit hour") || !literal(':') ||
                !digits(2, minute, "two-digit minutes"))
                return fail(error);
            if (hour > 23) return fail(error, "hour " + std::to_string(hour) + " is not 0..23");
            if (minute > 59) return fail(error, "minute " + std::to_string(minute) + " is not 0..59");
            if (!atEnd() && peek() == ':') {
                ++pos_;
                if (!digits(2, second, "two-digit seconds")) return fail(error);
                if (second > 59) return fail(error, "second " + std::to_string(second) + " is not 0..59");
                if (!atEnd() && peek() == '.') {
                    ++pos_;
                    if (!fraction(micro)) return fail(error);
                }
            }
            // Tested only after a time, so a date directly followed by 'Z' has already been
            // refused above.
            if (!atEnd() && (peek() == 'Z' || peek() == '+' || peek() == '-')) {
                zoned = true;
                if (!zone(zoneMicros)) return fail(error);
            }
        }
        if (!atEnd()) return fail(error, unexpected("the end of the text"));

        DateTime wall = DateTime::fromParts(year, month, day, hour, minute, second, micro);
        if (!zoned) return wall;
        // "12:00+02:00" is 10:00 UTC: the written offset is subtracted first, then the local zone
        // is applied.
        DateTime local = localFromUnixMicros(wall.micros - kUnixEpochMicros - zoneMicros);
        // A valid date can leave the range through its zone: 9999-12-31 23:30-01:00 is already in
        // year 10000 in UTC.
        if (local.year() < 1 || local.year() > 9999)
            return fail(error, "the time falls outside years 0001..9999 in the local zone");
        return local;
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    // Callers check atEnd() first; there is no bounds test here.
    char peek() const { return text_[pos_]; }

    std::string unexpected(std::string_view expected) const {
        // Built by appending: g++ 12 gives a false -Wrestrict warning on "'" + std::string(...).
        std::string found;
        if (atEnd()) {
            found = "the end of the text";
        } else {
            found.push_back('\'');
            found.append(text_.substr(pos_, 12));
            found.push_back('\'');
        }
        return "expected " + std::string(expected) + " at position " + std::to_string(pos_) +
               ", found " + found;
    }

    // Steps over c if it is next; otherwise the position stays put and problem_ is set.
    bool literal(char c) {
        if (!atEnd() && peek() == c) {
            ++pos_;
            return true;
        }
        problem_ = unexpected(std::string("'") + c + "'");
        return false;
    }

    // Takes exactly count digits and leaves further ones for the next step, so a third digit in a
    // two-digit field fails there.
    bool digits(int count, int& value, std::string_view what) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (atEnd() || peek() < '0' || peek() > '9') {
                problem_ = unexpected(what);
                return false;
            }
            value = value * 10 + (peek() - '0');
            ++pos_;
        }
        return true;
    }

    // Digits after the point; beyond the sixth they are cut off.
    bool fraction(int& micro) {
        micro = 0;
        int n = 0;
        while (!atEnd() && peek() >= '0' && peek() <= '9') {
            // Later digits are still consumed, or they would be taken for trailing text: .1234567
            // gives 123456.
            if (n < 6) micro = micro * 10 + (peek() - '0');
            ++n;
            ++pos_;
        }
        if (n == 0) {
            problem_ = unexpected("digits after the decimal point");
            return false;
        }
        // Pads short fractions to microseconds: .5 is read as 5 and becomes 500000.
        for (; n < 6; ++n) micro *= 10;
        return true;
    }

    // Expects the current character to be 'Z', '+' or '-', as read() has checked.
    bool zone(int64_t& offsetMicros) {
        char sign = peek();
        ++pos_;
        if (sign == 'Z') {
            offsetMicros = 0;
            return true;
        }
        int hh = 0, mm = 0;
        if (!digits(2, hh, "a two-digit zone hour")) return false;
        if (!atEnd() && peek() == ':') ++pos_;
        if (!digits(2, mm, "two-digit zone minutes")) return false;
        if (hh > 23 || mm > 59) {
            problem_ = "zone offset " + std::to_string(hh) + ":" + std::to_string(mm) + " is out of range";
            return false;
        }
        // +05:30 gives 19,800,000,000; the sign covers hours and minutes together.
        offsetMicros = (hh * kMicrosPerHour + mm * kMicrosPerMinute) * (sign == '-' ? -1 : 1);
        return true;
    }

    // Returns nullopt so that read() can report and leave in one statement. A problem passed in
    // wins over the stored problem_; a null error skips building the message.
    std::nullopt_t fail(std::string* error, const std::string& problem = {}) const {
        if (error) {
            std::string quoted(whole_.substr(0, 64));
            if (whole_.size() > 64) quoted += "...";
            *error = "bad date-time \"" + quoted + "\": " + (problem.empty() ? problem_ : problem);
        }
        return std::nullopt;
    }

    std::string_view text_, whole_;
    std::size_t pos_ = 0;
    std::string problem_;
};

bool isSpace(char c) { return c == ' ' || c == '\t'; }

} // namespace

TimeSpan TimeSpan::fromDays(double days) { return fromUnits(days, kMicrosPerDay); }
TimeSpan TimeSpan::fromHours(double hours) { return fromUnits(hours, kMicrosPerHour); }
TimeSpan TimeSpan::fromMinutes(double minutes) { return fromUnits(minutes, kMicrosPerMinute); }
TimeSpan TimeSpan::fromSeconds(double seconds) { return fromUnits(seconds, kMicrosPerSecond); }

// Time parts are simply added up, so hour 25 lands at 01:00 on the next day.
DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second, int micro) {
    int64_t days = daysFromCivil(year, month, day) + kUnixEpochDays;
    return {days * kMicrosPerDay + hour * kMicrosPerHour + minute * kMicrosPerMinute +
            second * kMicrosPerSecond + micro};
}

int DateTime::year() const { return civilOf(*this).year; }
int DateTime::month() const { return civilOf(*this).month; }
int DateTime::day() const { return civilOf(*this).day; }
int DateTime::hour() const { return static_cast<int>(microsOfDay(*this) / kMicrosPerHour); }
int DateTime::minute() const { return static_cast<int>(microsOfDay(*this) / kMicrosPerMinute % 60); }
int DateTime::second() const { return static_cast<int>(microsOfDay(*this) / kMicrosPerSecond % 60); }
int DateTime::microsecond() const { return static_cast<int>(microsOfDay(*this) % kMicrosPerSecond); }

int DateTime::dayOfWeek() const {
    // 0001-01-01 was a Monday.
    int64_t d = floorDiv(micros, kMicrosPerDay);
    // Day 0 must give 1 for Monday, hence the + 1. The + 7 lifts the negative remainder of days
    // before year 1: day -1 gives 0, Sunday.
    return static_cast<int>((d % 7 + 7 + 1) % 7);
}

DateTime DateTime::date() const { return {floorDiv(micros, kMicrosPerDay) * kMicrosPerDay}; }

// The fraction of a second is cut off, so parsing the result back restores whole seconds only.
std::string DateTime::format() const {
    Civil c = civilOf(*this);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, hour(),
                  minute(), second());
    return buf;
}

// 2000 is a leap year, 1900 is not.
bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isValidDate(int year, int month, int day) {
    // A month outside 1..12 needs no test of its own: daysInMonth gives 0, and no day from 1 up
    // fits.
    return year >= 1 && year <= 9999 && day >= 1 && day <= daysInMonth(year, month);
}

std::optional<DateTime> parseDateTime(std::string_view text, std::string* error) {
    std::string_view trimmed = text;
    while (!trimmed.empty() && isSpace(trimmed.front())) trimmed.remove_prefix(1);
    while (!trimmed.empty() && isSpace(trimmed.back())) trimmed.remove_suffix(1);
    if (trimmed.empty()) {
        if (error) *error = "bad date-time \"" + std::string(text.substr(0, 64)) + "\": the text is empty";
        return std::nullopt;
    }
    return DateTimeReader(trimmed, text).read(error);
}

DateTime localFromUnixMicros(int64_t unixMicros) {
    // Rounding down keeps rest in 0..999999 before 1970 as well: -1 splits into second -1 and
    // 999999 microseconds.
    int64_t secs = floorDiv(unixMicros, kMicrosPerSecond);
    int64_t rest = unixMicros - secs * kMicrosPerSecond;
    std::time_t t = static_cast<std::time_t>(secs);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) {
        // Beyond the C library's years: read the instant as UTC, saturating.
        constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
        // Compares before adding, since signed overflow is undefined. The epoch shift is positive,
        // so only the upper end can overflow.
        return {unixMicros > kMax - kUnixEpochMicros ? kMax : unixMicros + kUnixEpochMicros};
    }
    // The C library counts years from 1900 and months from 0.
    return DateTime::fromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                               tm.tm_sec, static_cast<int>(rest));
}

int64_t unixMicrosFromLocal(DateTime local) {
    std::tm tm{};
    tm.tm_year = local.year() - 1900;
    tm.tm_mon = local.month() - 1;
    tm.tm_mday = local.day();
    tm.tm_hour = local.hour();
    tm.tm_min = local.minute();
    tm.tm_sec = local.second();
    // A negative value leaves it to mktime to work out whether daylight saving time applies.
    tm.tm_isdst = -1;
    std::time_t t = std::mktime(&tm);
    // std::tm holds whole seconds only, so the microseconds are added afterwards.
    return static_cast<int64_t>(t) * kMicrosPerSecond + local.microsecond();
}

DateTime localFromUnix(int64_t unixSeconds) {
    // Keeps clear of overflow for any input; the C library bounds the useful range anyway.
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max() / kMicrosPerSecond;
    if (unixSeconds > kMax) unixSeconds = kMax;
    if (unixSeconds < -kMax) unixSeconds = -kMax;
    return localFromUnixMicros(unixSeconds * kMicrosPerSecond);
}

// Half a second before 1970 gives -1, not 0.
int64_t unixFromLocal(DateTime local) { return floorDiv(unixMicrosFromLocal(local), kMicrosPerSecond); }

DateTime localNow() {
    auto now = std::chrono::system_clock::now();
    // system_clock counts from the Unix epoch, so its count needs no shift.
    int64_t us = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
    return localFromUnixMicros(us);
}

} // namespace rr
