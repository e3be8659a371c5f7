/*
 * Compares the files in the bundle folder with the resource names of the game's levels and reports
 * what is left over. The folder scan and the level scan each yield a list of names, and the
 * pruning step works on those two lists alone. The level scan needs a GameManager on the same
 * object; without one the used list is empty and every bundle is reported.
 */
#include "devtools/tools/GameResCalculate.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelData.h"
#include "game/flow/Levels.h"
#include "game/items/ModelItem.h"

std::vector<std::string> GameResCalculate::CalculateAllAssetBundles() {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    const fs::path dir = ModelItem::GetAssetBundlesPath();
    // With the error code overloads a missing or unreadable folder gives an empty list instead of
    // an exception.
    if (!fs::is_directory(dir, ec)) return out;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file(ec) && name.find(".png") == std::string::npos &&
            name.find(".manifest") == std::string::npos)
            out.push_back(name);
    }
    // Directory iteration has no defined order, so sorting keeps reports comparable.
    std::sort(out.begin(), out.end());
    return out;
}

void GameResCalculate::CalculateUsingAssetName(const Game::Levels& levels, std::vector<std::string>& list) {
    for (const Game::LevelData& l : levels.levels)
        list.push_back(l.levelResource);
}

// The levels' own bundles: without them every bundle would be reported, which tells a developer nothing.
std::vector<std::string> GameResCalculate::CalculateUsingAsset() {
    std::vector<std::string> used;
    auto* gm = GetComponent<Game::GameManager>();
    if (!gm) return used;
    Game::Levels all;
    // Empty names must stay out: an empty string is found in every name, so Unused would erase the
    // whole list.
    for (const Game::LevelData* l : gm->GetLevels())
        if (l && !l->levelResource.empty()) all.levels.push_back(*l);
    CalculateUsingAssetName(all, used);
    return used;
}

std::vector<std::string> GameResCalculate::Unused(std::vector<std::string> all,
                                                  const std::vector<std::string>& used) {
    // Matches by substring: used "cat" removes both "cat" and "cat_hd". Walking from the back
    // means an erase shifts only entries already checked.
    for (const std::string& u : used)
        for (size_t i = all.size(); i-- > 0;)
            if (all[i].find(u) != std::string::npos) all.erase(all.begin() + static_cast<long>(i));
    return all;
}

std::vector<std::string> GameResCalculate::CalculateUnusedAsset() {
    const std::vector<std::string> left = Unused(CalculateAllAssetBundles(), CalculateUsingAsset());
    for (const std::string& name : left)
        engine::Log::Error("{}", name);
    return left;
}

ENGINE_TYPE(GameResCalculate, "GameResCalculate", engine::Component) {}
