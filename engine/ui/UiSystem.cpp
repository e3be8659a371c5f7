#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void EnsureUiSystem(const Component& c) {
    GameObject* go = c.GetGameObject();
    World* w = go ? go->GetWorld() : World::Current();
    if (w) w->GetSystem<UiSystem>();
}

UiSystem* UiSystem::Find() {
    World* w = World::Current();
    return w ? w->FindSystem<UiSystem>() : nullptr;
}

void UiSystem::OnInput() {
    UpdateCanvases();
    if (EventSystem* es = EventSystem::Current(); es && es->IsActiveAndEnabled()) es->Process();
}

void UiSystem::OnLateUpdate() {
    UpdateCanvases();
}

void UiSystem::OnRender() {
    RenderDevice* device = GetRenderDevice();
    if (!device) return;
    UpdateCanvases();
    Draw(*device);
}

namespace {
// Every object under a canvas is laid out by a rectangle; objects built without one get one.
void EnsureRects(Transform* t) {
    GameObject* go = t->GetGameObject();
    if (!go->IsActiveSelf()) return;
    if (!RectTransform::Of(go)) go->AddComponent<RectTransform>();
    for (Transform* c : t->Children())
        EnsureRects(c);
}
}  // namespace

void UiSystem::UpdateCanvases() {
    const std::vector<Canvas*> canvases = Canvas::All();
    for (Canvas* c : canvases) {
        if (!IsAlive(c) || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        EnsureRects(c->GetTransform());
        c->UpdateRootPlacement();
        if (RectTransform* rt = RectTransform::Of(c)) {
            LayoutRebuilder::RebuildTree(rt);
            rt->ApplyTree();
        }
    }
}

namespace {
void Visit(Transform* t, bool isRoot, Canvas* sortCanvas, GraphicRaycaster* raycaster, Camera* cam, int rank,
           std::vector<UiDrawEntry>& out) {
    GameObject* go = t->GetGameObject();
    if (!go->IsActiveSelf()) return;
    if (!isRoot) {
        if (Canvas* c = go->GetComponent<Canvas>(); c && c->IsEnabled()) {
            if (c->GetOverrideSorting()) sortCanvas = c;
            if (auto* gr = go->GetComponent<GraphicRaycaster>()) raycaster = gr;
        }
    }
    const Mask* mask = go->GetComponent<Mask>();
    const bool hideOwn = mask && mask->IsEnabled() && !mask->showMaskGraphic;
    if (!hideOwn)
        for (Graphic* g : go->GetComponents<Graphic>())
            if (g->IsEnabled())
                out.push_back({g, sortCanvas, raycaster, cam, rank, sortCanvas->GetSortingOrder(), 0});
    for (Transform* c : t->Children())
        Visit(c, false, sortCanvas, raycaster, cam, rank, out);
}
}  // namespace

const std::vector<UiDrawEntry>& UiSystem::CollectGraphics() {
    entries_.clear();
    for (Canvas* c : Canvas::All()) {
        if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        Camera* cam = c->GetEventCamera();
        const int rank = cam ? 0 : 1;
        Visit(c->GetTransform(), true, c, c->GetComponent<GraphicRaycaster>(), cam, rank, entries_);
    }
    std::stable_sort(entries_.begin(), entries_.end(), [](const UiDrawEntry& a, const UiDrawEntry& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.sortingOrder < b.sortingOrder;
    });
    for (size_t i = 0; i < entries_.size(); ++i)
        entries_[i].depth = static_cast<int>(i);
    return entries_;
}

void UiSystem::Draw(RenderDevice& device) {
    lastDrawCalls_ = 0;
    lastVertices_ = 0;
    const std::vector<UiDrawEntry> list = CollectGraphics();
    if (list.empty()) return;
    const int w = device.GetBackBufferWidth(), h = device.GetBackBufferHeight();
    OverlayPainter painter(device, w, h);

    std::vector<OverlayVertex> verts;
    std::vector<uint32_t> idx;
    Texture* batchTex = nullptr;
    const Material* batchMat = nullptr;
    PixelRect batchClip{};
    bool batchClipped = false;
    auto flush = [&] {
        if (!idx.empty()) {
            painter.DrawTriangles(verts, idx, batchTex, batchClipped ? &batchClip : nullptr, batchMat);
            ++lastDrawCalls_;
            lastVertices_ += static_cast<int>(verts.size());
        }
        verts.clear();
        idx.clear();
    };
    VertexHelper vh;
    for (const UiDrawEntry& e : list) {
        Graphic* g = e.graphic;
        if (!IsAlive(g) || !g->IsActiveAndEnabled()) continue;
        if (g->GetDrawColor().a <= 0.f) continue;
        g->BuildMesh(vh);
        if (vh.indices.empty()) continue;
        Rect clipRect;
        const bool clipped = ClipRectFor(*g, e.camera, clipRect);
        PixelRect clip{};
        if (clipped) {
            const int x0 = static_cast<int>(std::floor(clipRect.XMin())),
                      y0 = static_cast<int>(std::floor(clipRect.YMin()));
            const int x1 = static_cast<int>(std::ceil(clipRect.XMax())),
                      y1 = static_cast<int>(std::ceil(clipRect.YMax()));
            clip = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
            if (clip.IsEmpty()) continue;
        }
        Texture* tex = g->GetMainTexture();
        const Material* mat = g->GetSharedMaterial();
        if (!verts.empty() && (tex != batchTex || mat != batchMat || clipped != batchClipped ||
                               (clipped && !(clip == batchClip))))
            flush();
        batchTex = tex;
        batchMat = mat;
        batchClipped = clipped;
        batchClip = clip;
        const Mat4& m = g->GetTransform()->GetLocalToWorldMatrix();
        const uint32_t base = static_cast<uint32_t>(verts.size());
        bool behind = false;
        for (const UiVertex& v : vh.verts) {
            const Vec3 world = Vec3(m * Vec4(v.position, 1.f));
            Vec2 screen(world);
            if (e.camera) {
                const Vec3 s = e.camera->WorldToScreenPoint(world);
                if (s.z <= 0.f) behind = true;
                screen = Vec2(s);
            }
            verts.push_back({screen, v.uv, v.color});
        }
        if (behind) {
            verts.resize(base);  // not in front of the camera
            continue;
        }
        for (uint32_t i : vh.indices)
            idx.push_back(base + i);
    }
    flush();
}

}  // namespace engine::ui
