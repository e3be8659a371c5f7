/*
 * Converts the stored count of played days into a LevelCompleteData record and saves it with the
 * new selection index. Start decides by which preference keys exist, and Convert builds the record
 * without touching the preferences.
 */
#include "meta/WriteOldData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/PlayerPrefs.h"

namespace {
const char* TrueFalse(bool b) {
    return b ? "True" : "False";
}
}  // namespace

LevelCompleteData WriteOldData::Convert(int playedLevels) {
    LevelCompleteData record;
    // A negative count becomes 0, and 60 becomes 54.
    const int n = std::clamp(playedLevels, 0, kMaxLevels);
    if (playedLevels >= 1)
        for (int k = 0; k < n; ++k) {
            record.levelComplete.push_back(k);
            record.dayToLevel[k] = k;
            record.levelType[k] = "replay";
            // Every fourth level of the old version was a VIP level, unlocked and paid for.
            if (k % 4 == 3) {
                record.unLockVip.push_back(k);
                record.vipRvComplete.push_back(k);
            }
        }
    // Index n is the next level to play. After 7 played levels, 0 to 6 are complete and level 7 is
    // a VIP level: it is unlocked, but its video is still owed.
    if ((n + 1) % 4 == 0) record.unLockVip.push_back(n);
    return record;
}

void WriteOldData::Start() {
    // This key is also written below, so its presence stops a second conversion.
    const bool selection = engine::PlayerPrefs::HasKey("SelectionScreenLevel");
    engine::Log::Info("SelectionScreenLevelData:{}", TrueFalse(selection));
    if (selection) return;
    const bool old = engine::PlayerPrefs::HasKey("day");
    engine::Log::Info("dayData:{}", TrueFalse(old));
    if (!old) return;
    engine::Log::Info("dayData:{}", TrueFalse(old));
    const int day = engine::PlayerPrefs::GetInt("day", 0);
    const LevelCompleteData record = Convert(day);
    const std::string text = engine::Reflection::ToOrderedJson(record).dump();
    engine::Log::Info("levelCompleteData:{}", text);
    engine::PlayerPrefs::SetInt("SelectionScreenLevel", std::clamp(day, 0, kMaxLevels));
    engine::PlayerPrefs::SetString("SelectionScreenComplete", text);
    engine::PlayerPrefs::Save();
}

ENGINE_TYPE(WriteOldData, "WriteOldData", engine::Component) {}
