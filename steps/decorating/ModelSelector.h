#pragma once
// The model selector of the placing step.

#include "engine/core/Event.h"

namespace engine {
class GameObject;
}

class ModelSelector {
public:
    static inline bool PlaceOnSelect = false;
    static inline engine::Event<engine::GameObject*> OnGlobalSnapped;
};
