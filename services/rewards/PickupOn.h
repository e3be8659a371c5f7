#pragma once
// Collects every pickup under a root at once.

#include "engine/core/Component.h"

class PickupOn : public engine::Component {
public:
    engine::Ref<engine::Transform> root;
    bool enableTrailOnPickup = true;

    void Awake() override {
        if (!root) root = GetTransform();
    }
    static void PickupAll(engine::GameObject* collector, engine::Transform* root, bool enableTrailOnPickup);
};
