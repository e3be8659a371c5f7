#pragma once
// Marks the object a level is put together under. Set by scene authors.

#include "engine/core/Component.h"

namespace Game {
class LevelIntegrator : public engine::Component {};
}  // namespace Game
