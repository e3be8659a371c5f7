#pragma once
// Marks an object whose materials a level keeps as authored. Set by scene authors.

#include "engine/core/Component.h"

namespace Game {
class KeepExistingMaterial : public engine::Component {};
}  // namespace Game
