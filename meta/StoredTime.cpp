/*
 * Turns UTC tick counts into preference text and back. Write stores what Encode produces, and Read
 * undoes it through Decode, which ReadOr wraps with a fallback.
 */
#include "meta/StoredTime.h"

#include "engine/core/Log.h"
#include "engine/io/DateTime.h"
#include "engine/io/Parse.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/time/Time.h"

int64_t StoredTime::NowTicks() {
    return engine::Time::UtcNowTicks();
}

std::string StoredTime::Encode(int64_t ticks) {
    return std::to_string(engine::DateTime(ticks, engine::DateTimeKind::Utc).ToBinary());
}

std::optional<int64_t> StoredTime::Decode(const std::string& text) {
    const auto raw = engine::Parse::Int64(text);
    if (!raw) return std::nullopt;
    // Text can fail twice: it may not be an integer, or the integer may not form a date.
    const auto date = engine::DateTime::FromBinary(*raw);
    if (!date) return std::nullopt;
    return date->Ticks();
}

std::optional<int64_t> StoredTime::Read(const std::string& key) {
    // Checked first so that a key never written reads as none without an error in the log.
    if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    const std::string text = engine::PlayerPrefs::GetString(key, "");
    auto ticks = Decode(text);
    if (!ticks) engine::Log::Error("Stored time {} is not a date (\"{}\"); taken as never", key, text);
    return ticks;
}

int64_t StoredTime::ReadOr(const std::string& key, int64_t fallback) {
    return Read(key).value_or(fallback);
}

void StoredTime::Write(const std::string& key, int64_t ticks) {
    engine::PlayerPrefs::SetString(key, Encode(ticks));
}

int64_t StoredTime::WholeDays(int64_t since, int64_t now) {
    // Division truncates toward zero: 47 hours give 1, and a clock 12 hours behind gives 0, not
    // -1.
    return (now - since) / kTicksPerDay;
}
