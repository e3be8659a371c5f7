/*
 * Holds a StudioSign cover for as long as the component is enabled, with its own address as the
 * owner.
 */
#include "game/stage/StudioSignCover.h"

#include "engine/core/Reflection.h"
#include "game/stage/StudioSign.h"

namespace Game {

void StudioSignCover::OnEnable() {
    StudioSign::Cover(this, true);
}

void StudioSignCover::OnDisable() {
    StudioSign::Cover(this, false);
}

// Repeating the removal after OnDisable is harmless, since Cover ignores an owner that is not
// listed.
void StudioSignCover::OnDestroy() {
    StudioSign::Cover(this, false);
}

}  // namespace Game

ENGINE_TYPE(Game::StudioSignCover, "Game.StudioSignCover", engine::Component) {}
