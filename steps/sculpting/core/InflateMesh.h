#pragma once
// A tool action: pushes every vertex of the object's shared mesh out along its normal. Every user of that
// mesh sees the change.

#include "engine/core/Component.h"

class InflateMesh : public engine::Component {
public:
    float amount = 0.1f;

    // False (logged) when the object has neither a mesh filter nor a skinned mesh renderer with a mesh.
    bool Inflate();
};
