#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
std::vector<Renderer*>& Registry() {
    static std::vector<Renderer*> all;
    return all;
}
}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    if (registered_) std::erase(Registry(), this);
}

const std::vector<Renderer*>& Renderer::All() {
    return Registry();
}

void Renderer::OnEnable() {
    EnsureRenderSystem(*this);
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

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_.assign(m.begin(), m.end());
    instanced_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& borrowed) {
    materials_.assign(borrowed.begin(), borrowed.end());
    instanced_.assign(materials_.size(), false);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.emplace_back(std::move(m));
        instanced_.push_back(false);
    } else {
        materials_[0] = AssetHandle<Material>(std::move(m));
        instanced_[0] = false;
    }
}

void Renderer::SetSharedMaterial(Material* borrowed) {
    if (materials_.empty()) {
        materials_.emplace_back(borrowed);
        instanced_.push_back(false);
    } else {
        materials_[0] = AssetHandle<Material>(borrowed);
        instanced_[0] = false;
    }
}

bool Renderer::HasInstanceMaterial(int slot) const {
    return slot >= 0 && slot < static_cast<int>(instanced_.size()) && instanced_[static_cast<size_t>(slot)];
}

Material* Renderer::Instance(size_t slot) {
    Material* src = materials_[slot].Get();
    if (instanced_[slot] || !src) return src;
    auto copy = std::make_shared<Material>(*src);
    copy->SetName(src->GetName() + " (Instance)");
    materials_[slot] = AssetHandle<Material>(std::move(copy));
    instanced_[slot] = true;
    return materials_[slot].Get();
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

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> m) {
    mesh_ = AssetHandle<Mesh>(std::move(m));
    instanced_ = false;
}

void MeshFilter::SetSharedMesh(Mesh* borrowed) {
    mesh_ = AssetHandle<Mesh>(borrowed);
    instanced_ = false;
}

std::shared_ptr<Mesh> MeshFilter::GetMeshPtr() {
    if (!instanced_ || !mesh_.Get()) {
        std::shared_ptr<Mesh> copy;
        if (Mesh* src = mesh_.Get()) {
            copy = src->Clone();
            copy->SetName(src->GetName() + " Instance");
        } else {
            copy = std::make_shared<Mesh>();
        }
        mesh_ = AssetHandle<Mesh>(std::move(copy));
        instanced_ = true;
    }
    return mesh_.Owner();
}

Mesh* MeshFilter::GetMesh() {
    return GetMeshPtr().get();
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
    instanced_ = m != nullptr;
    mesh_ = AssetHandle<Mesh>(std::move(m));
}

Bounds TransformBounds(const Bounds& local, const Mat4& m) {
    const Vec3 c = Vec3(m * Vec4(local.center, 1.f));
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
    if (!f || !f->GetSharedMesh()) return Bounds(t->GetPosition(), Vec3(0));
    return TransformBounds(f->GetSharedMesh()->GetBounds(), t->GetLocalToWorldMatrix());
}

}  // namespace engine
