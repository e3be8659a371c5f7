#pragma once
// Calendar time in 100 ns ticks since 0001-01-01 00:00:00, with the .NET binary form (ToBinary) that
// saves keep. Now and UtcNow read an injectable clock so tests can drive dates.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class DateTimeKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr int64_t TicksPerDay = TicksPerHour * 24;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    // Returns UTC ticks. The default reads the system clock.
    using ClockFn = int64_t (*)();
    // Returns the local offset from UTC in ticks for the given UTC ticks. The default asks the system.
    using LocalOffsetFn = int64_t (*)(int64_t utcTicks);
    static void SetClock(ClockFn fn);  // nullptr restores the system clock
    static void SetLocalOffset(LocalOffsetFn fn);

    constexpr DateTime() = default;
    // Ticks are clamped into 0..MaxTicks.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Utc);
    // nullopt for an invalid date or time.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0,
                                             DateTimeKind kind = DateTimeKind::Utc);
    static DateTime FromUnixSeconds(int64_t seconds);

    static DateTime UtcNow();
    static DateTime Now();  // local time, kind Local
    static DateTime Today() { return Now().Date(); }

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }
    int DayOfWeek() const { return static_cast<int>((ticks_ / TicksPerDay + 1) % 7); }  // 0 = Sunday
    int DayOfYear() const;
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TicksPerDay, kind_); }
    int64_t ToUnixSeconds() const;

    DateTime AddTicks(int64_t ticks) const;  // saturates at the ends of the range
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const;

    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;

    // .NET ToBinary: ticks in the low 62 bits and the kind in the top two (Utc = 1 << 62); Local stores
    // the UTC instant with kind bits 2 (so it reads back at the reader's local offset).
    int64_t ToBinary() const;
    // nullopt when the ticks in the value are out of range.
    static std::optional<DateTime> FromBinary(int64_t data);

    // Whole days between the calendar dates of a and b (b - a), each taken in its own kind.
    static int DaysBetween(const DateTime& a, const DateTime& b);
    double TotalSecondsSince(const DateTime& earlier) const {
        return static_cast<double>(ticks_ - earlier.ticks_) / TicksPerSecond;
    }

    // "2024-03-01T12:34:56.1234567Z" (the Z only for Utc), round-trippable.
    std::string ToIso() const;
    // Accepts "YYYY-MM-DD", "YYYY-MM-DDTHH:MM:SS[.fffffff][Z]" (with ' ' or 'T'); Z gives Utc.
    static std::optional<DateTime> ParseIso(std::string_view text);
    // Invariant culture general text: "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;

    auto operator<=>(const DateTime& o) const { return ticks_ <=> o.ticks_; }
    bool operator==(const DateTime& o) const { return ticks_ == o.ticks_; }

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace engine
