#pragma once
// Animation tester: keys drive a character's animator parameters, so every clip can be tried by hand.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

class PlayerKey : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    int Attack = 1;
    bool jump = false;  // not read
    float speed = 0.f;

    void Update() override;
    void FixedUpdate() override;
};
