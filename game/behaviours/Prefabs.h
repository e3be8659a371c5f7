#pragma once
// A designer list of templates that code instantiates by index.

#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"

class Prefabs : public engine::DataAsset {
public:
    struct Prefab {
        engine::Ref<engine::GameObject> prefab;
    };
    std::vector<Prefab> prefabs;
    engine::GameObject* Get(int index) const {
        return index >= 0 && index < static_cast<int>(prefabs.size())
                   ? prefabs[static_cast<size_t>(index)].prefab.Get()
                   : nullptr;
    }
};
