#include "meta/LevelSelectionManager.h"

#include <algorithm>

#include <nlohmann/json.hpp>
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/JsonRead.h"
#include "engine/io/PlayerPrefs.h"
#include "game/flow/GameManager.h"
#include "meta/LevelUnitManger.h"
#include "services/startup/switches/ABTest_3_2_0.h"

void LevelSelectionManager::Awake() {
    inst = this;
    LoadData();
}

void LevelSelectionManager::OnDestroy() {
    if (inst == this) inst = nullptr;
}

void LevelSelectionManager::LoadData() {
    SelectionScreenLevel = engine::PlayerPrefs::GetInt("SelectionScreenLevel", 0);
    showLevelSelectionScreen = engine::PlayerPrefs::GetInt("showLevelSelectionScreen", 0) == 1;
    std::string text = engine::PlayerPrefs::GetString("SelectionScreenComplete", "");
    if (text.empty()) return;
    auto json = engine::JsonRead::ParseOrderedLimited(text).value_or(nlohmann::ordered_json());
    if (json.is_null() || !engine::Reflection::FromJson(levelCompleteData, json))
        engine::Log::Error("SelectionScreenComplete could not be read");
}

void LevelSelectionManager::AddCompleteLevel(int index) {
    auto& done = levelCompleteData.levelComplete;
    if (std::find(done.begin(), done.end(), index) == done.end()) done.push_back(index);
    levelCompleteData.levelType[SelectionScreenLevel] = "replay";
}

int LevelSelectionManager::GetNextLevel(int index) const {
    int n = Game::GameManager::inst ? static_cast<int>(Game::GameManager::inst->GetLevels().size()) : 0;
    if (n <= 0) return 0;
    if (ABTest_3_2_0::NewLevelIsList) {
        // The next main level of the level map, when the map knows this level and has one after it.
        auto& levels = Game::GameManager::inst->GetLevels();
        const int at = ((index % n) + n) % n;
        const std::string next =
            levels[at] ? LevelUnitManger::Instance()->GetNextMainLevel(levels[at]->GetName()) : "";
        for (int i = 0; i < n && !next.empty(); ++i)
            if (levels[i] && levels[i]->GetName() == next) return i;
    }
    const auto& done = levelCompleteData.levelComplete;
    auto completed = [&](int i) { return std::find(done.begin(), done.end(), i) != done.end(); };
    bool allDone = true;
    for (int i = 0; i < n && allDone; ++i)
        allDone = completed(i);
    int start = ((index % n) + n) % n;
    for (int k = 1; k <= n; ++k) {
        int i = (start + k) % n;
        if (allDone || !completed(i)) return i;
    }
    return (start + 1) % n;
}

void LevelSelectionManager::SaveData() {
    engine::PlayerPrefs::SetString("SelectionScreenComplete",
                                   engine::Reflection::ToJson(levelCompleteData).dump());
    engine::PlayerPrefs::SetInt("SelectionScreenLevel", SelectionScreenLevel);
    engine::PlayerPrefs::SetInt("showLevelSelectionScreen", showLevelSelectionScreen ? 1 : 0);
    engine::PlayerPrefs::Save();
}

ENGINE_STRUCT(LevelCompleteData, "LevelCompleteData") {
    t.Field("levelComplete", &LevelCompleteData::levelComplete);
    t.Field("dayToLevel", &LevelCompleteData::dayToLevel);
    t.Field("levelType", &LevelCompleteData::levelType);
    t.Field("levelUnlock", &LevelCompleteData::levelUnlock);
    t.Field("levelSeen", &LevelCompleteData::levelSeen);
}
ENGINE_TYPE(LevelSelectionManager, "LevelSelectionManager", engine::Component) {
    t.Field("SelectionScreenLevel", &LevelSelectionManager::SelectionScreenLevel);
}
