#pragma once
// A placeholder for saving and loading generated meshes; the repeat-customer store does that for real.

#include "engine/core/Component.h"

class MeshGenerationExample : public engine::Component {
public:
    void SaveMesh() {}
    void LoadMesh() {}
};
