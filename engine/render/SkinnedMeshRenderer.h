#pragma once
// Skinned meshes: bones (transforms) with bind poses and up to four weights per vertex, plus
// blend-shape weights on the 0..100 scale compared against each frame's own weight.

#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    Mesh* GetSharedMesh() const { return mesh_.Get(); }
    void SetSharedMesh(std::shared_ptr<Mesh> m);
    void SetSharedMesh(Mesh* borrowed);
    void SetSharedMesh(std::nullptr_t) { SetSharedMesh(static_cast<Mesh*>(nullptr)); }

    const std::vector<Ref<Transform>>& GetBones() const { return bones_; }
    void SetBones(std::vector<Ref<Transform>> bones) { bones_ = std::move(bones); }
    Transform* GetRootBone() const { return rootBone_.Get(); }
    void SetRootBone(Transform* t) { rootBone_ = t; }

    // Weight of blend shape `index` (usually 0..100). Out-of-range indices are ignored / read 0.
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

    // Writes the current pose (blend shapes, then bones) into `out`, in this renderer's local space.
    // `out` gets every attribute of the shared mesh (bone weights and blend shapes left out).
    void BakeMesh(Mesh& out) const;

    bool GetUpdateWhenOffscreen() const { return updateWhenOffscreen_; }
    void SetUpdateWhenOffscreen(bool v) { updateWhenOffscreen_ = v; }

    Bounds GetLocalBounds() const { return mesh_ ? mesh_->GetBounds() : Bounds(); }
    Bounds GetBounds() const override;

    // The mesh drawn this frame (baked into a scratch mesh kept by the renderer).
    const Mesh* GetDrawMesh();

private:
    bool NeedsBake() const;
    // reuse: `out` already holds this mesh's layout and triangles; only refresh the moving attributes.
    void Bake(Mesh& out, bool reuse) const;
    ENGINE_REFLECTED;
    Ref<Mesh> mesh_;
    std::shared_ptr<Mesh> owned_;
    std::vector<Ref<Transform>> bones_;
    Ref<Transform> rootBone_;
    std::vector<float> weights_;
    bool updateWhenOffscreen_ = false;
    std::shared_ptr<Mesh> scratch_;
    int64_t scratchSource_ = 0;
    uint64_t scratchLayout_ = 0, scratchIndices_ = 0;
};

}  // namespace engine
