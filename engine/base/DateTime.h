#pragma once
// Local date-times and time spans, both counted in microseconds.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rr {

inline constexpr int64_t kMicrosPerSecond = 1'000'000;
inline constexpr int64_t kMicrosPerMinute = 60 * kMicrosPerSecond;
inline constexpr int64_t kMicrosPerHour = 60 * kMicrosPerMinute;
inline constexpr int64_t kMicrosPerDay = 24 * kMicrosPerHour;

/// A signed length of time. The totals are fractional; the components read like a clock
/// (hours 0..23 of the span, minutes 0..59, seconds 0..59) and carry the span's sign.
struct TimeSpan {
    int64_t micros = 0;

    double totalDays() const { return static_cast<double>(micros) / kMicrosPerDay; }
    double totalHours() const { return static_cast<double>(micros) / kMicrosPerHour; }
    double totalMinutes() const { return static_cast<double>(micros) / kMicrosPerMinute; }
    double totalSeconds() const { return static_cast<double>(micros) / kMicrosPerSecond; }

    /// Whole days, cut toward zero.
    int days() const { return static_cast<int>(micros / kMicrosPerDay); }
    int hours() const { return static_cast<int>(micros / kMicrosPerHour % 24); }
    int minutes() const { return static_cast<int>(micros / kMicrosPerMinute % 60); }
    int seconds() const { return static_cast<int>(micros / kMicrosPerSecond % 60); }
    int milliseconds() const { return static_cast<int>(micros / 1000 % 1000); }

    /// Rounded to the nearest microsecond; NaN gives zero, values out of range saturate.
    static TimeSpan fromDays(double days);
    static TimeSpan fromHours(double hours);
    static TimeSpan fromMinutes(double minutes);
    static TimeSpan fromSeconds(double seconds);
    static constexpr TimeSpan fromMicros(int64_t us) { return TimeSpan{us}; }

    friend auto operator<=>(const TimeSpan&, const TimeSpan&) = default;
};

inline TimeSpan operator+(TimeSpan a, TimeSpan b) { return {a.micros + b.micros}; }
inline TimeSpan operator-(TimeSpan a, TimeSpan b) { return {a.micros - b.micros}; }
inline TimeSpan operator-(TimeSpan a) { return {-a.micros}; }

/// A local wall-clock time in the proleptic Gregorian calendar.
struct DateTime {
    int64_t micros = 0; // local time, microseconds since 0001-01-01 00:00:00

    /// Builds a date-time from its parts. The parts are not checked: out-of-range values
    /// carry over (day 32 of January is February 1); use isValidDate first for outside input.
    static DateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0, int micro = 0);

    int year() const;
    int month() const;       // 1..12
    int day() const;         // 1..31
    int hour() const;        // 0..23
    int minute() const;      // 0..59
    int second() const;      // 0..59
    int microsecond() const; // 0..999999
    int dayOfWeek() const;   // 0 Sunday .. 6 Saturday
    /// Midnight of the same day.
    DateTime date() const;

    /// "yyyy-MM-dd HH:mm:ss", 24-hour clock.
    std::string format() const;

    friend auto operator<=>(const DateTime&, const DateTime&) = default;
};

inline TimeSpan operator-(DateTime a, DateTime b) { return {a.micros - b.micros}; }
inline DateTime operator+(DateTime a, TimeSpan b) { return {a.micros + b.micros}; }
inline DateTime operator-(DateTime a, TimeSpan b) { return {a.micros - b.micros}; }

bool isLeapYear(int year);
/// Days in the month, 0 when month is not 1..12.
int daysInMonth(int year, int month);
/// True for year 1..9999, month 1..12 and a day that exists in that month.
bool isValidDate(int year, int month, int day);

/// Reads a date-time written as one of:
///   "yyyy-MM-dd", "yyyy-MM-dd HH:mm[:ss[.fraction]]", "yyyy-MM-ddTHH:mm[:ss[.fraction]]",
/// where the time may end in a zone: "Z", "+hh:mm", "-hh:mm", "+hhmm" or "-hhmm".
/// A zoned time is converted to the process's local time zone; one without a zone is local
/// already. Spaces around the text are allowed. Anything else gives nullopt and, when error
/// is given, a message naming the problem.
std::optional<DateTime> parseDateTime(std::string_view text, std::string* error = nullptr);

/// The system clock in the local time zone.
DateTime localNow();

/// Local time of an instant given as microseconds since 1970-01-01 00:00:00 UTC.
DateTime localFromUnixMicros(int64_t unixMicros);
/// Instant of a local time, as microseconds since 1970-01-01 00:00:00 UTC. A local time that
/// occurs twice or not at all (clock changes) is resolved as the C library's mktime does.
int64_t unixMicrosFromLocal(DateTime local);
/// The same with whole seconds (rounded down).
DateTime localFromUnix(int64_t unixSeconds);
int64_t unixFromLocal(DateTime local);

} // namespace rr
