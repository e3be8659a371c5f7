/*
 * Holds one level's settings by value, with defaults that describe a normal sculpting level.
 */
#pragma once
// One entry of the level list.

#include <string>
#include "game/flow/Level.h"

namespace engine {
class AssetBundle;
}  // namespace engine

namespace Game {

struct LevelData {
    std::string name;
    bool vip = false;
    bool isSticker = false;
    ELevelMode levelMode = ELevelMode::Normal_Sculpt;
    std::string notes;
    std::string levelResource;
    std::string scene;
    Level::Override levelOverride;
    bool ignoreLipFiller = false;
    bool isShowIceUI = true;

    // Returns a reference into this entry, so it must not outlive the entry or a change to either
    // string.
    const std::string& GetName() const { return name.empty() ? levelResource : name; }
    LevelData DeepCopy() const;
    std::string EditorLabel() const;
};

}  // namespace Game
