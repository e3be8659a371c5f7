/*
 * Turns the world's cameras, lights and renderers into device calls. OnRender visits the enabled
 * cameras in depth order; for each one RenderCamera opens a pass, clears, sends the frame's
 * matrices and lights, culls renderers against the view, then sorts and submits the draws. The
 * overlay comes after the last camera. The sorting-layer list is a function static, so every
 * render system shares it.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraGlow.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {

std::vector<std::string>& SortingLayers() {
    static std::vector<std::string> layers = {"Default"};
    return layers;
}

// One entry per draw. The sort keys are worked out once, when the item is pushed, so the
// comparator does no lookups.
struct Item {
    DrawCall call;
    int queue;
    int layer;
    int order;
    float distance;
    size_t sequence;
};

// The six planes (inside: n.p + d >= 0) of a GL clip-space frustum.
struct Frustum {
    Vec4 planes[6];
    explicit Frustum(const Mat4& clip) {
        // glm matrices are indexed column first, so reading element i of each column collects row
        // i.
        auto row = [&](int i) { return Vec4(clip[0][i], clip[1][i], clip[2][i], clip[3][i]); };
        const Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
        // A point is inside when -w <= x <= w, and likewise for y and z, so row sums and
        // differences give the planes directly. They are not normalised; Overlaps only needs the
        // sign.
        planes[0] = r3 + r0;
        planes[1] = r3 - r0;
        planes[2] = r3 + r1;
        planes[3] = r3 - r1;
        planes[4] = r3 + r2;
        planes[5] = r3 - r2;
    }
    bool Overlaps(const Bounds& b) const {
        for (const Vec4& p : planes) {
            const Vec3 n(p);
            // Picks the box corner farthest along the plane normal; if even that is outside, the
            // whole box is. With n = (1,0,0), p.w = 5, centre x = -7 and extent 1, the corner is
            // at -6 and -6 + 5 = -1, so the box is culled.
            const Vec3 far =
                b.center + Vec3(n.x >= 0 ? b.extents.x : -b.extents.x, n.y >= 0 ? b.extents.y : -b.extents.y,
                                n.z >= 0 ? b.extents.z : -b.extents.z);
            if (glm::dot(n, far) + p.w < 0.f) return false;
        }
        // Passing all six planes does not prove the box is visible: a large one near a frustum
        // edge can pass, which only costs a draw.
        return true;
    }
};

}  // namespace

void RenderSystem::SetSortingLayers(std::vector<std::string> names) {
    // SortingLayerIndex falls back to "Default", so the list must contain it. When absent it goes
    // in front: {"Water", "UI"} becomes {"Default", "Water", "UI"}, with indices 0, 1 and 2.
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    SortingLayers() = std::move(names);
}

int RenderSystem::SortingLayerIndex(const std::string& name) {
    const auto& l = SortingLayers();
    auto it = std::find(l.begin(), l.end(), name);
    if (it == l.end()) it = std::find(l.begin(), l.end(), "Default");
    return static_cast<int>(it - l.begin());
}

void EnsureRenderSystem(const Component& c) {
    GameObject* go = c.GetGameObject();
    World* w = go ? go->GetWorld() : World::Current();
    // Called for its effect of making the system on demand; the result is not needed.
    if (w) w->GetSystem<RenderSystem>();
}

void RenderSystem::OnRender() {
    RenderDevice* device = GetRenderDevice();
    if (!device) return;
    const int before = device->GetStats().drawCalls;
    std::vector<Camera*> cams;
    for (Camera* c : Camera::All())
        if (c->IsActiveAndEnabled()) cams.push_back(c);
    // Higher depths draw later and so over lower ones. The stable sort keeps cameras of equal
    // depth in list order from frame to frame.
    std::stable_sort(cams.begin(), cams.end(),
                     [](Camera* a, Camera* b) { return a->GetDepth() < b->GetDepth(); });
    for (Camera* c : cams)
        RenderCamera(*c, *device);
    // Device counters keep running, so the frame's count is a difference, taken before the overlay
    // adds its own draws.
    lastDrawCalls_ = device->GetStats().drawCalls - before;
    Overlay::DrawAll(*device);  // screen-space drawing goes over every camera's picture
}

void RenderSystem::RenderCamera(Camera& cam, RenderDevice& device) {
    RenderTexture* target = cam.GetTargetTexture().get();
    const Rect pr = cam.GetPixelRect();
    const PixelRect vp{static_cast<int>(std::lround(pr.x)), static_cast<int>(std::lround(pr.y)),
                       static_cast<int>(std::lround(pr.width)), static_cast<int>(std::lround(pr.height))};
    // Returning before BeginPass leaves no pass to close.
    if (vp.IsEmpty()) return;
    device.BeginPass(target, vp);
    switch (cam.GetClearFlags()) {
        // Skybox clears to the background colour just like SolidColor.
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            device.Clear(true, true, cam.GetBackgroundColor());
            break;
        case CameraClearFlags::Depth:
            device.Clear(false, true, cam.GetBackgroundColor());
            break;
        case CameraClearFlags::Nothing:
            break;
    }

    FrameParams frame;
    frame.view = cam.GetWorldToCameraMatrix();
    frame.projection = cam.GetProjectionMatrix();
    const Vec3 camPos = cam.GetTransform() ? cam.GetTransform()->GetPosition() : Vec3(0);
    const Vec3 camFwd = cam.GetTransform() ? cam.GetTransform()->Forward() : Vec3(0, 0, 1);
    frame.cameraPosition = camPos;
    frame.ambient = ambient_;
    for (Light* l : Light::All()) {
        if (!l->IsActiveAndEnabled() || l->GetIntensity() <= 0.f) continue;
        frame.lights.push_back(l->ToLightData());
        // Takes the first four usable lights in list order, not the nearest or brightest.
        if (frame.lights.size() == 4) break;
    }
    device.SetFrame(frame);

    // Projection times view maps world to clip space, so the planes are in world space and can be
    // tested against GetBounds directly.
    const Frustum frustum(frame.projection * frame.view);
    std::vector<Item> items;
    size_t seq = 0;
    // A null material is still queued, at the Geometry queue, since the device draws it magenta.
    // Distance is measured along the camera's forward axis, not in a straight line: a centre 10
    // ahead and 5 to the side gets 10.
    auto push = [&](const Mesh* mesh, int sub, const Material* mat, const Mat4& model, const Renderer& r,
                    const Vec3& centre) {
        if (!mesh || mesh->GetVertexCount() == 0) return;
        const int queue = mat ? mat->GetRenderQueue() : RenderQueue::Geometry;
        items.push_back({{mesh, sub, mat, model},
                         queue,
                         SortingLayerIndex(r.GetSortingLayerName()),
                         r.GetSortingOrder(),
                         glm::dot(centre - camPos, camFwd),
                         seq++});
    };

    for (Renderer* r : Renderer::All()) {
        if (!r->IsActiveAndEnabled() || r->IsForceHidden()) continue;
        if (r->GetShadowCastingMode() == ShadowCastingMode::ShadowsOnly) continue;
        GameObject* go = r->GetGameObject();
        // Each layer is one bit of the mask, so layer 3 tests bit value 8. The & 31 keeps the
        // shift within 32 bits.
        if (!go || !(cam.GetCullingMask() & (1u << (go->GetLayer() & 31)))) continue;
        const Transform* t = r->GetTransform();
        const Mat4 model = t ? t->GetLocalToWorldMatrix() : Mat4(1.f);
        const Bounds bounds = r->GetBounds();
        const auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(r);
        // Skinned meshes may have moved beyond their last bounds; the flag asks to draw them anyway.
        if (!frustum.Overlaps(bounds) && !(skinned && skinned->GetUpdateWhenOffscreen())) continue;
        const Vec3 centre = bounds.center;
        const Mesh* mesh = nullptr;
        if (auto* sp = dynamic_cast<SpriteRenderer*>(r)) {
            push(sp->GetDrawMesh(), 0, sp->GetDrawMaterial(), model, *r, centre);
            continue;
        }
        if (auto* lr = dynamic_cast<LineRenderer*>(r)) {
            // The mesh is built for this camera's position, so it is made again for each camera.
            // Items keep only the pointer, so the mesh must live until the draw loop below.
            // World-space points need no object matrix, hence the identity.
            const Mesh* m = lr->BuildMesh(camPos);
            push(m, 0, lr->GetSharedMaterial(), lr->GetUseWorldSpace() ? Mat4(1.f) : model, *r, centre);
            continue;
        }
        if (auto* sk = dynamic_cast<SkinnedMeshRenderer*>(r)) {
            mesh = sk->GetDrawMesh();
        } else if (auto* mf = r->GetComponent<MeshFilter>()) {
            mesh = mf->GetSharedMesh();
        }
        if (!mesh) continue;
        const int subs = std::max(mesh->GetSubMeshCount(), 1);
        // The material count decides the number of draws. Two sub-meshes with three materials draw
        // sub-meshes 0, 1 and 1; with one material only sub-mesh 0 is drawn. No materials still
        // gives one draw, with a null material.
        const int count = std::max(r->GetMaterialCount(), 1);
        for (int i = 0; i < count; ++i)
            push(mesh, std::min(i, subs - 1), r->GetSharedMaterial(i), model, *r, centre);
    }

    // Opaque first (by queue, nearest first), then transparent (by queue, layer, order, farthest first).
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        // Queues from 2500 up count as transparent. They need far-to-near order to blend
        // correctly, while near-to-far lets the depth test reject hidden opaque pixels. Sorting
        // layer and order have no effect on opaque items.
        const bool ta = a.queue >= 2500, tb = b.queue >= 2500;
        if (ta != tb) return !ta;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (!ta) return a.distance < b.distance;
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.sequence < b.sequence;
    });
    for (const Item& it : items)
        device.Draw(it.call);
    if (const GlowSettings* glow = CameraGlow::Find(cam.GetInstanceID())) device.ApplyGlow(target, vp, *glow);
    device.EndPass();
}

}  // namespace engine
