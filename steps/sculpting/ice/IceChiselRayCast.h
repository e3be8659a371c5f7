#pragma once
// Aims the chisel's markers at the ice: a ray along the chisel's right axis finds the surface, the aim
// marker sits on it and the tick marker eases after it. The chisel's hammer animation shows and hides
// the aim marker; each hiding is a strike, felt once something has broken.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace Game {
class IceBrokenSculptStep;
}

class IceChiselRayCast : public engine::Component {
public:
    static constexpr float kBehind = 10.f;
    static constexpr float kReach = 40.f;

    engine::Ref<engine::GameObject> m_sphere;
    engine::Ref<engine::GameObject> m_tickSphere;
    // How far the tick marker may move in one frame at 60 frames a second.
    float m_moveTowardsSpeed = 0.05f;

    void Start() override;
    void Update() override;
    void ShowSphere();
    void HideSphere();
    bool HasHit() const { return m_hasHit; }

private:
    engine::Vec3 m_rayDirection{0.f};
    engine::Ref<Game::IceBrokenSculptStep> m_sculptStep;
    bool m_hasHit = false;
};
