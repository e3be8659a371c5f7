#pragma once
// Swells a part by the bend of a joint: the angle between a joint's two neighbours picks a scale per axis
// from three curves; a child can take the inverse so what hangs under it keeps its size.

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class Transform;
}

class BuldgeDeformer : public engine::Component {
public:
    engine::Ref<engine::Transform> center;
    engine::Ref<engine::Transform> previous;
    engine::Ref<engine::Transform> next;
    engine::Ref<engine::Transform> applyBuldgeTo;
    engine::Ref<engine::Transform> removeBulgeFrom;
    engine::AnimationCurve buldgeX;
    engine::AnimationCurve buldgeY;
    engine::AnimationCurve buldgeZ;

    void Awake() override;
    void LateUpdate() override;
    // Degrees between the neighbours as seen from the joint; 0 when a neighbour sits on it.
    static float JointAngle(const engine::Vec3& previous, const engine::Vec3& center,
                            const engine::Vec3& next);

private:
    engine::Vec3 defaultBuldgeScale{1.f};
    engine::Vec3 defaultRemoveBuldgeFromScale{1.f};
};
