/*
 * Cuts the receivers' triangles that fall in a box around the transform into a flat-shaded mesh
 * with planar UVs, then draws, bakes or fades it. Project moves triangles into the projector's
 * space, clips them and hands the result to ShowOnRenderer; Reproject reruns it on the remembered
 * targets. Drawing uses a private material copy whose alpha is a base alpha times the fade, so the
 * source material stays as it was. Bake copies the projection to a separate object, while BakeInto
 * needs no projected mesh and tests a paintable texture's texels against the same box. Unbake
 * reverses both from the recorded object and old texel values.
 */
#include "engine/paint/Decal.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/paint/Paintable.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

struct ClipVertex {
    Vec3 p;
    Vec3 n;
};

// Keeps the part of a convex polygon where sign * p[axis] <= limit.
void ClipAgainst(std::vector<ClipVertex>& poly, int axis, float sign, float limit,
                 std::vector<ClipVertex>& scratch) {
    // The caller passes the same scratch vector each time, and the swap at the end trades buffers,
    // so clipping many triangles reuses capacity instead of allocating per plane.
    scratch.clear();
    size_t count = poly.size();
    for (size_t i = 0; i < count; ++i) {
        const ClipVertex& a = poly[i];
        const ClipVertex& b = poly[(i + 1) % count];
        // Signed distance past the plane: negative is inside, zero on it, positive outside. With
        // sign -1 the same test keeps p[axis] >= -limit, which gives the opposite side of the box.
        float da = sign * a.p[axis] - limit;
        float db = sign * b.p[axis] - limit;
        if (da <= 0.f) scratch.push_back(a);
        // Both comparisons are strict, so an edge that merely touches the plane adds no crossing
        // point; its vertex on the plane was already kept by the <= 0 test and would otherwise
        // appear twice.
        if ((da < 0.f && db > 0.f) || (da > 0.f && db < 0.f)) {
            // Fraction of the way from a to b where the distance reaches zero: da = -1 and db = 3
            // give t = 0.25. The signs differ here, so the divisor cannot be zero.
            float t = da / (da - db);
            scratch.push_back({a.p + (b.p - a.p) * t, a.n + (b.n - a.n) * t});
        }
    }
    poly.swap(scratch);
}

// Appends without looking for duplicates: a mesh reached through two targets, such as a parent and
// its child, is collected twice. Filters without a mesh are dropped here, which lets Project
// dereference the mesh unchecked.
void CollectFilters(GameObject* go, std::vector<MeshFilter*>& out) {
    if (!IsAlive(go)) return;
    for (MeshFilter* f : go->GetComponentsInChildren<MeshFilter>()) {
        if (f->GetSharedMesh()) out.push_back(f);
    }
}

}  // namespace

DecalProjector::DecalProjector() = default;
DecalProjector::~DecalProjector() = default;

void DecalProjector::Start() {
    if (projectOnStart) Reproject();
}

void DecalProjector::OnDestroy() {
    Unbake();
}

std::shared_ptr<Mesh> DecalProjector::Project(GameObject* receiver) {
    return Project(std::vector<GameObject*>{receiver});
}

// Replaces the remembered targets even when the projection turns out empty, so a later Reproject
// tries the same objects again.
std::shared_ptr<Mesh> DecalProjector::Project(const std::vector<GameObject*>& targets) {
    lastTargets_.clear();
    for (GameObject* t : targets)
        lastTargets_.emplace_back(t);
    std::vector<MeshFilter*> filters;
    for (GameObject* t : targets)
        CollectFilters(t, filters);

    // Everything below works in the projector's local space, and the mesh stays in it. The
    // projector's own transform therefore places the drawing, and its scale also scales the box
    // and pushOff.
    const Mat4 toProjector = GetTransform()->GetWorldToLocalMatrix();
    const Vec3 half = glm::abs(size) * 0.5f;
    // Facing is compared as a cosine: maxAngle 80 gives about 0.17 and 90 gives about 0. The clamp
    // keeps the angle in the range where a larger angle always means a smaller cosine.
    const float minFacing = std::cos(glm::radians(std::clamp(maxAngle, 0.f, 180.f)));
    std::vector<Vec3> verts, normals;
    std::vector<Vec2> uvs;
    std::vector<int> tris;
    std::vector<ClipVertex> poly, scratch;
    for (MeshFilter* f : filters) {
        // ProjectAt puts the projector under its receiver, so the search through the receiver's
        // children can find the projector's own filter.
        if (f->GetGameObject() == GetGameObject()) continue;  // never onto its own drawing
        const Mesh* mesh = f->GetSharedMesh();
        const Mat4 m = toProjector * f->GetTransform()->GetLocalToWorldMatrix();
        const auto& pos = mesh->GetVertices();
        const auto& idx = mesh->GetIndices();
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            Vec3 a = Vec3(m * Vec4(pos[idx[t]], 1.f));
            Vec3 b = Vec3(m * Vec4(pos[idx[t + 1]], 1.f));
            Vec3 c = Vec3(m * Vec4(pos[idx[t + 2]], 1.f));
            // Quick reject against the box.
            Vec3 mn = glm::min(a, glm::min(b, c)), mx = glm::max(a, glm::max(b, c));
            // This rejects triangles whose bounds miss the box. A triangle that passes may still
            // lie outside it, for instance across a corner, and is then clipped down to nothing
            // below.
            if (mn.x > half.x || mx.x < -half.x || mn.y > half.y || mx.y < -half.y || mn.z > half.z ||
                mx.z < -half.z)
                continue;
            Vec3 n = glm::cross(b - a, c - a);
            float len = glm::length(n);
            // Degenerate triangles have no usable normal, and dividing by their length would
            // spread infinities or NaNs into the mesh.
            if (len < 1e-12f) continue;
            n /= len;
            // The projector looks along +z: the faces it sees point towards -z.
            if (-n.z < minFacing) continue;
            poly = {{a, n}, {b, n}, {c, n}};
            // Six planes, two per axis. Each cut can add one vertex, so a triangle ends with at
            // most nine; fewer than three means that nothing with an area is left.
            for (int axis = 0; axis < 3 && poly.size() >= 3; ++axis) {
                ClipAgainst(poly, axis, 1.f, half[axis], scratch);
                if (poly.size() >= 3) ClipAgainst(poly, axis, -1.f, half[axis], scratch);
            }
            if (poly.size() < 3) continue;
            int base = static_cast<int>(verts.size());
            for (const ClipVertex& v : poly) {
                // The lift follows the face normal, while the UVs below use the unlifted v.p, so
                // pushOff does not shift the image on slanted faces.
                Vec3 p = v.p + n * pushOff;
                verts.push_back(p);
                normals.push_back(n);
                // Maps -half..half to 0..1: with size.x = 1, x = 0.25 gives u = 0.75. A box
                // without width or height uses 0.5 instead of dividing by zero.
                uvs.push_back(Vec2(half.x > 0.f ? v.p.x / (2.f * half.x) + 0.5f : 0.5f,
                                   half.y > 0.f ? v.p.y / (2.f * half.y) + 0.5f : 0.5f));
            }
            // A fan around the first vertex works because clipping a convex polygon leaves it
            // convex and in the same winding. Five vertices give the triangles 0-1-2, 0-2-3 and
            // 0-3-4, offset by base.
            for (size_t k = 1; k + 1 < poly.size(); ++k) {
                tris.insert(tris.end(), {base, base + static_cast<int>(k), base + static_cast<int>(k) + 1});
            }
        }
    }
    // An empty result also goes to ShowOnRenderer, which takes the previous mesh off the filter.
    if (tris.empty()) {
        projected_.reset();
        ShowOnRenderer();
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>(GetGameObject()->GetName() + " decal");
    // 16-bit indices cannot address more vertices than this.
    if (verts.size() > 65535) mesh->SetIndexFormat(IndexFormat::UInt32);
    mesh->SetVertices(std::move(verts));
    mesh->SetNormals(std::move(normals));
    mesh->SetUV0(std::move(uvs));
    mesh->SetTriangles(tris);
    projected_ = mesh;
    ShowOnRenderer();
    return projected_;
}

std::shared_ptr<Mesh> DecalProjector::Reproject() {
    std::vector<GameObject*> targets;
    // The configured receivers serve until something has been projected. Destroyed targets are
    // skipped; if all remembered ones are gone, this call projects onto nothing and empties the
    // memory, so the next call starts from receivers again.
    for (const Ref<GameObject>& r : lastTargets_.empty() ? receivers : lastTargets_) {
        if (GameObject* g = r.Get()) targets.push_back(g);
    }
    // The targets were copied to a separate list because Project clears lastTargets_ before
    // reading its argument.
    return Project(targets);
}

void DecalProjector::ShowOnRenderer() {
    // The projector draws its own result (until baked).
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) {
        // With neither a filter nor a mesh there is nothing to show or clear, so no components are
        // added.
        if (!projected_) return;
        filter = GetGameObject()->AddComponent<MeshFilter>();
    }
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = GetGameObject()->AddComponent<MeshRenderer>();
    if (projected_) {
        filter->SetSharedMesh(projected_);
    } else {
        // The cast selects the raw pointer overload; a bare nullptr would also fit the shared
        // pointer one.
        filter->SetSharedMesh(static_cast<Mesh*>(nullptr));
    }
    if (Material* m = GetDecalMaterial(); m && ownMaterial_) renderer->SetSharedMaterial(ownMaterial_);
}

// Builds the private copy on first use and returns null while no source material is set.
Material* DecalProjector::GetDecalMaterial() {
    if (!ownMaterial_ && material.Get()) {
        ownMaterial_ = std::make_shared<Material>(*material.Get());
        // The base alpha has to be read before ApplyFade writes the faded value over it; otherwise
        // a fade already in progress would become part of the base.
        baseAlpha_ = ownMaterial_->HasProperty("_Color") ? ownMaterial_->GetColor("_Color").a : 1.f;
        ApplyFade();
    }
    return ownMaterial_.get();
}

void DecalProjector::SetDecalMaterial(std::shared_ptr<Material> m) {
    material = Ref<Material>(m.get());
    ownMaterial_.reset();
    if (m) {
        // Copied at once while m holds the material alive, rather than later through the
        // reference.
        ownMaterial_ = std::make_shared<Material>(*m);
        baseAlpha_ = ownMaterial_->HasProperty("_Color") ? ownMaterial_->GetColor("_Color").a : 1.f;
        ApplyFade();
    }
    if (auto* r = GetComponent<MeshRenderer>(); r && ownMaterial_) r->SetSharedMaterial(ownMaterial_);
}

void DecalProjector::SetDecalMaterial(Material* borrowed) {
    material = Ref<Material>(borrowed);
    // GetDecalMaterial copies only when there is no copy yet, so the old one has to go first.
    ownMaterial_.reset();
    GetDecalMaterial();
    if (auto* r = GetComponent<MeshRenderer>(); r && ownMaterial_) r->SetSharedMaterial(ownMaterial_);
}

GameObject* DecalProjector::Bake() {
    if (!projected_) Reproject();
    // Returning before the old object is destroyed leaves an earlier bake in place when there is
    // nothing to project.
    if (!projected_) return nullptr;
    if (GameObject* old = baked_.Get()) DestroyImmediate(old);
    // A sibling with the projector's world pose, so it stays when the projector moves or goes.
    GameObject* go = GameObject::Create(GetGameObject()->GetName() + " (baked)", GetTransform()->GetParent());
    go->GetTransform()->SetPositionAndRotation(GetTransform()->GetPosition(), GetTransform()->GetRotation());
    // Copying the local scale is enough because both objects share a parent.
    go->GetTransform()->SetLocalScale(GetTransform()->GetLocalScale());
    // Mesh and material are cloned, so later projections and fades of this decal do not alter the
    // baked object. The material copy carries the fade reached at this moment.
    go->AddComponent<MeshFilter>()->SetSharedMesh(projected_->Clone());
    auto* r = go->AddComponent<MeshRenderer>();
    if (GetDecalMaterial()) r->SetSharedMaterial(std::make_shared<Material>(*ownMaterial_));
    baked_ = Ref<GameObject>(go);
    // The projector's renderer would otherwise draw the same surface a second time. Unbake lifts
    // this again.
    if (auto* own = GetComponent<MeshRenderer>()) own->SetForceHidden(true);
    return go;
}

int64_t DecalProjector::BakeInto(PaintableTexture& target) {
    if (!target.IsActivated() && !target.Activate()) return 0;
    Mesh* mesh = target.GetPaintedMesh();
    Texture2D* paint = target.GetTexture();
    if (!mesh || !paint || !target.GetMap().IsBuilt()) return 0;
    Material* mat = GetDecalMaterial();
    const Texture2D* image = mat ? dynamic_cast<const Texture2D*>(mat->GetTexture("_MainTex")) : nullptr;
    Color tint = mat && mat->HasProperty("_Color") ? mat->GetColor("_Color") : Color(1, 1, 1, 1);
    const Mat4 toProjector =
        GetTransform()->GetWorldToLocalMatrix() * target.GetTransform()->GetLocalToWorldMatrix();
    // Normals need the inverse transpose: under non-uniform scale the plain matrix would tilt them
    // off their faces and skew the angle test.
    const Mat3 normalToProjector = glm::transpose(glm::inverse(Mat3(toProjector)));
    const Vec3 half = glm::abs(size) * 0.5f;
    const float minFacing = std::cos(glm::radians(std::clamp(maxAngle, 0.f, 180.f)));
    const auto& pos = mesh->GetVertices();
    const auto& idx = mesh->GetIndices();
    const TexelSurfaceMap& map = target.GetMap();
    int w = map.Width();
    int64_t changed = 0;
    // The bounds start inverted, so the first changed texel sets all four.
    int minX = w, minY = map.Height(), maxX = -1, maxY = -1;
    std::vector<std::pair<int32_t, Color32>> before;
    map.ForEachTexel(pos, [&](int texel, Vec3 local) {
        Vec3 p = Vec3(toProjector * Vec4(local, 1.f));
        if (std::fabs(p.x) > half.x || std::fabs(p.y) > half.y || std::fabs(p.z) > half.z) return;
        int x = texel % w, y = texel / w;
        int tri = map.OwnerOf(x, y);
        if (tri < 0) return;
        size_t t = static_cast<size_t>(tri) * 3;
        Vec3 n = glm::cross(pos[idx[t + 1]] - pos[idx[t]], pos[idx[t + 2]] - pos[idx[t]]);
        n = normalToProjector * n;
        float len = glm::length(n);
        if (len < 1e-20f || -n.z / len < minFacing) return;
        Vec2 uv(p.x / (2.f * half.x) + 0.5f, p.y / (2.f * half.y) + 0.5f);
        Color c = image ? image->GetPixelBilinear(uv.x, uv.y) : Color(1, 1, 1, 1);
        float a = std::clamp(c.a * tint.a * fade_, 0.f, 1.f);
        if (a <= 0.f) return;
        Color32 old = target.GetPaintPixels()[static_cast<size_t>(texel)];
        Color o = ToColor(old);
        // Colour moves towards the tinted image by a: 0 towards 1 at a = 0.25 gives 0.25. Alpha
        // moves towards 1 instead, so 0.5 at a = 0.5 becomes 0.75 and the decal never makes the
        // texture more transparent.
        Color blended(o.r + (c.r * tint.r - o.r) * a, o.g + (c.g * tint.g - o.g) * a,
                      o.b + (c.b * tint.b - o.b) * a, o.a + (1.f - o.a) * a);
        if (target.WriteTexel(texel, ToColor32(blended))) {
            before.emplace_back(texel, old);
            ++changed;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x);
            maxY = std::max(maxY, y);
        }
    });
    if (changed > 0) {
        // Keep the oldest value of each texel so Unbake restores what was there before the first bake.
        if (bakedInto_.Get() != &target) bakedTexels_.clear();
        bakedInto_ = Ref<PaintableTexture>(&target);
        bakedTexels_.insert(bakedTexels_.end(), before.begin(), before.end());
        target.PublishChanges({minX, minY, maxX - minX + 1, maxY - minY + 1});
    }
    return changed;
}

// Can be called when nothing is baked. Restoring writes the recorded values back whatever is there
// now, so paint applied over those texels since the bake is replaced too.
void DecalProjector::Unbake() {
    if (GameObject* go = baked_.Get()) DestroyImmediate(go);
    baked_.Reset();
    if (auto* own = GetComponent<MeshRenderer>()) own->SetForceHidden(false);
    if (PaintableTexture* target = bakedInto_.Get(); target && target->GetTexture()) {
        int w = target->GetTexture()->GetWidth();
        int minX = w, minY = target->GetTexture()->GetHeight(), maxX = -1, maxY = -1;
        // Newest first, so a texel baked twice ends with its first value.
        for (auto it = bakedTexels_.rbegin(); it != bakedTexels_.rend(); ++it) {
            if (target->WriteTexel(it->first, it->second)) {
                int x = it->first % w, y = it->first / w;
                minX = std::min(minX, x);
                minY = std::min(minY, y);
                maxX = std::max(maxX, x);
                maxY = std::max(maxY, y);
            }
        }
        // maxX stays -1 when no write took effect, and then there is no rectangle to publish.
        if (maxX >= 0) target->PublishChanges({minX, minY, maxX - minX + 1, maxY - minY + 1});
    }
    bakedTexels_.clear();
    bakedInto_.Reset();
}

void DecalProjector::SetFade(float alpha) {
    fade_ = std::clamp(alpha, 0.f, 1.f);
    fading_ = false;
    ApplyFade();
}

void DecalProjector::StartFade(float seconds) {
    if (seconds < 0.f) seconds = fadeDuration;
    // Written as a negation so that NaN also ends here, hiding the decal at once like a zero
    // duration.
    if (!(seconds > 0.f)) {
        SetFade(0.f);
        return;
    }
    // Speed is scaled to the current fade so the full time is used: from 0.5 over 2 seconds it is
    // 0.25 per second.
    fadeSpeed_ = fade_ / seconds;
    fading_ = fade_ > 0.f;
}

void DecalProjector::CancelFade() {
    fading_ = false;
    fade_ = 1.f;
    ApplyFade();
}

void DecalProjector::ApplyFade() {
    if (!ownMaterial_ || !ownMaterial_->HasProperty("_Color")) return;
    Color c = ownMaterial_->GetColor("_Color");
    // Computed from the stored base, not from the current alpha, so calling this each frame does
    // not compound: base 0.8 at fade 0.5 gives 0.4 however often it runs. Without a material the
    // fade value is kept and applied once a copy is made.
    c.a = baseAlpha_ * fade_;
    ownMaterial_->SetColor("_Color", c);
}

void DecalProjector::Update() {
    if (!fading_) return;
    // Clamped because the last step usually overshoots: 0.1 left with a step of 0.125 ends at 0.
    fade_ = std::max(0.f, fade_ - fadeSpeed_ * Time::DeltaTime());
    if (fade_ <= 0.f) fading_ = false;
    ApplyFade();
}

DecalProjector* DecalProjector::ProjectAt(const GameObject* decalTemplate, GameObject* receiver, Vec3 point,
                                          Vec3 eulerAngles) {
    if (!IsAlive(decalTemplate) || !IsAlive(receiver)) return nullptr;
    GameObject* go =
        Instantiate(decalTemplate, point, Quaternion::Euler(eulerAngles), receiver->GetTransform());
    if (!go) return nullptr;
    auto* decal = go->GetComponent<DecalProjector>();
    if (!decal) {
        Log::Error("DecalProjector: template {} has no projector", decalTemplate->GetName());
        DestroyImmediate(go);
        return nullptr;
    }
    // The result is not checked: a decal that hits nothing is still returned, and can be moved and
    // reprojected onto this receiver.
    decal->Project(receiver);
    return decal;
}

}  // namespace engine

// Registers the settings and the parameterless operations by name. Runtime state such as the
// material copy, the fade and the bake record is not registered.
ENGINE_TYPE(engine::DecalProjector, "DecalProjector", engine::Component) {
    t.Field("material", &engine::DecalProjector::material);
    t.Field("size", &engine::DecalProjector::size);
    t.Field("maxAngle", &engine::DecalProjector::maxAngle);
    t.Field("pushOff", &engine::DecalProjector::pushOff);
    t.Field("fadeDuration", &engine::DecalProjector::fadeDuration);
    t.Field("projectOnStart", &engine::DecalProjector::projectOnStart);
    t.Field("receivers", &engine::DecalProjector::receivers);
    t.Method("Reproject", &engine::DecalProjector::Reproject);
    t.Method("Bake", &engine::DecalProjector::Bake);
    t.Method("Unbake", &engine::DecalProjector::Unbake);
    t.Method("CancelFade", &engine::DecalProjector::CancelFade);
}
