/*
 * Registers the marker component with reflection as "Game.KeepExistingMaterial" and exposes no
 * fields.
 */
#include "foundation/core/KeepExistingMaterial.h"

#include "engine/core/Reflection.h"

ENGINE_TYPE(Game::KeepExistingMaterial, "Game.KeepExistingMaterial", engine::Component) {}
