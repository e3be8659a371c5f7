#pragma once
// The display shelf's store: five slots saved in "LevelRecordData/data.json" under the data folder, and
// one folder per kept piece named after its key. Keys come from a file the player's device holds, so a key
// is taken only in the record-key form and every path stays inside "LevelRecordData".

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "meta/DisplayShelfDB.h"
#include "meta/DisplayShelfSlotData.h"

namespace engine {
class GameObject;
}

class DisplayShelfUtility {
public:
    static constexpr int kSlotCount = 5;
    static inline std::string tempDisplayShelfKey;
    static inline int auctionSlotId = -1;
    static inline engine::Event<> OnShelfOpenEvent;
    static inline engine::Event<DisplayShelfSlotData*> OnSlotDataChanged;

    static std::string DicPath();
    static std::string GetSlotJsonPath();
    static bool IsValidKey(const std::string& key);
    // Paths of a record; none (logged) for a key that is not a record key.
    static std::optional<std::string> RecordFolder(const std::string& key);
    static std::optional<std::string> GetModelJsonPath(const std::string& key);
    static std::optional<std::string> GetIconPath(const std::string& key);

    // Loaded on first use (then cleaned up), kept for the run.
    static DisplayShelfDB& DB();
    static DisplayShelfSlotData* GetSlotData(int slotIndex);
    static DisplayShelfSlotData* GetEmptySlot();
    static void UpdateSlotData(int slotIndex, const std::string& key);
    static void UnlockSlotRv(int slotIndex);
    static void SaveDB();
    static void ClearInvalidData();
    // A new record of the level just finished, its picture being taken; not saved.
    static LevelRecordData RecordLevelData(engine::GameObject* pieceRoot);
    // The kept piece built again from its folder: a sculpted piece under parent, an ice piece on its own;
    // none (logged) when its level cannot be loaded.
    static engine::GameObject* CreateSculpt(const LevelRecordData& record, engine::GameObject* parent);
    // The next first use loads from disk again (a new run, for tests).
    static void Forget();

private:
    static DisplayShelfDB& Loaded();
};
