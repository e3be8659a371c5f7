#pragma once
// The studio's desk: stands and hide roots refreshed for each level.

#include <string>

#include "engine/core/Component.h"

namespace Game {

class Desk : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_stand;
    engine::Ref<engine::GameObject> desk_stand;
    engine::Ref<engine::GameObject> Cube;
    engine::Ref<engine::GameObject> DynamicCube;
    engine::Ref<engine::GameObject> DeskHideRoot;
    engine::Ref<engine::GameObject> ShopVisuals;
    engine::Ref<engine::GameObject> CustomersHideRoot;

    void Start() override { Fresh(); }
    void Fresh();
};

}  // namespace Game
