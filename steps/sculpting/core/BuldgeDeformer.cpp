/*
 * Awake stores the resting scales of the swelling part and of the optional child, and LateUpdate
 * rebuilds both from those stored values with curve factors sampled at the joint's angle. Because
 * the base stays fixed, the swelling never compounds from frame to frame. A transform assigned
 * after Awake is scaled from 1, not from its own size.
 */
#include "steps/sculpting/core/BuldgeDeformer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace {

// An undoing factor only where the curve gives a usable scale: zero would make the child infinite.
float Undo(float base, float factor) {
    // With base 1 and factor 1.25 the child gets 0.8, and 1.25 * 0.8 is 1 again. A zero or
    // non-finite factor leaves the base.
    return std::isfinite(factor) && std::abs(factor) > 1e-6f ? base / factor : base;
}

}  // namespace

void BuldgeDeformer::Awake() {
    if (engine::Transform* t = applyBuldgeTo.Get()) defaultBuldgeScale = t->GetLocalScale();
    if (engine::Transform* t = removeBulgeFrom.Get()) defaultRemoveBuldgeFromScale = t->GetLocalScale();
}

float BuldgeDeformer::JointAngle(const engine::Vec3& prev, const engine::Vec3& c, const engine::Vec3& nxt) {
    const engine::Vec3 a = prev - c, b = nxt - c;
    const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    if (lengths < 1e-15f) return 0.f;
    // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp. A straight
    // joint gives 180, a right-angled one 90.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.f, 1.f)));
}

void BuldgeDeformer::LateUpdate() {
    engine::Transform *c = center.Get(), *p = previous.Get(), *n = next.Get(), *to = applyBuldgeTo.Get();
    // A missing transform or an empty curve leaves the scales as they are.
    if (!c || !p || !n || !to || buldgeX.Length() == 0 || buldgeY.Length() == 0 || buldgeZ.Length() == 0)
        return;
    const float angle = JointAngle(p->GetPosition(), c->GetPosition(), n->GetPosition());
    const engine::Vec3 k(buldgeX.Evaluate(angle), buldgeY.Evaluate(angle), buldgeZ.Evaluate(angle));
    to->SetLocalScale(defaultBuldgeScale * k);
    if (engine::Transform* back = removeBulgeFrom.Get()) {
        const engine::Vec3& d = defaultRemoveBuldgeFromScale;
        back->SetLocalScale(engine::Vec3(Undo(d.x, k.x), Undo(d.y, k.y), Undo(d.z, k.z)));
    }
}

ENGINE_TYPE(BuldgeDeformer, "BuldgeDeformer", engine::Component) {
    t.Field("center", &BuldgeDeformer::center);
    t.Field("previous", &BuldgeDeformer::previous);
    t.Field("next", &BuldgeDeformer::next);
    t.Field("applyBuldgeTo", &BuldgeDeformer::applyBuldgeTo);
    t.Field("removeBulgeFrom", &BuldgeDeformer::removeBulgeFrom);
    t.Field("buldgeX", &BuldgeDeformer::buldgeX);
    t.Field("buldgeY", &BuldgeDeformer::buldgeY);
    t.Field("buldgeZ", &BuldgeDeformer::buldgeZ);
}
