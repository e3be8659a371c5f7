/*
 * Turns particle hits into small mesh pieces lying on the painted surface. The engine's collision
 * callback collects the hit points of one object, keeps those on a collider with the right tag and
 * a paintable texture below it, and passes each to AddPiece. That method places, sizes and turns a
 * copy of the template and removes the oldest one once the parent holds too many. Both use the
 * assigned particle system or, failing that, the one on the same object.
 */
#include "steps/decorating/ParticleCollisionMeshGenerator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/paint/Paintable.h"

void ParticleCollisionMeshGenerator::OnParticleCollision(engine::Object* other) {
    auto* go = dynamic_cast<engine::GameObject*>(other);
    engine::ParticleSystem* ps =
        particleSys.Get() ? particleSys.Get() : GetComponent<engine::ParticleSystem>();
    if (!go || !ps) return;
    // Reserved once; the vector is a member and clear keeps its memory, so later collisions
    // normally need no new allocation.
    if (collisionEvents.capacity() == 0) collisionEvents.reserve(256);
    collisionEvents.clear();
    ps->GetCollisionEvents(go, collisionEvents);
    for (const engine::ParticleCollisionEvent& e : collisionEvents) {
        if (!e.other || !e.other->CompareTag(colliderTag)) continue;
        if (!e.other->GetComponentInChildren<engine::PaintableTexture>()) continue;
        AddPiece(e.intersection, e.normal);
    }
}

engine::GameObject* ParticleCollisionMeshGenerator::AddPiece(const engine::Vec3& point,
                                                             const engine::Vec3& normal) {
    engine::GameObject* tmpl = particleMeshTemplate.Get();
    if (!tmpl) return nullptr;
    engine::Transform* parent = generatedMeshParent.Get();
    engine::GameObject* piece = engine::Instantiate(tmpl, parent, false);
    engine::Transform* t = piece->GetTransform();
    // Lifted off the surface along the normal, so the piece is not buried in it.
    t->SetPosition(point + normal * normalOffset);
    engine::ParticleSystem* ps =
        particleSys.Get() ? particleSys.Get() : GetComponent<engine::ParticleSystem>();
    // The piece follows the particles' start size: the constant in constant mode, the curve's
    // multiplier in the other modes, and 1 without a particle system.
    const float size =
        ps ? (ps->main.startSize.mode == engine::MinMaxMode::Constant ? ps->main.startSize.constant
                                                                      : ps->main.startSize.curveMultiplier)
           : 1.f;
    t->SetLocalScale(engine::Vec3(1.f) * size);
    // Random whole degrees about each axis, so that neighbouring pieces do not look alike.
    t->SetLocalEulerAngles(engine::Vec3(static_cast<float>(engine::Random::Range(160, 200)),
                                        static_cast<float>(engine::Random::Range(-20, 20)),
                                        static_cast<float>(engine::Random::Range(0, 180))));
    // Sibling indices start at 0 and new pieces go to the end, so child 0 is the oldest. With
    // maxSibling at 1000, the 1001st piece has index 1000 and the first is removed, which leaves
    // 1000. Without a parent there is no limit.
    if (parent && t->GetSiblingIndex() >= maxSibling && parent->GetChildCount() > 0)
        engine::DestroyImmediate(parent->GetChild(0)->GetGameObject());
    return piece;
}

ENGINE_TYPE(ParticleCollisionMeshGenerator, "ParticleCollisionMeshGenerator", engine::Component) {
    t.Field("colliderTag", &ParticleCollisionMeshGenerator::colliderTag);
    t.Field("particleMeshTemplate", &ParticleCollisionMeshGenerator::particleMeshTemplate);
    t.Field("normalOffset", &ParticleCollisionMeshGenerator::normalOffset);
    t.Field("particleSys", &ParticleCollisionMeshGenerator::particleSys);
    t.Field("generatedMeshParent", &ParticleCollisionMeshGenerator::generatedMeshParent);
    t.Field("maxSibling", &ParticleCollisionMeshGenerator::maxSibling);
    t.Method("OnParticleCollision", &ParticleCollisionMeshGenerator::OnParticleCollision);
}
