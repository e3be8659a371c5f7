/*
 * Registers a name and its level entries as a plain struct rather than an asset, under
 * "GameManager.Levels".
 */
#include "game/flow/Levels.h"

#include <algorithm>
#include "engine/core/Reflection.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelData.h"

using Game::Level;
using Game::LevelData;

ENGINE_STRUCT(Game::Levels, "GameManager.Levels") {
    t.Field("name", &Game::Levels::name);
    t.Field("levels", &Game::Levels::levels);
}
