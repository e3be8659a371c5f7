#pragma once
// A gravity of its own for one rigid body.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Rigidbody;
}

class ArtificialGravity : public engine::Component {
public:
    engine::Vec3 gravity{0.f, -9.81f, 0.f};
    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Ref<engine::Rigidbody> body;
};
