#pragma once
// Decals: a projector (the transform's box, projecting along its forward axis) cuts the receivers' triangles
// to the box into a mesh with decal UVs, drawn with the decal material. Baking makes the result permanent
// (a child object of its own, or texels merged into a paintable texture); unbaking undoes it. The decal can
// fade out over time.
//   auto* decal = DecalProjector::ProjectAt(templateObject, head, hit.point, Vec3(-90, 90, 90));

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class PaintableTexture;

class DecalProjector : public Component {
public:
    DecalProjector();
    ~DecalProjector() override;

    Ref<Material> material;       // texture "_MainTex", tint "_Color"
    Vec3 size{1.f, 1.f, 1.f};     // box in the projector's space: width, height, depth (centred)
    float maxAngle = 80.f;        // faces turned further than this from the projector are skipped
    float pushOff = 0.001f;       // lift off the surface against depth fighting
    float fadeDuration = 0.f;     // > 0: StartFade runs over this many seconds by default
    bool projectOnStart = false;  // project onto the receivers at Start
    std::vector<Ref<GameObject>> receivers;

    // Cuts the receivers' meshes (their MeshFilters, children included) to the box. The mesh is in the
    // projector's space; returns null when nothing falls in the box.
    std::shared_ptr<Mesh> Project(GameObject* receiver);
    std::shared_ptr<Mesh> Project(const std::vector<GameObject*>& targets);
    // Projects again onto the last receivers (after the projector moved, turned or was scaled).
    std::shared_ptr<Mesh> Reproject();
    Mesh* GetProjectedMesh() const { return projected_.get(); }
    std::shared_ptr<Mesh> GetProjectedMeshPtr() const { return projected_; }

    // The decal's own copy of its material (fading changes it, never the shared one).
    Material* GetDecalMaterial();
    void SetDecalMaterial(std::shared_ptr<Material> m);
    void SetDecalMaterial(Material* borrowed);

    // Makes the projected mesh a child object with its own renderer; the projector stops drawing it.
    GameObject* Bake();
    // Writes the decal into a paintable texture: every texel whose surface point lies in the box takes the
    // decal texture at its projected UV, alpha blended. Returns the texels changed.
    int64_t BakeInto(PaintableTexture& target);
    // Removes what Bake made, and restores the texels BakeInto changed.
    void Unbake();
    bool IsBaked() const { return baked_.Get() != nullptr || !bakedTexels_.empty(); }
    GameObject* GetBakedObject() const { return baked_.Get(); }

    // Fading: 1 is fully shown.
    float GetFade() const { return fade_; }
    void SetFade(float alpha);
    void StartFade(float seconds = -1.f);  // to 0 over seconds (fadeDuration by default)
    void CancelFade();                     // stops and shows fully
    bool IsFading() const { return fading_; }

    // Instantiates a decal template at a point, turned by Euler angles (degrees), under the receiver, and
    // projects it onto the receiver. Null when the template has no projector.
    static DecalProjector* ProjectAt(const GameObject* decalTemplate, GameObject* receiver, Vec3 point,
                                     Vec3 eulerAngles);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowOnRenderer();
    void ApplyFade();

    std::shared_ptr<Mesh> projected_;
    std::shared_ptr<Material> ownMaterial_;
    std::vector<Ref<GameObject>> lastTargets_;
    Ref<GameObject> baked_;
    Ref<PaintableTexture> bakedInto_;
    std::vector<std::pair<int32_t, Color32>> bakedTexels_;  // texel index and value before BakeInto
    float fade_ = 1.f;
    float fadeSpeed_ = 0.f;
    bool fading_ = false;
    float baseAlpha_ = 1.f;
};

}  // namespace engine
