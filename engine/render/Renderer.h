#pragma once
// Renderer components. Assets (meshes, materials, textures) are shared_ptr-owned; a renderer keeps the
// shared ones it was given and, once asked for its own, per-object instance copies.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Bounds.h"
#include "engine/render/AssetHandle.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    // Shared materials, one per sub-mesh (extra ones draw the last sub-mesh again, as overlays).
    // Owned (shared_ptr) or borrowed (owned elsewhere; the slot reads null once that is destroyed).
    int GetMaterialCount() const { return static_cast<int>(materials_.size()); }
    std::vector<Material*> GetSharedMaterials() const;
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    void SetSharedMaterials(const std::vector<Material*>& borrowed);
    Material* GetSharedMaterial() const { return materials_.empty() ? nullptr : materials_[0].Get(); }
    Material* GetSharedMaterial(int slot) const;
    // The slot's owner when the renderer holds it; null when borrowed. Lets a caller swap a material out
    // for a while and put it back without it being freed meanwhile.
    std::shared_ptr<Material> GetSharedMaterialOwner(int slot) const;
    // Puts one slot back: owned when owner is given, else borrowed.
    void SetSharedMaterialAt(int slot, Material* m, std::shared_ptr<Material> owner);
    void SetSharedMaterial(std::shared_ptr<Material> m);
    void SetSharedMaterial(Material* borrowed);
    void SetSharedMaterial(std::nullptr_t) { SetSharedMaterial(static_cast<Material*>(nullptr)); }
    // Instance materials: each slot is copied once (named "<name> (Instance)") and kept from then on.
    Material* GetMaterial();
    std::vector<Material*> GetMaterials();
    bool HasInstanceMaterial(int slot) const;

    // World-space bounds of what is drawn.
    virtual Bounds GetBounds() const = 0;

    ShadowCastingMode GetShadowCastingMode() const { return shadowMode_; }
    void SetShadowCastingMode(ShadowCastingMode m) { shadowMode_ = m; }
    bool GetReceiveShadows() const { return receiveShadows_; }
    void SetReceiveShadows(bool r) { receiveShadows_ = r; }
    const std::string& GetSortingLayerName() const { return sortingLayer_; }
    void SetSortingLayerName(std::string n) { sortingLayer_ = std::move(n); }
    int GetSortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o) { sortingOrder_ = o; }
    // Hides the renderer without disabling the component (what game code toggles to show or hide).
    bool IsForceHidden() const { return forceHidden_; }
    void SetForceHidden(bool h) { forceHidden_ = h; }

    // Every enabled renderer on an active object, in enabling order.
    static const std::vector<Renderer*>& All();

    void OnEnable() override;
    void OnDisable() override;

private:
    ENGINE_REFLECTED;
    Material* Instance(size_t slot);
    void SetSlot(size_t slot, Material* m, std::shared_ptr<Material> owner, bool instance);
    // Keeps the owner list in step with the references (scene loading writes the references alone).
    void Sync();
    std::vector<Ref<Material>> materials_;
    std::vector<std::shared_ptr<Material>> owned_;
    std::vector<bool> instanced_;
    ShadowCastingMode shadowMode_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
    std::string sortingLayer_ = "Default";
    int sortingOrder_ = 0;
    bool forceHidden_ = false;
    bool registered_ = false;
};

class MeshFilter : public Component {
public:
    Mesh* GetSharedMesh() const { return mesh_.Get(); }
    // The owner when this filter shares ownership of its mesh; null for a borrowed one.
    std::shared_ptr<Mesh> GetSharedMeshPtr() const;
    void SetSharedMesh(std::shared_ptr<Mesh> m);
    void SetSharedMesh(Mesh* borrowed);
    void SetSharedMesh(std::nullptr_t) { SetSharedMesh(static_cast<Mesh*>(nullptr)); }
    // This object's own copy, made from the shared mesh on first access ("<name> Instance").
    Mesh* GetMesh();
    std::shared_ptr<Mesh> GetMeshPtr();
    // Installs `m` as this object's own mesh.
    void SetMesh(std::shared_ptr<Mesh> m);
    bool HasInstanceMesh() const { return instanced_ && owned_ && owned_.get() == mesh_.Get(); }

private:
    ENGINE_REFLECTED;
    Ref<Mesh> mesh_;
    std::shared_ptr<Mesh> owned_;
    bool instanced_ = false;
};

class MeshRenderer : public Renderer {
public:
    Bounds GetBounds() const override;
};

// World-space box of a local box under a matrix.
Bounds TransformBounds(const Bounds& local, const Mat4& m);

}  // namespace engine
