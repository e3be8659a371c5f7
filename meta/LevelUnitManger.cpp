#include "meta/LevelUnitManger.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/JsonRead.h"
#include "engine/io/PlayerPrefs.h"
#include "foundation/text/GLDManager.h"
#include "game/flow/GameManager.h"

namespace {
constexpr const char* kSaveKey = "LevelUnitData";
}

void LevelUnitManger::OnSingletonCreated() {
    LoadData();
    LoadConfig();
}

void LevelUnitManger::LoadData() {
    saved.clear();
    const std::string text = engine::PlayerPrefs::GetString(kSaveKey, "");
    if (text.empty()) return;
    const nlohmann::json doc = engine::JsonRead::ParseLimited(text).value_or(nlohmann::json());
    if (!doc.is_object()) {
        engine::Log::Error("{} could not be read; the level map starts afresh", kSaveKey);
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it.value().is_object()) continue;
        LevelUnit u;
        u.name = it.key();
        u.completed = it.value().value("completed", false);
        u.unlocked = it.value().value("unlocked", false);
        u.stars = it.value().value("stars", 0);
        saved.push_back(u);
    }
}

void LevelUnitManger::LoadConfig() {
    units.clear();
    GLDManager* gld = GLDManager::Instance();
    if (!gld) return;
    for (const LevelConfigData& row : gld->AllLevelConfig()) {
        LevelUnit u;
        u.name = row.name;
        u.id = row.id;
        u.isBranch = row.isBranch;
        u.precedingLevel = row.precedingLevel;
        auto s =
            std::find_if(saved.begin(), saved.end(), [&](const LevelUnit& x) { return x.name == row.name; });
        if (s != saved.end()) {
            u.completed = s->completed;
            u.unlocked = s->unlocked;
            u.stars = s->stars;
        }
        units.push_back(u);
    }
    // The first main level is always open.
    auto first = std::find_if(units.begin(), units.end(), [](const LevelUnit& u) { return !u.isBranch; });
    if (first != units.end()) first->unlocked = true;
}

void LevelUnitManger::SaveData() const {
    nlohmann::json doc = nlohmann::json::object();
    for (const LevelUnit& u : units)
        doc[u.name] = {{"completed", u.completed}, {"unlocked", u.unlocked}, {"stars", u.stars}};
    engine::PlayerPrefs::SetString(kSaveKey, doc.dump());
    engine::PlayerPrefs::Save();
}

void LevelUnitManger::SetCompleteLevel(int starNum) {
    const Game::GameManager* gm = Game::GameManager::inst;
    if (gm && gm->GetLevelData()) SetCompleteLevel(gm->GetLevelData()->GetName(), starNum);
}

void LevelUnitManger::SetCompleteLevel(const std::string& levelName, int starNum) {
    LevelUnit* u = FindMutable(levelName);
    if (!u) return;
    u->completed = true;
    u->unlocked = true;
    u->stars = std::max(u->stars, starNum);
    const int id = u->id;
    const std::string next = GetNextMainLevel(levelName);
    for (LevelUnit& other : units)
        if ((other.isBranch && other.precedingLevel == id) || other.name == next) other.unlocked = true;
    SaveData();
}

std::string LevelUnitManger::GetNextMainLevel(const std::string& levelName) const {
    auto it =
        std::find_if(units.begin(), units.end(), [&](const LevelUnit& u) { return u.name == levelName; });
    if (it == units.end()) return {};
    for (++it; it != units.end(); ++it)
        if (!it->isBranch) return it->name;
    return {};
}

const LevelUnitManger::LevelUnit* LevelUnitManger::Find(const std::string& levelName) const {
    auto it =
        std::find_if(units.begin(), units.end(), [&](const LevelUnit& u) { return u.name == levelName; });
    return it == units.end() ? nullptr : &*it;
}

LevelUnitManger::LevelUnit* LevelUnitManger::FindMutable(const std::string& levelName) {
    return const_cast<LevelUnit*>(Find(levelName));
}
