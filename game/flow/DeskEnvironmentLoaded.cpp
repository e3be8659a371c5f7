/*
 * Registers a component with no fields, so its presence is all it tells.
 */
#include "game/flow/DeskEnvironmentLoaded.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "foundation/text/TextManager.h"
#include "game/flow/GameManager.h"

ENGINE_TYPE(Game::DeskEnvironmentLoaded, "DeskEnvironmentLoaded", engine::Component) {}
