#pragma once
// Local wall-clock date-times and their conversion to UTC through the C library's time-zone database.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    // Calendar arithmetic on the wall-clock fields: the time of day stays as it is.
    LocalDateTime AddDays(int64_t days) const;
    LocalDateTime StartOfDay() const { return {year, month, day, 0, 0, 0}; }

    // "2027-03-28T12:30:00"
    std::string ToString() const;
    static std::optional<LocalDateTime> Parse(std::string_view text);

    auto operator<=>(const LocalDateTime&) const = default;
};

// The UTC second of a local wall-clock time in the current TZ. A time that a spring-forward change skips
// is moved on by the gap (02:30 becomes 03:30); a time that a fall-back change repeats takes its first
// occurrence.
int64_t LocalToUtc(const LocalDateTime& local);
LocalDateTime UtcToLocal(int64_t utcSeconds);

}  // namespace engine
