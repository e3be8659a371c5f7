/*
 * Registers the list asset with reflection as a DataAsset, exposing its name and its entries, held
 * by value.
 */
#include "game/flow/LevelListDataSO.h"

#include <algorithm>
#include "engine/core/Reflection.h"
#include "game/flow/Level.h"
#include "game/flow/LevelData.h"

using Game::Level;
using Game::LevelData;

ENGINE_TYPE(Game::LevelListDataSO, "LevelListDataSO", engine::DataAsset) {
    t.Field("name", &Game::LevelListDataSO::name);
    t.Field("levels", &Game::LevelListDataSO::levels);
}
