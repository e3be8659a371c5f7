#pragma once
// Marks the loaded environment scene.

#include <string>
#include "engine/core/Component.h"

namespace Game {

class DeskEnvironmentLoaded : public engine::Component {};

}  // namespace Game
