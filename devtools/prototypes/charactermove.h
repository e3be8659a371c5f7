#pragma once
// Walks a physics character of the character demo with the keyboard: W and S walk (Shift runs), A and D
// turn, Q and E step aside, space jumps; the animator follows.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class Rigidbody;
}  // namespace engine

class charactermove : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Rigidbody> rigid;
    engine::Ref<engine::Transform> trans;
    float jumpforce = 0.f;
    bool gr = false;

    void Start() override;
    void Update() override;
    // Any of four short rays down from around the feet hits.
    bool Grounded() const;

private:
    void Walk(bool run, float walk);
    void Strafe(bool run, float walk);
    void Jump(bool run, float walk);
};
