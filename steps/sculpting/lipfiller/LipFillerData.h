#pragma once
// What the lip filler changed on one renderer of a placed part: the collider it tagged or added, and the
// inflatable copy it attached.

#include <string>

#include "engine/core/Object.h"

namespace engine {
class Collider;
class MeshFilter;
class MeshRenderer;
class SkinnedMeshRenderer;
}  // namespace engine

class LipFillerMesh;

class LipFillerData {
public:
    enum class ERenderType { None = 0, MeshRenderer = 1, SkinnedMeshRender = 2 };
    enum class EColliderAttachType { AddNew = 0, Exists = 1 };

    ERenderType m_renderType = ERenderType::None;
    engine::Ref<engine::MeshRenderer> m_meshRender;
    engine::Ref<engine::SkinnedMeshRenderer> m_skinnedMeshRenderer;
    engine::Ref<engine::MeshFilter> m_meshFilter;
    engine::Ref<engine::Collider> m_collider;
    EColliderAttachType m_colliderAttachType = EColliderAttachType::Exists;
    engine::Ref<LipFillerMesh> m_lipFillerMesh;
    std::string m_tag;
    std::string m_originTag;

    void AttachLipFillerMesh();
    // Gives the collider its tag back, removes a collider the step added and the inflatable copy's component
    // (the part keeps its filled shape).
    void Clear();
    // The copy goes back to the shape it had when made.
    void Reset();
};
