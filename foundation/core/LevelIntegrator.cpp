/*
 * Registers the marker component with reflection as "Game.LevelIntegrator", with no fields.
 */
#include "foundation/core/LevelIntegrator.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(Game::LevelIntegrator, "Game.LevelIntegrator", engine::Component) {}
