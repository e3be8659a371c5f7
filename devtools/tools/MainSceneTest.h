#pragma once
// A developer's check of the shelf: the piece kept in the first slot built again in the scene.

#include "engine/core/Component.h"

class MainSceneTest : public engine::Component {
public:
    // The "Shelf" object holding the rebuilt piece, or none (logged) when the first slot keeps nothing.
    engine::GameObject* CreateShelfModel();
};
