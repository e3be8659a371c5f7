#pragma once
// The end-of-level screen's shelf button: the finished piece is photographed, recorded with the level's
// reward as its price, and the shelf opens so the player picks its slot.

#include "engine/core/Component.h"

namespace engine::ui {
class Button;
}

class DisplayShelfEndButtons : public engine::Component {
public:
    engine::Ref<engine::ui::Button> keepButton;
    engine::Ref<engine::Transform> uiRoot;

    void OnEnable() override;
    void Awake() override;
    void Keep();

private:
    bool kept_ = false;
};
