/*
 * Keeps a level-ordered track of items to unlock and the player's saved position on it.
 * SortUnlocks must run before GetCurrentUnlockItem is of use, as it fills the item array and loads
 * the saved index.
 */
#include "services/unlocks/Unlocks.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Random.h"

namespace Game {

std::vector<Unlocks::Unlock>* Unlocks::ListAt(int index) {
    if (allUnlocks.empty()) return nullptr;
    const int n = static_cast<int>(allUnlocks.size());
    return &allUnlocks[static_cast<size_t>(((index % n) + n) % n)].unlocks;
}

std::vector<Unlocks::Unlock>* Unlocks::GetUnlocks() {
    return ListAt(UnlocksIndex);
}

engine::DataAsset* Unlocks::GetCurrentUnlockItem() const {
    // The index can step past the last item, since SetCurrentUnlockIndex has no upper limit; null
    // then means nothing is left.
    if (currentUnlockIndex < 0 || currentUnlockIndex >= static_cast<int>(unlockItems.size())) return nullptr;
    return unlockItems[static_cast<size_t>(currentUnlockIndex)].Get();
}

void Unlocks::SetCurrentUnlockIndex() {
    ++currentUnlockIndex;
    engine::PlayerPrefs::SetInt(kIndexKey, currentUnlockIndex);
    engine::PlayerPrefs::Save();
}

void Unlocks::SortUnlocks(int index) {
    std::vector<Unlock>* list = index == -1 ? GetUnlocks() : ListAt(index);
    unlockLevels.clear();
    unlockItems.clear();
    if (list) {
        // This reorders the stored list itself. std::sort is not stable, so entries of equal level
        // may come out in any order.
        std::sort(list->begin(), list->end(),
                  [](const Unlock& a, const Unlock& b) { return a.level < b.level; });
        for (const Unlock& u : *list) {
            unlockLevels.push_back(u.level);
            unlockItems.push_back(u.item);
        }
    }
    currentUnlockIndex = engine::PlayerPrefs::GetInt(kIndexKey, 0);
}

void Unlocks::Fill(int index, int numToAdd, int minSpacing, int maxSpacing) {
    // Stopping here also keeps n above zero for the i % n below.
    if (candidates.empty()) return;
    SortUnlocks(index);
    std::vector<Unlock>* list = ListAt(index);
    if (!list) return;
    std::vector<engine::Ref<engine::DataAsset>> pool = candidates;
    const int n = static_cast<int>(pool.size());
    for (int i = 0; i < 2 * n; ++i)
        std::swap(pool[static_cast<size_t>(engine::Random::Range(0, n))],
                  pool[static_cast<size_t>(engine::Random::Range(0, n))]);
    // SortUnlocks has put the highest level last, so new entries continue from there.
    int level = list->empty() ? 0 : list->back().level;
    for (int i = 0; i < numToAdd; ++i) {
        // The upper bound is exclusive, hence the + 1: after level 10, a spacing of 2 to 4 gives
        // 12 to 14.
        level += engine::Random::Range(minSpacing, maxSpacing + 1);
        // The shuffled pool is walked in turn and starts over when numToAdd exceeds n.
        list->push_back({level, pool[static_cast<size_t>(i % n)]});
    }
}

}  // namespace Game

ENGINE_STRUCT(Game::Unlocks::Unlock, "Game.Unlocks.Unlock") {
    t.Field("level", &Game::Unlocks::Unlock::level);
    t.Field("item", &Game::Unlocks::Unlock::item);
}
ENGINE_STRUCT(Game::Unlocks::UnlockList, "Game.Unlocks.UnlockList") {
    t.Field("name", &Game::Unlocks::UnlockList::name);
    t.Field("unlocks", &Game::Unlocks::UnlockList::unlocks);
}
ENGINE_TYPE(Game::Unlocks, "Game.Unlocks", engine::Component) {
    t.Field("allUnlocks", &Game::Unlocks::allUnlocks);
    t.Field("candidates", &Game::Unlocks::candidates);
}
