#pragma once
// A piece of ice that a cut frees: held (kinematic) until none of its welding points is left, then it drops.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Rigidbody;
}
class IceWeldingPoint;

class IceCutPiece : public engine::Component {
public:
    engine::Vec3 m_direction{0, 0, 0};
    float m_moveDistance = 0.25f;

    void Awake() override;
    void FixedUpdate() override;
    void ShowAllWeldingPoints();
    void SetWeldingPointsColliderActive(bool active);
    bool CheckBreak() const;
    const std::vector<engine::Ref<IceWeldingPoint>>& WeldingPoints() const { return m_weldingPoints; }

private:
    std::vector<engine::Ref<IceWeldingPoint>> m_weldingPoints;
    engine::Ref<engine::Rigidbody> m_rigidBody;
};
