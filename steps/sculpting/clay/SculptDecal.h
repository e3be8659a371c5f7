#pragma once
// The blot on a returning customer's piece: projected onto the head once, then frozen into a static,
// paintable mesh lying on it, which the clear step washes off.

#include <memory>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"

namespace engine {
class DecalProjector;
class Material;
class MeshCollider;
class MeshFilter;
class Renderer;
class Transform;
}  // namespace engine

class SculptDecal : public engine::Component {
public:
    engine::Ref<engine::DecalProjector> projector;
    engine::Ref<engine::Transform> paintTransform;
    engine::Ref<engine::MeshFilter> paintMeshFilter;
    engine::Ref<engine::MeshCollider> paintMeshCollider;
    engine::Ref<engine::Renderer> aRenderer;
    engine::Ref<engine::Renderer> bRenderer;
    engine::Ref<engine::Material> TargetMaterial;
    float freezeDelay = 0.05f;

    void Start() override;
    // The projection copied onto the paintable object; false when nothing fell on the head.
    bool Freeze();
    bool IsFrozen() const { return frozen; }
    engine::Material* GetMaterial() const { return material.get(); }

private:
    engine::Coroutine FreezeLater();
    std::shared_ptr<engine::Material> material;
    bool frozen = false;
};
