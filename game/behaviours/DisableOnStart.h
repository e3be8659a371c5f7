#pragma once
// Hides its object at start (shown in the editor, hidden in play).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

class DisableOnStart : public engine::Component {
public:
    void Start() override { GetGameObject()->SetActive(false); }
};
