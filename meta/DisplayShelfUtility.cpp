/*
 * Keeps the shelf's slots in memory and in one JSON file, and manages the record folders beside
 * it. Loaded fills the static db at the first call; DB does the same and then deletes record
 * folders that neither a slot nor tempDisplayShelfKey names. UpdateSlotData changes a slot, which
 * raises the change event, and then saves. RecordLevelData builds a record for a piece but puts it
 * in no slot, so its key has to be stored by the caller before the next cleanup.
 */
#include "meta/DisplayShelfUtility.h"

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/JsonRead.h"
#include "engine/io/Paths.h"
#include "game/flow/GameManager.h"
#include "meta/DisplayShelfShoot.h"
#include "meta/LevelSelectionManager.h"
#include "steps/sculpting/clay/RepairSculptureUtility.h"

namespace {
// Empty means not loaded yet. The slot pointers handed out by this class point into it and die
// with Forget.
std::optional<DisplayShelfDB> db;
}

std::string DisplayShelfUtility::DicPath() {
    return engine::Paths::Combine(engine::Paths::PersistentDataPath(), "LevelRecordData");
}

std::string DisplayShelfUtility::GetSlotJsonPath() {
    return engine::Paths::Combine(DicPath(), "data.json");
}

// Accepts 36 characters in groups of 8, 4, 4, 4 and 12: lower-case hex digits with dashes at
// positions 8, 13, 18 and 23. Upper-case letters are refused, and so are dots and slashes, which
// keeps a key from acting as a path.
bool DisplayShelfUtility::IsValidKey(const std::string& key) {
    if (key.size() != 36) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        const char c = key[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::optional<std::string> DisplayShelfUtility::RecordFolder(const std::string& key) {
    if (!IsValidKey(key)) {
        engine::Log::Error("Shelf key refused (not a record key): \"{}\"", key);
        return std::nullopt;
    }
    auto inside = engine::Paths::JoinInside(DicPath(), key);
    if (!inside) engine::Log::Error("Shelf key refused (outside the shelf folder): \"{}\"", key);
    return inside;
}

std::optional<std::string> DisplayShelfUtility::GetModelJsonPath(const std::string& key) {
    auto folder = RecordFolder(key);
    return folder ? std::optional<std::string>(engine::Paths::Combine(*folder, "data.json")) : std::nullopt;
}

std::optional<std::string> DisplayShelfUtility::GetIconPath(const std::string& key) {
    auto folder = RecordFolder(key);
    return folder ? std::optional<std::string>(engine::Paths::Combine(*folder, "icon.png")) : std::nullopt;
}

DisplayShelfDB& DisplayShelfUtility::Loaded() {
    if (db) return *db;
    // Filled before the file is looked at, because SaveDB does nothing while db is empty.
    db.emplace();
    db->Init();
    const std::string path = GetSlotJsonPath();
    if (!engine::File::Exists(path)) {
        SaveDB();
        return *db;
    }
    const auto text = engine::File::ReadAllText(path).value_or("");
    const auto j = engine::JsonRead::ParseOrderedLimited(text).value_or(nlohmann::ordered_json());
    // A failed read or parse ends here too, as it leaves a value that is not an object. The
    // contains test comes before the [] access, since a const json must not be indexed with a
    // missing name.
    if (!j.is_object() || !j.contains("SlotListData") || !j["SlotListData"].is_array()) {
        // The pieces' folders stay: only the slots start empty.
        engine::Log::Error("{} could not be read; the shelf starts empty", path);
        return *db;
    }
    for (const auto& s : j["SlotListData"]) {
        if (!s.is_object() || !s.contains("slotIndex") || !s["slotIndex"].is_number_integer()) continue;
        // Read as long long so that a large number is not cut down to a valid index. An entry for
        // slot 7 is skipped, and when two entries share an index the later one wins.
        const long long index = s["slotIndex"].get<long long>();
        if (index < 0 || index >= kSlotCount) continue;
        DisplayShelfSlotData& slot = db->SlotListData[static_cast<size_t>(index)];
        slot.unlocked = s.contains("unlocked") && s["unlocked"].is_boolean() && s["unlocked"].get<bool>();
        std::string key = s.contains("slotDataKey") && s["slotDataKey"].is_string()
                              ? s["slotDataKey"].get<std::string>()
                              : "";
        if (!key.empty() && !IsValidKey(key)) {
            engine::Log::Error("Shelf slot {} names \"{}\", which is not a record key; the slot is emptied",
                               index, key);
            key.clear();
        }
        // Written straight to the field, so loading raises no change event.
        slot.slotDataKey = key;
    }
    return *db;
}

DisplayShelfDB& DisplayShelfUtility::DB() {
    // Asked before Loaded fills db; afterwards a first call could not be told from a later one.
    const bool first = !db;
    DisplayShelfDB& d = Loaded();
    if (first) ClearInvalidData();
    return d;
}

void DisplayShelfUtility::Forget() {
    db.reset();
    tempDisplayShelfKey.clear();
    auctionSlotId = -1;
}

DisplayShelfSlotData* DisplayShelfUtility::GetSlotData(int slotIndex) {
    for (DisplayShelfSlotData& s : DB().SlotListData)
        if (s.slotIndex == slotIndex) return &s;
    engine::Log::Error("GetDisplayShelfSlotData Error: {}", slotIndex);
    return nullptr;
}

DisplayShelfSlotData* DisplayShelfUtility::GetEmptySlot() {
    for (DisplayShelfSlotData& s : DB().SlotListData)
        if (s.state() == SlotState::Empty) return &s;
    return nullptr;
}

void DisplayShelfUtility::UpdateSlotData(int slotIndex, const std::string& key) {
    // An empty key is allowed and clears the slot.
    if (!key.empty() && !IsValidKey(key)) {
        engine::Log::Error("Shelf key refused (not a record key): \"{}\"", key);
        return;
    }
    DisplayShelfSlotData* s = GetSlotData(slotIndex);
    if (!s) return;
    s->SetSlotDataKey(key);
    SaveDB();
}

void DisplayShelfUtility::UnlockSlotRv(int slotIndex) {
    DisplayShelfSlotData* s = GetSlotData(slotIndex);
    if (!s) return;
    // Set before the update, so that listeners told by SetSlotDataKey already see the slot as
    // Empty and not RvLocked. The update also drops a key the slot may have had and saves the
    // file.
    s->unlocked = true;
    UpdateSlotData(slotIndex, "");
}

void DisplayShelfUtility::SaveDB() {
    if (!db) return;
    nlohmann::ordered_json slots = nlohmann::ordered_json::array();
    for (const DisplayShelfSlotData& s : db->SlotListData)
        slots.push_back(
            {{"slotIndex", s.slotIndex}, {"slotDataKey", s.slotDataKey}, {"unlocked", s.unlocked}});
    nlohmann::ordered_json doc;
    doc["SlotListData"] = slots;
    if (!engine::File::CreateDirectory(DicPath()) ||
        !engine::File::WriteAtomic(GetSlotJsonPath(), doc.dump()))
        engine::Log::Error("The shelf could not be saved to {}", GetSlotJsonPath());
}

void DisplayShelfUtility::ClearInvalidData() {
    std::set<std::string> keep;
    for (const DisplayShelfSlotData& s : Loaded().SlotListData)
        if (!s.slotDataKey.empty()) keep.insert(s.slotDataKey);
    // A piece recorded but not yet placed is named just by this key; without it the cleanup would
    // delete its folder.
    if (!tempDisplayShelfKey.empty()) keep.insert(tempDisplayShelfKey);
    namespace fs = std::filesystem;
    std::error_code ec;
    for (const std::string& name : engine::File::ListDirectory(DicPath())) {
        // Only the shelf's own record folders go: real folders named as record keys, never a link.
        if (!IsValidKey(name) || keep.count(name)) continue;
        const fs::path p = fs::path(DicPath()) / name;
        // symlink_status looks at the entry itself, where status would follow a link to its
        // target.
        if (fs::is_symlink(fs::symlink_status(p, ec)) || !fs::is_directory(fs::symlink_status(p, ec)))
            continue;
        if (!engine::File::DeleteDirectory(p.string()))
            engine::Log::Error("Could not remove the old shelf record {}", name);
    }
}

// The picture is not there yet on return: the rig writes it a moment later. The parts are
// described first, before the shoot moves the piece and hides its children. A mode other than 0 or
// 1 is logged but still recorded.
LevelRecordData DisplayShelfUtility::RecordLevelData(engine::GameObject* pieceRoot) {
    LevelRecordData r;
    r.savekey = LevelRecordData::NewKey();
    if (const Game::GameManager* gm = Game::GameManager::inst)
        if (const Game::LevelData* level = gm->GetLevelData()) {
            r.levelName = level->GetName();
            r.levelResource = level->levelResource;
            r.levelMode = static_cast<int>(level->levelMode);
        }
    if (LevelSelectionManager::inst) r.levelIndex = LevelSelectionManager::inst->SelectionScreenLevel;
    if (r.levelMode != 0 && r.levelMode != 1)
        engine::Log::Error("!!!!!!!!!!!!!!!!!!!!!!!!!1LevelMode is not Sculpt");
    // The parts on the piece come back on a rebuild; reshaped ones keep their meshes in the record folder.
    if (auto folder = RecordFolder(r.savekey))
        for (const RepeatCustomerBodyData& b : RepairSculptureUtility::DescribeParts(pieceRoot, *folder))
            r.body.push_back(b.ToJson());
    if (auto icon = GetIconPath(r.savekey)) DisplayShelfShoot::CreateDisplayShelfShoot(pieceRoot, *icon);
    return r;
}
