#pragma once
// A dangling part that trails its parent: it only follows once the parent is further than a radius.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class DelayedTransform : public engine::Component {
public:
    float delayRadius = 0.1f;
    engine::Vec3 offset{0.f};
    float backPositionLerp = 0.5f;
    float followPositionLerp = 0.35f;
    bool lookAtParent = true;
    engine::Vec3 lookAtParentOffset{0.f};
    // Kept for the content; not read.
    float rotationSlerp = 0.25f;
    bool delayed = true;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Vec3 defaultLocalPosition{0.f};
    engine::Vec3 currentPosition{0.f};
};
