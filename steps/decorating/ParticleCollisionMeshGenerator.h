#pragma once
// Leaves a small glitter piece wherever a glitter particle hits the piece, under the painting step's
// glitter root, keeping at most maxSibling pieces (the oldest goes first).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/particles/ParticleSystem.h"

class ParticleCollisionMeshGenerator : public engine::Component {
public:
    std::string colliderTag;
    engine::Ref<engine::GameObject> particleMeshTemplate;
    float normalOffset = 0.f;
    engine::Ref<engine::ParticleSystem> particleSys;
    engine::Ref<engine::Transform> generatedMeshParent;
    int maxSibling = 1000;

    void OnParticleCollision(engine::Object* other);
    // One piece at a surface point; public for the step's tests and tools.
    engine::GameObject* AddPiece(const engine::Vec3& point, const engine::Vec3& normal);

private:
    std::vector<engine::ParticleCollisionEvent> collisionEvents;
};
