#pragma once
// One slot of the display shelf: empty, holding one recorded piece, or locked until a video is watched.

#include <memory>
#include <optional>
#include <string>

#include "meta/LevelRecordData.h"

namespace engine {
class Texture2D;
}

enum class SlotState { None = 0, Empty = 1, Occupied = 2, RvLocked = 3 };

class DisplayShelfSlotData {
public:
    int slotIndex = 0;
    std::string slotDataKey;
    bool unlocked = false;

    bool rvLocked() const;
    SlotState state() const;
    // Stores the key, drops the cached record and picture, and tells the shelf's views.
    void SetSlotDataKey(const std::string& key);
    // The record in the slot's folder (read once), or none.
    const LevelRecordData* levelRecordData();
    // The slot's picture (read once), or none when the slot, its record or "icon.png" is missing.
    engine::Texture2D* iconTexture();

private:
    std::optional<LevelRecordData> record_;
    bool recordRead_ = false;
    std::shared_ptr<engine::Texture2D> icon_;
};
