#pragma once
// UTC times kept in the preference store as the decimal text of the 64-bit binary date value (ticks of
// 100 ns since year 1 in the low 62 bits, bit 62 for UTC). Every 24-hour rule reads "now" from the world's
// injected UTC clock, so tests move days without waiting.

#include <cstdint>
#include <optional>
#include <string>

class StoredTime {
public:
    static constexpr int64_t kTicksPerDay = 864'000'000'000;
    static constexpr int64_t kTicksPerSecond = 10'000'000;

    static int64_t NowTicks();
    // The stored time, or none when absent; a value that is not a date is logged and reads as none.
    static std::optional<int64_t> Read(const std::string& key);
    // Absent or garbled: the fallback.
    static int64_t ReadOr(const std::string& key, int64_t fallback);
    static void Write(const std::string& key, int64_t ticks);
    static std::string Encode(int64_t ticks);
    static std::optional<int64_t> Decode(const std::string& text);
    // Whole 24-hour periods from `since` to `now`; negative when the clock stands before it.
    static int64_t WholeDays(int64_t since, int64_t now);
};
