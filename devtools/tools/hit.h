#pragma once
// Shrink-wrap prototype: every frame each vertex of the mesh is cast along its normal and moved onto the
// first surface it meets, so the mesh settles onto what surrounds it. Normals are left as they were.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class hit : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;  // not read

    void Update() override;
};
