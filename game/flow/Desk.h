#pragma once
// The studio's desk, to-do board and the marker of a loaded environment.

#include <string>

#include "engine/core/Component.h"

namespace Game {

class Instructions : public engine::Component {
public:
    std::string instructions;
    // The localised text of the key in the table "global", or nothing when the key is unknown.
    void SetInstructions(const std::string& text);
};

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

class DeskEnvironmentLoaded : public engine::Component {};

}  // namespace Game
