#pragma once
// Lists the asset bundles no level uses, so a developer can prune the pack. Sits beside the game
// controller, whose levels it reads.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Game {
struct Levels;
}

class GameResCalculate : public engine::Component {
public:
    // Logs, at error level, every bundle name that no used name is part of; returns them too.
    std::vector<std::string> CalculateUnusedAsset();
    // Every file in the bundle folder but pictures and manifests, sorted.
    static std::vector<std::string> CalculateAllAssetBundles();
    std::vector<std::string> CalculateUsingAsset();
    static void CalculateUsingAssetName(const Game::Levels& levels, std::vector<std::string>& list);
    // The pruning itself, on given names.
    static std::vector<std::string> Unused(std::vector<std::string> all,
                                           const std::vector<std::string>& used);
};
