#pragma once
// A deforming skinned mesh is never culled; the component then removes itself.

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"

class SetSkinnedBounds : public engine::Component {
public:
    engine::Bounds bounds{engine::Vec3(0.f), engine::Vec3(50.f)};
    void Awake() override;
};
