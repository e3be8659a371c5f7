/*
 * Keeps the skin in use and the unlocked list as one JSON object under SaveKey. Save writes both
 * together, and Load checks each value before it reaches the enum.
 */
#include "meta/ToolSkinModel.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/JsonRead.h"
#include "engine/io/PlayerPrefs.h"

namespace {
// Takes the wide type so the range is tested before narrowing: 4294967297 cast to a 32-bit int
// first would pass as 1. None is refused too.
bool ValidType(long long v) {
    return v >= 1 && v <= 8;
}
}  // namespace

void ToolSkinModel::Save() const {
    nlohmann::ordered_json j;
    j["UsingSkin"] = static_cast<int>(UsingSkin);
    j["UnlockedSkins"] = nlohmann::ordered_json::array();
    for (ToolSkinType t : UnlockedSkins)
        j["UnlockedSkins"].push_back(static_cast<int>(t));
    engine::PlayerPrefs::SetString(SaveKey, j.dump());
}

void ToolSkinModel::Load() {
    const std::string text = engine::PlayerPrefs::GetString(SaveKey, "");
    if (text.empty()) return;
    // Failed parsing becomes a null value, so bad text and a non-object share the error path
    // below.
    const auto j = engine::JsonRead::ParseOrderedLimited(text).value_or(nlohmann::ordered_json());
    if (!j.is_object()) {
        engine::Log::Error("ToolSkinModel could not be read; the default tool is used");
        return;
    }
    if (j.contains("UsingSkin") && j["UsingSkin"].is_number_integer() &&
        ValidType(j["UsingSkin"].get<long long>()))
        UsingSkin = static_cast<ToolSkinType>(j["UsingSkin"].get<int>());
    // Emptied before reading so a repeated Load does not pile up; duplicates are skipped because
    // WaitingCount uses the list's size as a count.
    UnlockedSkins.clear();
    if (j.contains("UnlockedSkins") && j["UnlockedSkins"].is_array())
        for (const auto& v : j["UnlockedSkins"])
            if (v.is_number_integer() && ValidType(v.get<long long>()) &&
                !IsUnlocked(static_cast<ToolSkinType>(v.get<int>())))
                UnlockedSkins.push_back(static_cast<ToolSkinType>(v.get<int>()));
}

bool ToolSkinModel::IsUnlocked(ToolSkinType t) const {
    return std::find(UnlockedSkins.begin(), UnlockedSkins.end(), t) != UnlockedSkins.end();
}
