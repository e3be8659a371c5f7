/*
 * Holds the player's progress on the level map and works out what each completed level opens.
 * Saved records in dataList are joined with the rows of the level table into nodes, which
 * levelNodeDic owns while nodesInOrder and mainLevelList point into it. InitLevelData must
 * therefore run before InitConfig, and the three containers are rebuilt together. Completing a
 * level marks its locked followers for the unlock animation and may move the cloud that blocks the
 * way. SaveData writes the records and the cloud's place to PlayerPrefs.
 */
#include "meta/LevelUnitManger.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/JsonRead.h"
#include "engine/io/PlayerPrefs.h"
#include "foundation/text/GLDManager.h"
#include "game/flow/GameManager.h"
#include "meta/LevelCloundView.h"

namespace {
void Trace(const std::string& line) {
    engine::Log::Info(line);
}
// Stored for the cloud once it passed its last level, so that a start does not bring it back.
constexpr int kNoCloudLeft = -1;
}  // namespace

// The singleton can meet a new World, so each ask compares serials and reloads on a difference. A
// reload clears the nodes and records, so a LevelNode pointer must not be kept across it.
LevelUnitManger* LevelUnitManger::Instance() {
    LevelUnitManger* m = Ostrel::Core::Singleton::GeneralDefaultSingleton<LevelUnitManger>::Instance();
    const engine::World* w = engine::World::Current();
    if (m && w && m->loadedFor_ != w->Serial()) m->LoadForCurrentWorld();
    return m;
}

void LevelUnitManger::OnSingletonCreated() {
    LoadForCurrentWorld();
}

void LevelUnitManger::LoadForCurrentWorld() {
    const engine::World* w = engine::World::Current();
    InitLevelData();
    InitConfig();
    // Asked before the new run's start-up has read the level table: the next ask loads again.
    loadedFor_ = w && !nodesInOrder.empty() ? w->Serial() : 0;
}

void LevelUnitManger::InitLevelData() {
    dataList.clear();
    const std::string text = engine::PlayerPrefs::GetString("LevelData", "");
    const int cloud = engine::PlayerPrefs::GetInt("CloundLockedLevel", 0);
    // A stored -1 gives noCloundLeft with id 0, and a stored 7 puts the cloud on level 7. With
    // nothing stored the id is 0 and the flag false, which tells InitConfig to look for the first
    // cloud.
    noCloundLeft = cloud == kNoCloudLeft;
    cloundLockedLevelId = noCloundLeft ? 0 : cloud;
    curLevelId = engine::PlayerPrefs::GetInt("CurSelectedLevel", 0);
    isFinishGuide = engine::PlayerPrefs::GetInt("LevelGuide", 0) == 1;
    Trace("InitLevelData: " + text);
    if (text.empty()) return;
    // Text that fails to parse becomes a JSON null, so it is caught by the same array test as
    // valid JSON of the wrong shape.
    const nlohmann::json doc = engine::JsonRead::ParseLimited(text).value_or(nlohmann::json());
    if (!doc.is_array()) {
        // Kept aside rather than overwritten by the fresh records.
        engine::PlayerPrefs::SetString("LevelData.unreadable", text);
        engine::Log::Error("LevelData could not be read; the map starts afresh and the old text is kept");
        return;
    }
    for (const nlohmann::json& e : doc) {
        if (!e.is_object()) continue;
        auto d = std::make_unique<LevelNodeData>();
        d->levelId = e.value("levelId", 0);
        // Values outside the range are pulled in rather than dropped: a stored state of 9 becomes
        // 3, and -1 becomes 0.
        d->state = std::clamp(e.value("state", 0), 0, 3);
        d->star = std::clamp(e.value("star", 0), 0, 3);
        d->isCosted = e.value("isCosted", false);
        dataList.push_back(std::move(d));
    }
}

// The state is used only for a record that has to be created; a saved one keeps its own. The
// second value tells the caller that something new needs saving. Records are held by unique_ptr,
// so the pointers kept in nodes stay valid while the list grows.
std::pair<LevelNodeData*, bool> LevelUnitManger::GetLevelData(int levelId, ELevelState state) {
    for (auto& d : dataList)
        if (d->levelId == levelId) return {d.get(), false};
    Trace(std::string("state: ") + LevelStateName(state));
    auto d = std::make_unique<LevelNodeData>();
    d->levelId = levelId;
    d->state = static_cast<int>(state);
    dataList.push_back(std::move(d));
    return {dataList.back().get(), true};
}

void LevelUnitManger::InitConfig() {
    levelNodeDic.clear();
    mainLevelList.clear();
    nodesInOrder.clear();
    curUnlockedId = -1;
    bool saveNeeded = false;
    GLDManager* gld = GLDManager::Instance();
    if (gld) {
        for (const LevelConfigData& row : gld->AllLevelConfig()) {
            // The first row with an id wins, and later duplicates are left out of the lists too.
            if (levelNodeDic.count(row.id)) {
                Trace("LevelNodeDic already contains key " + std::to_string(row.id));
                continue;
            }
            // A level with no preceding level starts open. On a fresh start, row 1 with
            // precedingLevel 0 is Unlocked, and row 2 with precedingLevel 1 is Locked.
            auto [data, created] =
                GetLevelData(row.id, row.precedingLevel == 0 ? ELevelState::Unlocked : ELevelState::Locked);
            LevelNode& node = levelNodeDic[row.id];
            node.config = row;
            node.data = data;
            nodesInOrder.push_back(&node);
            saveNeeded = saveNeeded || created;
        }
    }
    // A second pass, because a row may name a preceding level that stands further down the table;
    // by now every node exists.
    for (LevelNode* node : nodesInOrder) {
        if (node->preLevelId() != 0)
            if (LevelNode* pre = GetLevelNode(node->preLevelId())) pre->SetPostLevelId(node->id());
        if (node->IsBranch()) continue;
        mainLevelList.push_back(node);
        // The last open main level in table order wins. With Completed, Unlocked and Locked in a
        // row, the second is taken. UnlockAni counts as open here as well.
        if (node->state() != ELevelState::Locked) {
            curUnlockedId = node->id();
            Trace("curUnlockedId " + std::to_string(curUnlockedId));
        }
        // Only the first locked cloud level is taken, since the id is no longer 0 afterwards. A
        // cloud read from the save is kept.
        if (cloundLockedLevelId == 0 && !noCloundLeft && node->IsHasClound() &&
            node->state() == ELevelState::Locked) {
            cloundLockedLevelId = node->id();
            saveNeeded = true;
        }
    }
    // The map and the analytics expect a main level here, even when none is open.
    if (curUnlockedId < 0 && !mainLevelList.empty()) curUnlockedId = mainLevelList.front()->id();
    LastUnlockedLevelId = cloundLockedLevelId;
    if (saveNeeded) SaveData();
}

LevelNode* LevelUnitManger::GetLevelNode(int levelId) {
    auto it = levelNodeDic.find(levelId);
    return it == levelNodeDic.end() ? nullptr : &it->second;
}

// The name is the link between the level table and the game's own level list. Conversions between
// a table id and a list index go through it, so it has to match exactly in both.
LevelNode* LevelUnitManger::GetLevelNodeByName(const std::string& name) {
    for (LevelNode* n : nodesInOrder)
        if (n->config.name == name) return n;
    return nullptr;
}

LevelNode* LevelUnitManger::GetLevelNodeByLevelData(const Game::LevelData* levelData) {
    if (!levelData) return nullptr;
    LevelNode* n = GetLevelNodeByName(levelData->GetName());
    if (!n) Trace("LevelNode not found by name " + levelData->GetName());
    return n;
}

std::string LevelUnitManger::LevelName(int index) const {
    Game::GameManager* gm = Game::GameManager::inst;
    if (!gm) return {};
    auto& levels = gm->GetLevels();
    if (levels.empty()) return {};
    // An index outside the list is clamped, so lookups by index land on an end level instead of
    // failing: among 12 levels, 15 is read as 11 and -1 as 0.
    index = std::clamp(index, 0, static_cast<int>(levels.size()) - 1);
    return levels[static_cast<size_t>(index)] ? levels[static_cast<size_t>(index)]->GetName() : std::string();
}

LevelNode* LevelUnitManger::GetLevelNodeByLevelIndex(int index) {
    const std::string name = LevelName(index);
    return name.empty() ? nullptr : GetLevelNodeByName(name);
}

int LevelUnitManger::GetLevelIdByLevelIndex(int index) {
    LevelNode* n = GetLevelNodeByLevelIndex(index);
    return n ? n->id() : -1;
}

int LevelUnitManger::GetLevelIndexByLevelName(const std::string& levelName) const {
    Game::GameManager* gm = Game::GameManager::inst;
    if (gm) {
        auto& levels = gm->GetLevels();
        for (size_t i = 0; i < levels.size(); ++i)
            if (levels[i] && levels[i]->GetName() == levelName) {
                Trace("Level " + levelName + " index " + std::to_string(i));
                return static_cast<int>(i);
            }
    }
    Trace("Level " + levelName + " not found");
    return -1;
}

// Climbs from a branch to the main level it hangs on. If branch 12 follows branch 11, which
// follows main level 5, the result is 5; a main level returns itself.
LevelNode* LevelUnitManger::FindMainLevelNode(int levelId) {
    // A chain of preceding levels that loops back is cut: no main level is found.
    for (size_t hops = 0; hops <= levelNodeDic.size(); ++hops) {
        LevelNode* n = GetLevelNode(levelId);
        if (!n) return nullptr;
        if (!n->IsBranch()) return n;
        levelId = n->preLevelId();
    }
    engine::Log::Error("Level {} leads round a loop of preceding levels", levelId);
    return nullptr;
}

// A branch counts as its main level. With main levels A, B and C, a branch off B leads to C, and C
// wraps round to A. The result is 0 when no main level is found for the index, but -1 when the
// next one's name is missing from the game's list.
int LevelUnitManger::GetNextMainLevelIndex(int index) {
    const std::string name = LevelName(index);
    LevelNode* node = name.empty() ? nullptr : GetLevelNodeByName(name);
    LevelNode* main = node ? FindMainLevelNode(node->id()) : nullptr;
    if (!main) return 0;
    auto it = std::find(mainLevelList.begin(), mainLevelList.end(), main);
    if (it == mainLevelList.end()) return 0;
    ++it;
    LevelNode* next = it == mainLevelList.end() ? mainLevelList.front() : *it;
    Game::GameManager* gm = Game::GameManager::inst;
    if (!gm) return -1;
    auto& levels = gm->GetLevels();
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i] && levels[i]->GetName() == next->config.name) return static_cast<int>(i);
    return -1;
}

void LevelUnitManger::SetSelectLevelId(int levelId) {
    curLevelId = levelId;
    engine::PlayerPrefs::SetInt("CurSelectedLevel", levelId);
    engine::PlayerPrefs::Save();
}

void LevelUnitManger::SetCompleteLevel(int starNum) {
    const Game::GameManager* gm = Game::GameManager::inst;
    if (!gm) return;
    if (LevelNode* node = GetLevelNodeByLevelData(gm->GetLevelData())) SetCompleteLevel(node, starNum);
}

void LevelUnitManger::SetCompleteLevel(LevelNode* node, int starNum) {
    if (!node) return;
    CurCompleteID = node->id();
    // A mismatch is only traced; the level that was played is the one completed, not the one
    // selected on the map.
    if (CurCompleteID != curLevelId)
        Trace("completeID != curLevelId ==>completeID: " + std::to_string(CurCompleteID) +
              "  curLevelId:" + std::to_string(curLevelId));
    SetLevelState(node->id(), ELevelState::Completed);
    SetLevelStar(node, starNum);
    if (!node->postLevelIds.empty()) {
        // Taken before the loop, which may move the cloud, so it keeps the place the cloud had
        // before this completion.
        LastUnlockedLevelId = cloundLockedLevelId;
        for (int postId : node->postLevelIds) {
            LevelNode* post = GetLevelNode(postId);
            // Followers already opened are left alone, so replaying a level does not bring back
            // their unlock animation or offer.
            if (!post || post->state() != ELevelState::Locked) continue;
            // Written straight to the record, and the cloud is moved with saving off, so that all
            // followers and the new stars go out in the one SaveData at the end.
            post->data->state = static_cast<int>(ELevelState::UnlockAni);
            post->_isShowUnlockPop = post->IsShowTryPop();
            if (!post->IsBranch()) {
                curUnlockedId = post->id();
                Trace("curUnlockedId " + std::to_string(curUnlockedId));
            }
            if (!node->IsBranch() && !post->IsBranch()) UpdateCloundLockedLevel(post->id(), false, true);
        }
    }
    SaveData();
}

void LevelUnitManger::SetLevelState(int levelId, ELevelState state) {
    LevelNode* n = GetLevelNode(levelId);
    if (!n || n->state() == state) return;
    n->data->state = static_cast<int>(state);
    SaveData();
}

void LevelUnitManger::SetLevelStar(LevelNode* node, int starNum) {
    // Stars never go down and stop at 3: with 2 stored, a result of 1 changes nothing and 5
    // becomes 3. Saving is left to the caller.
    if (node && node->data && starNum > node->data->star) node->data->star = std::min(starNum, 3);
}

void LevelUnitManger::SetLevelCosted(int levelId) {
    LevelNode* n = GetLevelNode(levelId);
    if (!n || n->data->isCosted) return;
    n->data->isCosted = true;
    SaveData();
}

void LevelUnitManger::UpdateCloundLockedLevel(int levelId, bool isSaveData, bool isAutoUnlock) {
    // The cloud moves only when the level it stands on is opened. Id 0 means no cloud, and would
    // otherwise match while none is set.
    if (levelId != cloundLockedLevelId || levelId == 0) return;
    LevelNode* at = GetLevelNode(levelId);
    auto it = std::find(mainLevelList.begin(), mainLevelList.end(), at);
    // The search starts behind the current level. With clouds on 5 and 9, opening 5 moves the
    // cloud to 9; opening 9 leaves 0 and sets noCloundLeft.
    int next = 0;
    if (it != mainLevelList.end())
        for (++it; it != mainLevelList.end(); ++it)
            if ((*it)->IsHasClound()) {
                next = (*it)->id();
                break;
            }
    cloundLockedLevelId = next;
    if (next != 0)
        LevelCloundView::isAutoUnlock = isAutoUnlock;
    else
        noCloundLeft = true;
    Trace("cloundLockedLevelId " + std::to_string(cloundLockedLevelId));
    if (isSaveData) SaveData();
}

void LevelUnitManger::SaveData() {
    nlohmann::ordered_json doc = nlohmann::ordered_json::array();
    // Writes every record, including those whose id has no row in the present table, so their
    // progress is kept.
    for (const auto& d : dataList)
        doc.push_back(
            {{"levelId", d->levelId}, {"state", d->state}, {"star", d->star}, {"isCosted", d->isCosted}});
    const std::string text = doc.dump();
    engine::PlayerPrefs::SetString("LevelData", text);
    // A bare 0 would make the next InitConfig search for a cloud again, so the end of the clouds
    // is stored as its own value.
    engine::PlayerPrefs::SetInt(
        "CloundLockedLevel", noCloundLeft && cloundLockedLevelId == 0 ? kNoCloudLeft : cloundLockedLevelId);
    Trace("LEVEL_DATA " + text);
}

void LevelUnitManger::SetGuideFinish() {
    isFinishGuide = true;
    engine::PlayerPrefs::SetInt("LevelGuide", 1);
}
