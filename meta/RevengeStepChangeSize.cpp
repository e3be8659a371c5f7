/*
 * Applies the revenge scale and position in Awake alone, so the revenge flag must be set before
 * the object wakes.
 */
#include "meta/RevengeStepChangeSize.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "game/flow/GameManager.h"

void RevengeStepChangeSize::Awake() {
    if (!Game::GameManager::isRevengeLevel) return;
    GetTransform()->SetLocalScale(scale);
    // An all-zero position counts as unset and keeps the object's place.
    if (position != engine::Vec3(0.f)) GetTransform()->SetLocalPosition(position);
}

ENGINE_TYPE(RevengeStepChangeSize, "RevengeStepChangeSize", engine::Component) {
    t.Field("scale", &RevengeStepChangeSize::scale);
    t.Field("position", &RevengeStepChangeSize::position);
}
