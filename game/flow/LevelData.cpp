/*
 * Builds the caption that stands for a level entry in the editor and binds the entry's fields to
 * string names for reflection. The caption goes through GetName, so an entry without a name is
 * captioned by its resource. There is no polish flag: that mark is read out of the scene name.
 */
#include "game/flow/LevelData.h"

#include <algorithm>
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"

using Game::Level;
using Game::LevelData;

namespace Game {

LevelData LevelData::DeepCopy() const {
    LevelData d;
    d.name = name;
    d.vip = vip;
    d.isSticker = isSticker;
    d.levelMode = levelMode;
    d.notes = notes;
    d.levelResource = levelResource;
    d.scene = scene;
    d.levelOverride = levelOverride;
    d.ignoreLipFiller = ignoreLipFiller;
    return d;
}

std::string LevelData::EditorLabel() const {
    if (GetName().empty() || scene.empty()) return "UNASSIGNED";
    // Lowering the scene first makes the match ignore case: name "Cat", scene "Polish_01" and vip
    // set give "Cat [POLISH] ** VIP **".
    const std::string lowerScene = engine::ToLowerAscii(scene);
    std::string label = GetName() + (lowerScene.find("polish") != std::string::npos ? " [POLISH]" : " ");
    if (vip) label += " ** VIP **";
    return label;
}

}  // namespace Game

ENGINE_STRUCT(LevelData, "GameManager.LevelData") {
    t.Field("name", &LevelData::name);
    t.Field("vip", &LevelData::vip);
    t.Field("isSticker", &LevelData::isSticker);
    t.Field("levelMode", &LevelData::levelMode);
    t.Field("notes", &LevelData::notes);
    t.Field("levelResource", &LevelData::levelResource);
    t.Field("scene", &LevelData::scene);
    t.Field("levelOverride", &LevelData::levelOverride);
    t.Field("ignoreLipFiller", &LevelData::ignoreLipFiller);
    t.Field("isShowIceUI", &LevelData::isShowIceUI);
}
