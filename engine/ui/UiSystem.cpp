/*
 * Drives the UI through the frame: lays canvases out before input and again in the late update,
 * then draws them at render time. Drawing flattens each root canvas into a list of entries,
 * passing clip, opacity and sorting state down the tree, and sorts that list into paint order.
 * Neighbouring entries that share texture, material and clip are then merged into one draw call.
 */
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
#include "engine/ui/UiIndex.h"

namespace engine::ui {

// The returned system is ignored; the call is made only so that the world has one. A component
// without an object uses the current world instead.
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
    // Rectangles have to be up to date before events are processed, or pointer positions would be
    // tested against an old layout.
    UpdateCanvases();
    if (EventSystem* es = EventSystem::Current(); es && es->IsActiveAndEnabled()) es->Process();
}

void UiSystem::OnLateUpdate() {
    // Repeats the layout to pick up what input handlers and updates changed since the first pass.
    UpdateCanvases();
}

void UiSystem::OnRender() {
    RenderDevice* device = GetRenderDevice();
    if (!device) return;
    Draw(*device);  // laid out in the late update just before
}

namespace {
// Every object under a canvas is laid out by a rectangle; objects built without one get one.
void EnsureRects(Transform* t) {
    GameObject* go = t->GetGameObject();
    // Skips the whole subtree of an inactive object; since this runs on each canvas update, its
    // objects get their rectangles once it is active.
    if (!go->IsActiveSelf()) return;
    if (!RectTransform::Of(go)) go->AddComponent<RectTransform>();
    for (Transform* c : t->Children())
        EnsureRects(c);
}
}  // namespace

void UiSystem::UpdateCanvases() {
    // Loops over a copy and tests each canvas for being alive, so one destroyed during the pass is
    // skipped.
    const std::vector<Canvas*> canvases = Canvas::All();
    for (Canvas* c : canvases) {
        if (!IsAlive(c) || !c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        EnsureRects(c->GetTransform());
        // The root has to be placed first, as the layout below works within its rectangle;
        // ApplyTree follows once the layout is rebuilt.
        c->UpdateRootPlacement();
        if (RectTransform* rt = RectTransform::Of(c)) {
            LayoutRebuilder::RebuildTree(rt);
            rt->ApplyTree();
        }
    }
}

namespace {
// State inherited down the tree. Visit takes it by value, so what an object changes reaches its
// own subtree but not its siblings.
struct VisitState {
    Canvas* sortCanvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    Camera* cam = nullptr;
    int rank = 0;
    float scale = 1.f;
    float alpha = 1.f;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

// Narrows the clip to the object's screen rectangle, less the padding in the order left, bottom,
// right, top. Padding is in canvas units: 10 at scale 2 moves an edge by 20 pixels. Without a
// rectangle the clip stays as it was.
void ClipBy(VisitState& st, const GameObject* go, const Vec4& pad) {
    const RectTransform* rt = RectTransform::Of(go);
    if (!rt) return;
    Rect r = RectTransformUtility::ScreenRect(rt, st.cam);
    r = Rect::MinMaxRect(r.XMin() + pad.x * st.scale, r.YMin() + pad.y * st.scale,
                         r.XMax() - pad.z * st.scale, r.YMax() - pad.w * st.scale);
    if (st.clipped) {
        r = Rect::MinMaxRect(std::max(st.clip.XMin(), r.XMin()), std::max(st.clip.YMin(), r.YMin()),
                             std::min(st.clip.XMax(), r.XMax()), std::min(st.clip.YMax(), r.YMax()));
        // Regions that do not overlap give a negative size; zero keeps later intersections from
        // working on an inverted rectangle.
        if (r.width < 0 || r.height < 0) r = Rect(r.x, r.y, 0, 0);
    }
    st.clip = r;
    st.clipped = true;
}

// Walks depth first and adds an object's graphics before those of its children, so children paint
// over their parents and later siblings over earlier ones.
void Visit(Transform* t, bool isRoot, VisitState st, std::vector<UiDrawEntry>& out) {
    GameObject* go = t->GetGameObject();
    if (!go->IsActiveSelf()) return;
    if (!isRoot) {
        if (Canvas* c = ComponentIndex<Canvas>::First(go)) {
            // A nested canvas without override sorting stays in its parent's order, but its
            // raycaster still takes over for the subtree.
            if (c->GetOverrideSorting()) st.sortCanvas = c;
            if (auto* gr = go->GetComponent<GraphicRaycaster>()) st.raycaster = gr;
        }
    }
    ComponentIndex<CanvasGroup>::ForEach(go, [&](const CanvasGroup* g) {
        // Opacity multiplies down the tree, so 0.5 inside 0.5 gives 0.25; a group that ignores its
        // parents starts again from its own 0.5.
        if (g->GetIgnoreParentGroups()) {
            st.alpha = g->GetAlpha();
            st.blocks = g->GetBlocksRaycasts();
        } else {
            st.alpha *= g->GetAlpha();
            st.blocks = st.blocks && g->GetBlocksRaycasts();
        }
    });
    // Applied before the object's graphics are added, so a RectMask2D clips those too. Mask is
    // applied after them and affects only the children, using the object's rectangle rather than
    // the shape of its graphic.
    if (const auto* m = ComponentIndex<RectMask2D>::First(go)) ClipBy(st, go, m->padding);
    const Mask* mask = ComponentIndex<Mask>::First(go);
    const bool masks = mask != nullptr;
    // A mask graphic that is not to be shown is left out of the list, yet it still clips the
    // children.
    if (!(masks && !mask->showMaskGraphic))
        ComponentIndex<Graphic>::ForEach(go, [&](Graphic* g) {
            out.push_back({g, st.sortCanvas, st.raycaster, st.cam, st.rank, st.sortCanvas->GetSortingOrder(),
                           0, st.alpha, st.blocks, st.clipped, st.clip});
        });
    if (masks) ClipBy(st, go, Vec4(0.f));
    for (Transform* c : t->Children())
        Visit(c, false, st, out);
}
}  // namespace

const std::vector<UiDrawEntry>& UiSystem::CollectGraphics() {
    entries_.clear();
    for (Canvas* c : Canvas::All()) {
        if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        Camera* cam = c->GetEventCamera();
        VisitState st;
        st.sortCanvas = c;
        st.raycaster = c->GetComponent<GraphicRaycaster>();
        st.cam = cam;
        // Canvases with a camera sort before those without one, which are therefore painted on
        // top.
        st.rank = cam ? 0 : 1;
        st.scale = c->GetScaleFactor();
        Visit(c->GetTransform(), true, st, entries_);
    }
    // Has to be stable: entries with equal rank and order must keep their tree order, or children
    // could end up behind their parents.
    std::stable_sort(entries_.begin(), entries_.end(), [](const UiDrawEntry& a, const UiDrawEntry& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.sortingOrder < b.sortingOrder;
    });
    // Numbered after sorting, so a higher depth means painted later.
    for (size_t i = 0; i < entries_.size(); ++i)
        entries_[i].depth = static_cast<int>(i);
    return entries_;
}

void UiSystem::Draw(RenderDevice& device) {
    lastDrawCalls_ = 0;
    lastVertices_ = 0;
    // A copy, because another call to CollectGraphics would refill entries_ during the loop.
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
    for (const UiDrawEntry& e : list) {
        Graphic* g = e.graphic;
        if (!IsAlive(g) || !g->IsActiveAndEnabled()) continue;
        if (e.alpha <= 0.f || g->GetVertexColor().a <= 0.f) continue;
        const VertexHelper& vh = g->GetMesh();
        if (vh.indices.empty()) continue;
        const Rect clipRect = e.clip;
        const bool clipped = e.clipped;
        PixelRect clip{};
        if (clipped) {
            // Rounds outwards so that partly covered edge pixels stay visible: 10.4 to 20.2
            // becomes 10 to 21, a width of 11.
            const int x0 = static_cast<int>(std::floor(clipRect.XMin())),
                      y0 = static_cast<int>(std::floor(clipRect.YMin()));
            const int x1 = static_cast<int>(std::ceil(clipRect.XMax())),
                      y1 = static_cast<int>(std::ceil(clipRect.YMax()));
            clip = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
            if (clip.IsEmpty()) continue;
        }
        Texture* tex = g->GetMainTexture();
        const Material* mat = g->GetSharedMaterial();
        // Only neighbours are merged, because paint order must hold: textures A, B, A take three
        // draw calls. Clip rectangles are compared only when clipping is on.
        if (!verts.empty() && (tex != batchTex || mat != batchMat || clipped != batchClipped ||
                               (clipped && !(clip == batchClip))))
            flush();
        batchTex = tex;
        batchMat = mat;
        batchClipped = clipped;
        batchClip = clip;
        const Mat4& m = g->GetTransform()->GetLocalToWorldMatrix();
        // Mesh indices start at 0 for each graphic, so they are shifted by the vertices already in
        // the batch: after one quad, index 2 becomes 6.
        const uint32_t base = static_cast<uint32_t>(verts.size());
        bool behind = false;
        for (const UiVertex& v : vh.verts) {
            const Vec3 world = Vec3(m * Vec4(v.position, 1.f));
            Vec2 screen(world);
            // Without a camera, world x and y are used directly as screen pixels.
            if (e.camera) {
                const Vec3 s = e.camera->WorldToScreenPoint(world);
                if (s.z <= 0.f) behind = true;
                screen = Vec2(s);
            }
            Color c = v.color;
            c.a *= e.alpha;
            verts.push_back({screen, v.uv, c});
        }
        if (behind) {
            // One vertex at or behind the camera drops the whole graphic. Its indices have not
            // been added yet, so cutting the vertices back to base leaves the batch consistent.
            verts.resize(base);  // not in front of the camera
            continue;
        }
        for (uint32_t i : vh.indices)
            idx.push_back(base + i);
    }
    // The last batch is still waiting when the loop ends.
    flush();
}

}  // namespace engine::ui
