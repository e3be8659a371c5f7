/*
 * Checks calendar arithmetic, the 64-bit binary form, the clock hooks and ISO text, mostly by
 * comparing tick counts. The fixture replaces the static clock and local offset before each test
 * and removes them afterwards, so results depend neither on the machine's time nor on its time
 * zone. Factories and parsers return an optional, and bad input gives an empty one. Arithmetic
 * clamps to the valid tick range instead.
 */
#include <gtest/gtest.h>

#include "engine/io/DateTime.h"

namespace engine {
namespace {

// Shared by all tests and not reset by the fixture, so a test that reads the clock sets it first.
int64_t g_now = 0;
int64_t FakeClock() {
    return g_now;
}
// Ignores the instant it is given: the offset is the same all year, with no daylight saving.
int64_t PlusTwoHours(int64_t) {
    return 2 * DateTime::TicksPerHour;
}

class DateTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        DateTime::SetClock(FakeClock);
        DateTime::SetLocalOffset(PlusTwoHours);
    }
    void TearDown() override {
        DateTime::SetClock(nullptr);
        DateTime::SetLocalOffset(nullptr);
    }
};

TEST_F(DateTimeTest, CalendarFieldsAndTicks) {
    auto d = DateTime::FromParts(2024, 2, 29, 13, 45, 30, 250);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Year(), 2024);
    EXPECT_EQ(d->Month(), 2);
    EXPECT_EQ(d->Day(), 29);
    EXPECT_EQ(d->Hour(), 13);
    EXPECT_EQ(d->Minute(), 45);
    EXPECT_EQ(d->Second(), 30);
    EXPECT_EQ(d->Millisecond(), 250);
    EXPECT_EQ(d->DayOfWeek(), 4);  // Thursday
    // 31 days of January plus 29.
    EXPECT_EQ(d->DayOfYear(), 60);
    EXPECT_EQ(DateTime::FromParts(1970, 1, 1)->Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime::FromParts(1, 1, 1)->Ticks(), 0);
    // The last millisecond holds 10,000 ticks, and its first one lies 9,999 before the maximum.
    EXPECT_EQ(DateTime::FromParts(9999, 12, 31, 23, 59, 59, 999)->Ticks(), DateTime::MaxTicks - 9999);
    EXPECT_FALSE(DateTime::FromParts(2023, 2, 29));
    EXPECT_FALSE(DateTime::FromParts(2024, 13, 1));
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1));
    EXPECT_FALSE(DateTime::FromParts(2024, 1, 1, 24));
    // 86400 s is one whole day after 1 January 1970.
    EXPECT_EQ(DateTime::FromUnixSeconds(86400).Day(), 2);
    EXPECT_EQ(DateTime::FromParts(2000, 1, 1)->ToUnixSeconds(), 946684800);
}

TEST_F(DateTimeTest, BinaryFormKeepsTheKind) {
    DateTime utc = *DateTime::FromParts(2024, 3, 1, 12, 0, 0, 0, DateTimeKind::Utc);
    int64_t bin = utc.ToBinary();
    // The kind sits above the tick bits: bit 62 marks UTC, bit 63 marks local, and neither means
    // unspecified.
    EXPECT_EQ(bin, utc.Ticks() | (int64_t{1} << 62));
    EXPECT_EQ(bin, (utc.ToUnixSeconds() * DateTime::TicksPerSecond + DateTime::UnixEpochTicks) |
                       (int64_t{1} << 62));
    auto back = DateTime::FromBinary(bin);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, utc);
    EXPECT_EQ(back->Kind(), DateTimeKind::Utc);

    DateTime unspecified(12345, DateTimeKind::Unspecified);
    EXPECT_EQ(unspecified.ToBinary(), 12345);
    EXPECT_EQ(DateTime::FromBinary(12345)->Kind(), DateTimeKind::Unspecified);

    // Local stores the UTC instant and reads back at the local offset.
    DateTime local = utc.ToLocalTime();
    // 12:00 UTC plus the fixture's two hours.
    EXPECT_EQ(local.Hour(), 14);
    auto localBack = DateTime::FromBinary(local.ToBinary());
    ASSERT_TRUE(localBack);
    EXPECT_EQ(localBack->Kind(), DateTimeKind::Local);
    EXPECT_EQ(*localBack, local);
    // Bit 63 is the sign bit, so the binary form of a local time is negative.
    EXPECT_LT(local.ToBinary(), 0);

    // The last instant reads back; a local time pushed past it by the offset does not.

    const int64_t lastUtcAsLocal =
        static_cast<int64_t>(static_cast<uint64_t>(DateTime::MaxTicks) | 0x8000000000000000ULL);
    // Adding two hours to the maximum leaves the range, so nothing is returned rather than a
    // clamped value.
    EXPECT_FALSE(DateTime::FromBinary(lastUtcAsLocal));
    const auto asLocal = [](int64_t utcTicks) {
        return static_cast<int64_t>(static_cast<uint64_t>(utcTicks) | 0x8000000000000000ULL);
    };
    // -1 stands for an empty result, which no real time can have because ticks start at 0.
    const auto ticksOf = [](std::optional<DateTime> d) { return d ? d->Ticks() : -1; };
    // Two hours before the maximum lands exactly on it once the offset is added, and that is still
    // accepted.
    EXPECT_EQ(ticksOf(DateTime::FromBinary(asLocal(DateTime::MaxTicks - 2 * DateTime::TicksPerHour))),
              DateTime::MaxTicks);
    EXPECT_EQ(ticksOf(DateTime::FromBinary(DateTime(DateTime::MaxTicks, DateTimeKind::Utc).ToBinary())),
              DateTime::MaxTicks);
    // Other writers store an instant just before tick 0 wrapped below the top of the tick range.
    const int64_t hourBeforeZero = (int64_t{1} << 62) - DateTime::TicksPerHour;
    // The stored value stands for one hour before tick 0. The two-hour offset brings it to one
    // hour after, which is valid again.
    EXPECT_EQ(ticksOf(DateTime::FromBinary(asLocal(hourBeforeZero))), DateTime::TicksPerHour);
    // Outside the local form there is no wrapping: tick bits above the maximum are refused for
    // unspecified and for UTC values.
    EXPECT_FALSE(DateTime::FromBinary(DateTime::MaxTicks + 1));
    EXPECT_FALSE(
        DateTime::FromBinary(static_cast<int64_t>((uint64_t{1} << 62) | uint64_t{0x3FFFFFFFFFFFFFFF})));
}

TEST_F(DateTimeTest, InjectedClockDrivesNowAndDayDifferences) {
    g_now = DateTime::FromParts(2024, 5, 10, 23, 59)->Ticks();
    DateTime start = DateTime::UtcNow();
    EXPECT_EQ(start.Kind(), DateTimeKind::Utc);
    // 23:59 UTC is 01:59 local time on the next day.
    EXPECT_EQ(DateTime::Now().Hour(), 1);   // +2 h
    g_now += 2 * DateTime::TicksPerMinute;  // 00:01 next day
    // DaysBetween counts calendar dates, not spans of 24 hours, so two minutes across midnight
    // make one day.
    EXPECT_EQ(DateTime::DaysBetween(start, DateTime::UtcNow()), 1);
    g_now += 10 * DateTime::TicksPerDay;
    EXPECT_EQ(DateTime::DaysBetween(start, DateTime::UtcNow()), 11);
    EXPECT_EQ(DateTime::DaysBetween(DateTime::UtcNow(), start), -11);
    // The same two instants are 11 dates apart but only ten days and 120 seconds in elapsed time.
    EXPECT_DOUBLE_EQ(DateTime::UtcNow().TotalSecondsSince(start), 120 + 10 * 86400);
}

TEST_F(DateTimeTest, ArithmeticSaturates) {
    DateTime d = *DateTime::FromParts(2024, 12, 31);
    EXPECT_EQ(d.AddDays(1).Year(), 2025);
    EXPECT_EQ(d.AddSeconds(-86400).Day(), 30);
    EXPECT_EQ(DateTime(0).AddTicks(-1).Ticks(), 0);
    EXPECT_EQ(DateTime(DateTime::MaxTicks).AddDays(5).Ticks(), DateTime::MaxTicks);
    // The product is far beyond what 64 bits can hold, so it must be clamped before it becomes a
    // tick count.
    EXPECT_EQ(d.AddSeconds(1e300).Ticks(), DateTime::MaxTicks);
}

TEST_F(DateTimeTest, IsoTextRoundTrips) {
    DateTime d(*DateTime::FromParts(2024, 3, 1, 12, 34, 56, 0, DateTimeKind::Utc));
    // One tick is 100 ns, so 1234567 ticks print as the seven digits .1234567.
    d = d.AddTicks(1234567);
    EXPECT_EQ(d.ToIso(), "2024-03-01T12:34:56.1234567Z");
    EXPECT_EQ(*DateTime::ParseIso(d.ToIso()), d);
    EXPECT_EQ(DateTime::ParseIso(d.ToIso())->Kind(), DateTimeKind::Utc);
    EXPECT_EQ(DateTime::ParseIso("2024-03-01")->Ticks(), DateTime::FromParts(2024, 3, 1)->Ticks());
    EXPECT_EQ(DateTime::ParseIso("2024-03-01 10:00:00.5")->Millisecond(), 500);
    // Digits past the seventh are below a tick and are dropped.
    EXPECT_EQ(DateTime::ParseIso("2024-03-01T12:34:56.123456789Z"), d);
    // Covers missing parts, values out of range, a "T" or a point with nothing after it, trailing
    // characters and letters in place of digits.
    const char* bad[] = {"",
                         "2024",
                         "2024-13-01",
                         "2024-02-30",
                         "2024-03-01T",
                         "2024-03-01T25:00:00",
                         "2024-03-01T10:00:00.",
                         "2024-03-01T10:00:00Zx",
                         "abcd-ef-gh"};
    for (const char* b : bad)
        EXPECT_FALSE(DateTime::ParseIso(b)) << b;
    // The plain form puts the month first and drops both the fraction and the UTC mark.
    EXPECT_EQ(d.ToString(), "03/01/2024 12:34:56");
}

}  // namespace
}  // namespace engine
