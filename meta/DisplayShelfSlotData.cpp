/*
 * Works out a slot's state from its key and the test switches, and loads its record and picture
 * from disk on demand. Both are cached until SetSlotDataKey clears them, so writing slotDataKey
 * directly leaves old ones in place.
 */
#include "meta/DisplayShelfSlotData.h"

#include "engine/io/File.h"
#include "engine/render/Texture2D.h"
#include "meta/DisplayShelfUtility.h"
#include "services/startup/switches/ABTest2_9_0.h"

bool DisplayShelfSlotData::rvLocked() const {
    if ((!ABTest2_9_0::IsDisplayShelfRV() && !ABTest2_9_0::IsDisplayShelfRVAll()) || unlocked) return false;
    // With IsDisplayShelfRV on, slots 0 to 2 are free and those from 3 up are locked; with just
    // IsDisplayShelfRVAll on, slot 0 alone is free.
    return ABTest2_9_0::IsDisplayShelfRV() ? slotIndex > 2 : slotIndex > 0;
}

SlotState DisplayShelfSlotData::state() const {
    if (!slotDataKey.empty()) return SlotState::Occupied;
    return rvLocked() ? SlotState::RvLocked : SlotState::Empty;
}

void DisplayShelfSlotData::SetSlotDataKey(const std::string& key) {
    slotDataKey = key;
    record_.reset();
    recordRead_ = false;
    icon_.reset();
    if (DisplayShelfUtility::OnSlotDataChanged.HasSubscribers())
        DisplayShelfUtility::OnSlotDataChanged.Invoke(this);
}

const LevelRecordData* DisplayShelfSlotData::levelRecordData() {
    if (slotDataKey.empty()) return nullptr;
    if (!recordRead_) {
        // Set before the read, so a missing or broken file is not tried again until the key is set
        // anew.
        recordRead_ = true;
        const auto path = DisplayShelfUtility::GetModelJsonPath(slotDataKey);
        if (path && engine::File::Exists(*path))
            if (auto text = engine::File::ReadAllText(*path))
                record_ = LevelRecordData::FromJson(*text, *path);
    }
    return record_ ? &*record_ : nullptr;
}

engine::Texture2D* DisplayShelfSlotData::iconTexture() {
    // Failures are not cached: a picture written after the first call is found by a later one.
    if (icon_) return icon_.get();
    if (slotDataKey.empty() || !levelRecordData()) return nullptr;
    const auto path = DisplayShelfUtility::GetIconPath(slotDataKey);
    if (!path || !engine::File::Exists(*path)) return nullptr;
    const auto bytes = engine::File::ReadAllBytes(*path);
    if (!bytes) return nullptr;
    auto tex = std::make_shared<engine::Texture2D>(2, 2);
    if (!tex->LoadImage(*bytes)) return nullptr;
    tex->SetFilterMode(engine::FilterMode::Point);
    icon_ = tex;
    return icon_.get();
}
