/*
 * Keeps the registry of enabled renderers that RenderSystem walks, and the material and mesh slots
 * behind them. A material slot is spread over three parallel lists: the reference, an optional
 * owner and an instance flag. Single-slot changes go through SetSlot, which first calls Sync to
 * bring the lists back in step. Asking for an object's own material or mesh copies the shared one
 * once and keeps the copy. The bounds code turns mesh-local boxes into world boxes.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
    // Never destroyed: components may outlive static destruction order at exit.
    static auto* all = new std::vector<Renderer*>();
    return *all;
}
}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // Covers a renderer destroyed while still enabled, which would otherwise leave a dangling
    // pointer in the registry.
    if (registered_) std::erase(Registry(), this);
}

const std::vector<Renderer*>& Renderer::All() {
    return Registry();
}

void Renderer::OnEnable() {
    EnsureRenderSystem(*this);
    // The flag stops a second entry, which would draw the renderer twice.
    if (!registered_) Registry().push_back(this);
    registered_ = true;
}

void Renderer::OnDisable() {
    if (registered_) std::erase(Registry(), this);
    registered_ = false;
}

std::vector<Material*> Renderer::GetSharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(materials_.size());
    for (const auto& m : materials_)
        out.push_back(m.Get());
    return out;
}

Material* Renderer::GetSharedMaterial(int slot) const {
    if (slot < 0 || slot >= GetMaterialCount()) return nullptr;
    return materials_[static_cast<size_t>(slot)].Get();
}

void Renderer::Sync() {
    const size_t n = materials_.size();
    owned_.resize(n);
    instanced_.resize(n, false);
    for (size_t i = 0; i < n; ++i) {
        // The reference decides. If loading wrote material B into a slot whose owner still holds
        // A, A is let go and the slot becomes borrowed.
        if (owned_[i] && owned_[i].get() != materials_[i].GetUnchecked()) {
            owned_[i].reset();
            instanced_[i] = false;
        }
        // A slot without an owner cannot be an instance, so Instance will copy it rather than hand
        // out the borrowed material for editing.
        if (!owned_[i]) instanced_[i] = false;
    }
}

void Renderer::SetSlot(size_t slot, Material* m, std::shared_ptr<Material> owner, bool instance) {
    Sync();
    // Growing fills the gap with null slots: setting slot 3 of a one-material renderer gives four
    // slots, with 1 and 2 null.
    if (slot >= materials_.size()) {
        materials_.resize(slot + 1);
        owned_.resize(slot + 1);
        instanced_.resize(slot + 1, false);
    }
    materials_[slot] = m;
    owned_[slot] = std::move(owner);
    instanced_[slot] = instance;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_.clear();
    owned_.clear();
    instanced_.clear();
    for (size_t i = 0; i < m.size(); ++i)
        SetSlot(i, m[i].get(), m[i], false);
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& borrowed) {
    materials_.clear();
    // Frees materials that only this renderer owned, so the borrowed list must not point to any of
    // those.
    owned_.clear();
    instanced_.clear();
    for (size_t i = 0; i < borrowed.size(); ++i)
        SetSlot(i, borrowed[i], nullptr, false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    // Read before the move, since the order in which call arguments are evaluated is not fixed.
    Material* raw = m.get();
    SetSlot(0, raw, std::move(m), false);
}

void Renderer::SetSharedMaterial(Material* borrowed) {
    SetSlot(0, borrowed, nullptr, false);
}

bool Renderer::HasInstanceMaterial(int slot) const {
    if (slot < 0 || slot >= GetMaterialCount() || slot >= static_cast<int>(owned_.size())) return false;
    const auto i = static_cast<size_t>(slot);
    return instanced_[i] && owned_[i] && owned_[i].get() == materials_[i].Get();
}

std::shared_ptr<Material> Renderer::GetSharedMaterialOwner(int slot) const {
    if (slot < 0 || static_cast<size_t>(slot) >= materials_.size() ||
        static_cast<size_t>(slot) >= owned_.size())
        return nullptr;
    const auto& o = owned_[static_cast<size_t>(slot)];
    // The owner counts only while it matches the reference, which may have been written on its own
    // since.
    return o && o.get() == materials_[static_cast<size_t>(slot)].GetUnchecked() ? o : nullptr;
}

void Renderer::SetSharedMaterialAt(int slot, Material* m, std::shared_ptr<Material> owner) {
    if (slot < 0) return;
    // The owner wins over m, so reference and owner cannot disagree.
    if (owner) m = owner.get();
    SetSlot(static_cast<size_t>(slot), m, std::move(owner), false);
}

// The slot must exist; both callers ensure that. A null material stays null, and an existing
// instance is returned as it is.
Material* Renderer::Instance(size_t slot) {
    Sync();
    Material* src = materials_[slot].Get();
    if (!src || instanced_[slot]) return src;
    auto copy = std::make_shared<Material>(*src);
    copy->SetName(src->GetName() + " (Instance)");
    Material* raw = copy.get();
    // Replaces the old owner, which may free src, so src must not be used after this.
    SetSlot(slot, raw, std::move(copy), true);
    return raw;
}

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    for (size_t i = 0; i < materials_.size(); ++i)
        out.push_back(Instance(i));
    return out;
}

Material* Renderer::GetMaterial() {
    return materials_.empty() ? nullptr : Instance(0);
}

std::shared_ptr<Mesh> MeshFilter::GetSharedMeshPtr() const {
    return owned_ && owned_.get() == mesh_.Get() ? owned_ : nullptr;
}

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> m) {
    mesh_ = m.get();
    owned_ = std::move(m);
    instanced_ = false;
}

void MeshFilter::SetSharedMesh(Mesh* borrowed) {
    mesh_ = borrowed;
    owned_.reset();
    instanced_ = false;
}

std::shared_ptr<Mesh> MeshFilter::GetMeshPtr() {
    if (HasInstanceMesh()) return owned_;
    std::shared_ptr<Mesh> copy;
    if (Mesh* src = mesh_.Get()) {
        copy = src->Clone();
        copy->SetName(src->GetName() + " Instance");
    } else {
        // Without a shared mesh the object gets an empty one of its own, so unlike GetMaterial
        // this does not return null.
        copy = std::make_shared<Mesh>();
    }
    mesh_ = copy.get();
    owned_ = std::move(copy);
    instanced_ = true;
    return owned_;
}

Mesh* MeshFilter::GetMesh() {
    return GetMeshPtr().get();
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
    mesh_ = m.get();
    // Tested before the move below empties m.
    instanced_ = m != nullptr;
    owned_ = std::move(m);
}

Bounds TransformBounds(const Bounds& local, const Mat4& m) {
    const Vec3 c = Vec3(m * Vec4(local.center, 1.f));
    // Each world half-size sums the absolute matrix terms times the local half-sizes, so the box
    // encloses every rotated corner. Half-sizes (2,1,1) turned 90 degrees about Z become (1,2,1).
    // Bounds takes full sizes, hence the doubling at the end.
    Vec3 e(0.f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            e[i] += std::abs(m[j][i]) * local.extents[j];
    return Bounds(c, e * 2.f);
}

Bounds MeshRenderer::GetBounds() const {
    const Transform* t = GetTransform();
    const MeshFilter* f = GetComponent<MeshFilter>();
    if (!t) return {};
    // Without a mesh the result is a point at the object's position.
    if (!f || !f->GetSharedMesh()) return Bounds(t->GetPosition(), Vec3(0));
    return TransformBounds(f->GetSharedMesh()->GetBounds(), t->GetLocalToWorldMatrix());
}

}  // namespace engine
