#pragma once
// A layout aid: lays its templates out on a grid under itself.

#include <vector>

#include "engine/core/Component.h"

class SpawnGrid : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> prefabs;
    int gridWidth = 10;
    float gridSpacing = 10.f;
    void Spawn();
    void Clear();
};
