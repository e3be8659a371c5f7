/*
 * Converts tick counts to calendar fields, text, Unix seconds and the .NET binary form, and back.
 * Calendar work rests on a day count built from year and month lengths, and on the reverse split
 * of a day count into year, month and day. The constructor clamps out-of-range ticks, while the
 * parsers and FromParts return nullopt. Current time and zone conversion go through two
 * process-wide function pointers, so replacing one affects every later call that uses it.
 */
#include "engine/io/DateTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include <fmt/format.h>

namespace engine {
namespace {

int64_t SystemClock() {
    // One tick is 100 ns, so nanoseconds since 1970 are divided by 100 before the origin moves to
    // year 1.
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
}

int64_t SystemLocalOffset(int64_t utcTicks) {
    std::time_t t =
        static_cast<std::time_t>((utcTicks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond);
    std::tm tm{};
    // When the system cannot convert the time, a zero offset makes local time equal UTC.
    if (!localtime_r(&t, &tm)) return 0;
    return static_cast<int64_t>(tm.tm_gmtoff) * DateTime::TicksPerSecond;
}

DateTime::ClockFn g_clock = SystemClock;
DateTime::LocalOffsetFn g_offset = SystemLocalOffset;

constexpr int64_t kTicksMask = 0x3FFFFFFFFFFFFFFFLL;
constexpr uint64_t kLocalMask = 0x8000000000000000ULL;
// 2^62, one past the largest number the tick bits can hold. FromBinary subtracts it to recover
// negative ticks.
constexpr int64_t kTicksCeiling = 0x4000000000000000LL;

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int DaysInMonth(int y, int m) {
    static const int d[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : d[m - 1];
}
// Counts the days in all years before y, with the Gregorian leap rule. For 1970 that is 718685 +
// 492 - 19 + 4 = 719162, which times TicksPerDay gives UnixEpochTicks.
int64_t DaysBeforeYear(int y) {
    int64_t p = y - 1;
    return p * 365 + p / 4 - p / 100 + p / 400;
}

struct Ymd {
    int y, m, d;
};
Ymd Civil(int64_t ticks) {
    int64_t days = ticks / DateTime::TicksPerDay;
    // Dividing by 366 never overshoots the year, so the loop only has to step forward. On the last
    // day of 9999 it starts at 9979 and takes 20 steps.
    int y = static_cast<int>(days / 366) + 1;
    while (DaysBeforeYear(y + 1) <= days)
        ++y;
    int64_t rem = days - DaysBeforeYear(y);
    int m = 1;
    while (rem >= DaysInMonth(y, m))
        rem -= DaysInMonth(y, m++);
    return {y, m, static_cast<int>(rem) + 1};
}

int64_t Clamp(int64_t t) {
    return std::clamp<int64_t>(t, 0, DateTime::MaxTicks);
}

}  // namespace

void DateTime::SetClock(ClockFn fn) {
    g_clock = fn ? fn : SystemClock;
}
void DateTime::SetLocalOffset(LocalOffsetFn fn) {
    g_offset = fn ? fn : SystemLocalOffset;
}

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(Clamp(ticks)), kind_(kind) {}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    // The month test must come before DaysInMonth, which uses the month as an array index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    int64_t days = DaysBeforeYear(year);
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    days += day - 1;
    int64_t t = days * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond +
                millisecond * TicksPerMillisecond;
    return DateTime(t, kind);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    int64_t limit = (MaxTicks - UnixEpochTicks) / TicksPerSecond;
    // Clamping before the multiplication keeps the product inside 64 bits.
    seconds = std::clamp<int64_t>(seconds, -UnixEpochTicks / TicksPerSecond, limit);
    return DateTime(UnixEpochTicks + seconds * TicksPerSecond, DateTimeKind::Utc);
}

int64_t DateTime::ToUnixSeconds() const {
    int64_t d = ticks_ - UnixEpochTicks;
    // Rounds down for times before 1970 too: one tick before the epoch gives -1, where plain
    // division would give 0.
    return d >= 0 ? d / TicksPerSecond : -((-d + TicksPerSecond - 1) / TicksPerSecond);
}

DateTime DateTime::UtcNow() {
    return DateTime(g_clock(), DateTimeKind::Utc);
}
DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

int DateTime::Year() const {
    return Civil(ticks_).y;
}
int DateTime::Month() const {
    return Civil(ticks_).m;
}
int DateTime::Day() const {
    return Civil(ticks_).d;
}
int DateTime::DayOfYear() const {
    return static_cast<int>(ticks_ / TicksPerDay - DaysBeforeYear(Civil(ticks_).y)) + 1;
}

DateTime DateTime::AddTicks(int64_t ticks) const {
    // Compares with the room left instead of adding first, so the sum cannot overflow.
    if (ticks > 0 && ticks_ > MaxTicks - ticks) return DateTime(MaxTicks, kind_);
    if (ticks < 0 && ticks_ < -ticks) return DateTime(0, kind_);
    return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::AddSeconds(double seconds) const {
    double t = std::round(seconds * TicksPerSecond);
    // Only NaN differs from itself; it leaves the time unchanged. The range tests below must
    // precede the integer cast, which is undefined for a double that does not fit.
    if (!(t == t)) return *this;
    if (t > static_cast<double>(MaxTicks)) return DateTime(MaxTicks, kind_);
    if (t < -static_cast<double>(MaxTicks)) return DateTime(0, kind_);
    return AddTicks(static_cast<int64_t>(t));
}

DateTime DateTime::AddDays(double days) const {
    return AddSeconds(days * 86400.0);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // Unspecified counts as local, as .NET does.
    int64_t guess = ticks_ - g_offset(ticks_);
    return DateTime(ticks_ - g_offset(guess), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // Unspecified is taken as UTC here, unlike in ToUniversalTime.
    return DateTime(ticks_ + g_offset(ticks_), DateTimeKind::Local);
}

int64_t DateTime::ToBinary() const {
    if (kind_ == DateTimeKind::Local) {
        int64_t t = ToUniversalTime().ticks_;
        if (t < 0) t += kTicksCeiling;
        return static_cast<int64_t>(static_cast<uint64_t>(t) | kLocalMask);
    }
    return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | (static_cast<uint64_t>(kind_) << 62));
}

std::optional<DateTime> DateTime::FromBinary(int64_t data) {
    uint64_t u = static_cast<uint64_t>(data);
    if (u & kLocalMask) {
        int64_t t = data & kTicksMask;
        // Values in the last day below 2^62 stand for UTC instants before year 1, which a zone
        // ahead of UTC can produce. With a one-hour offset, 2^62 - 36000000000 becomes
        // -36000000000, and adding the offset gives tick 0.
        if (t > kTicksCeiling - TicksPerDay) t -= kTicksCeiling;
        int64_t local = t + g_offset(t);
        if (local < 0 || local > MaxTicks) return std::nullopt;
        return DateTime(local, DateTimeKind::Local);
    }
    int64_t t = data & kTicksMask;
    if (t > MaxTicks) return std::nullopt;
    // The top bit is clear on this path, so the shift yields only 0 or 1, Unspecified or Utc.
    return DateTime(t, static_cast<DateTimeKind>(u >> 62));
}

int DateTime::DaysBetween(const DateTime& a, const DateTime& b) {
    // Each side is cut to whole days before subtracting, so 23:59 to 00:01 the next day counts as
    // 1.
    return static_cast<int>(b.ticks_ / TicksPerDay - a.ticks_ / TicksPerDay);
}

std::string DateTime::ToIso() const {
    Ymd c = Civil(ticks_);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:07}{}", c.y, c.m, c.d, Hour(), Minute(),
                       Second(), ticks_ % TicksPerSecond, kind_ == DateTimeKind::Utc ? "Z" : "");
}

std::string DateTime::ToString() const {
    Ymd c = Civil(ticks_);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", c.m, c.d, c.y, Hour(), Minute(), Second());
}

std::optional<DateTime> DateTime::ParseIso(std::string_view s) {
    size_t pos = 0;
    // Reads exactly width digits, and moves pos only on success.
    auto num = [&](int width, int& out) {
        if (pos + width > s.size()) return false;
        out = 0;
        for (int i = 0; i < width; ++i) {
            char c = s[pos + i];
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        pos += width;
        return true;
    };
    auto lit = [&](char c) {
        if (pos < s.size() && s[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    };
    int y, mo, d, h = 0, mi = 0, sec = 0;
    if (!num(4, y) || !lit('-') || !num(2, mo) || !lit('-') || !num(2, d)) return std::nullopt;
    int64_t fraction = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;
    if (pos < s.size()) {
        if (!lit('T') && !lit(' ')) return std::nullopt;
        if (!num(2, h) || !lit(':') || !num(2, mi) || !lit(':') || !num(2, sec)) return std::nullopt;
        if (lit('.')) {
            int digits = 0;
            while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                // Digits after the seventh are consumed but dropped, since a tick is the smallest
                // unit.
                if (digits < 7) fraction = fraction * 10 + (s[pos] - '0');
                ++digits;
                ++pos;
            }
            if (digits == 0) return std::nullopt;
            // Scales a short fraction up to ticks: ".5" becomes 5000000.
            for (int i = digits; i < 7; ++i)
                fraction *= 10;
        }
        if (lit('Z')) kind = DateTimeKind::Utc;
        if (pos != s.size()) return std::nullopt;
    }
    auto base = FromParts(y, mo, d, h, mi, sec, 0, kind);
    if (!base) return std::nullopt;
    // The fraction stays below one second, so adding it to a valid base cannot pass MaxTicks.
    return DateTime(base->ticks_ + fraction, kind);
}

}  // namespace engine
