/*
 * Clones the mesh the object shows and edits the clone's vertices on the CPU, by strokes in
 * viewport space or by blending towards a target shape. Init must come first: it fills the
 * vertices array that strokes and blends change, and Upload copies the changed span into the
 * clone. Deform and the BlendCR coroutine exclude one another through blendingToTarget, which
 * every way of stopping a blend has to clear. The radial functions stand apart: they read the
 * projected outline of the current or target shape into arrays that can be shrunk and compared,
 * and leave the mesh alone.
 */
#include "steps/sculpting/core/DeformableMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Time.h"
#include "steps/sculpting/core/VPSpace.h"
#include "steps/sculpting/core/ViewportProjector.h"

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

// With autoInit off, some other code has to call Init; until then there is no working copy and
// Deform returns 0.
void DeformableMesh::Start() {
    DEBUGShowTarget = false;
    wasShowingTarget = false;
    if (autoInit) Init();
}

// A coroutine stopped part-way never reaches its own reset of the flag, so it is cleared here;
// otherwise Deform would refuse strokes until the next Init or BlendToTarget.
void DeformableMesh::OnDisable() {
    blendingToTarget = false;
    StopAllCoroutines();
}

// The working copy stays on the renderer: whoever destroys this component keeps the shape on screen.
void DeformableMesh::OnDestroy() {}

// The skinned renderer is preferred over the mesh filter, the same order Init uses, so reading and
// replacing act on the same component. Without an owner the bare pointer is passed on.
void DeformableMesh::SetShownMesh(const std::shared_ptr<engine::Mesh>& owner, engine::Mesh* borrowed) {
    if (auto* smr = GetComponent<engine::SkinnedMeshRenderer>()) {
        if (owner)
            smr->SetSharedMesh(owner);
        else
            smr->SetSharedMesh(borrowed);
    } else if (auto* mf = GetComponent<engine::MeshFilter>()) {
        if (owner)
            mf->SetSharedMesh(owner);
        else
            mf->SetSharedMesh(borrowed);
    }
}

void DeformableMesh::Init() {
    blendingToTarget = false;
    StopAllCoroutines();
    // Must run before the shown mesh is read: on a second Init the renderer still shows the
    // working copy, and the clone would start from the deformed shape.
    RestoreOriginalMesh();
    auto* smr = GetComponent<engine::SkinnedMeshRenderer>();
    auto* mf = smr ? nullptr : GetComponent<engine::MeshFilter>();
    engine::Mesh* shown = smr ? smr->GetSharedMesh() : (mf ? mf->GetSharedMesh() : nullptr);
    // The restore has already emptied the vertices and dropped the copy, so the component counts
    // as uninitialised and strokes return 0.
    if (!shown) {
        engine::Log::Error("DeformableMesh: " + GetGameObject()->GetName() + " has no mesh to deform");
        return;
    }
    original = shown;
    // Just the mesh filter yields a shared pointer here. For a skinned renderer the owner stays
    // null and the restore hands back the bare pointer.
    originalOwner = mf ? mf->GetSharedMeshPtr() : nullptr;
    mesh = shown->Clone();
    mesh->MarkDynamic();
    SetShownMesh(mesh, nullptr);
    vertices = mesh->GetVertices();
    // A ratio of 1 lets a vertex follow the brush fully and 0 keeps the stroke from carrying it
    // along. Each Init resets the ratios, so custom values have to be written afterwards. A target
    // captured earlier survives if its vertex count still matches, which Deform needs because it
    // indexes both arrays alike.
    vertexMovementRatio.assign(vertices.size(), 1.f);
    // A stroke before any capture pulls towards the shape it started from.
    if (targetVertices.size() != vertices.size()) targetVertices = vertices;
}

void DeformableMesh::RestoreOriginalMesh() {
    vertices.clear();
    // The original goes back before the copy is dropped, so the renderer never shows a freed mesh.
    if (original.Get()) SetShownMesh(originalOwner, original.Get());
    original = nullptr;
    originalOwner.reset();
    mesh.reset();
}

void DeformableMesh::CaptureTarget() {
    if (mesh) targetVertices = mesh->GetVertices();
}

// Makes the present shape the one that RestoreOriginalMesh puts back and that a later Init clones.
// The shared pointer has to be kept, since the clone has no other holder here.
void DeformableMesh::CaptureOriginal() {
    if (!mesh) return;
    originalOwner = mesh->Clone();
    original = originalOwner.get();
}

engine::Mesh* DeformableMesh::GetOriginalMesh() const {
    return original.Get();
}

// A bad index, which before Init means any index, gives the object's own position.
Vec3 DeformableMesh::GetVertexWorldPosition(int index) const {
    if (index < 0 || index >= static_cast<int>(vertices.size())) return GetTransform()->GetPosition();
    return GetTransform()->TransformPoint(vertices[static_cast<size_t>(index)]);
}

// The fallback to the main camera is stored, so it stays in use for as long as it is active, even
// if the earlier camera is enabled again.
engine::Camera* DeformableMesh::RefreshCamera() {
    engine::Camera* c = cam.Get();
    if (!c || !c->IsActiveAndEnabled()) cam = engine::Camera::Main();
    return cam.Get();
}

// Chains object to world to viewport. The world part is also given out through vp, so a caller can
// project world points through the same camera as the vertices.
Mat4 DeformableMesh::ObjectToViewport(Mat4* vp) {
    const Mat4 worldToVp = VPSpace::ComputeWorldToVPMatrix(RefreshCamera());
    if (vp) *vp = worldToVp;
    return worldToVp * GetTransform()->GetLocalToWorldMatrix();
}

// Both ends are inclusive: first 3 and last 5 copy three vertices. A last below first means that
// nothing was touched.
void DeformableMesh::Upload(int first, int last) {
    if (!mesh || last < first) return;
    auto span = mesh->EditVertices(first, last - first + 1);
    std::copy(vertices.begin() + first, vertices.begin() + last + 1, span.begin());
}

// A and B are world points, r the brush radius in viewport units, k the strength, and g turns the
// stroke's length on screen into pull towards the target. Each vertex within r of A is shifted
// along with the pointer, then drawn towards its target position.
float DeformableMesh::Deform(const engine::AnimationCurve& brushCurve,
                             const engine::AnimationCurve& rebuildCurve, const Vec3& A, const Vec3& B,
                             float r, float k, float g) {
    if (!mesh || vertices.empty()) return 0.f;
    // A glide onto the target wins over strokes: cutting it short would leave it running for good.
    if (blendingToTarget) return 0.f;
    StopAllCoroutines();
    Mat4 vp;
    const Mat4 M = ObjectToViewport(&vp);
    const Mat4 Minv = glm::inverse(M);
    const Vec2 a = VPSpace::FastToViewport(vp, A), b = VPSpace::FastToViewport(vp, B);
    const Vec2 delta = b - a;
    // The stroke direction is taken into object space because it is compared below with the
    // direction from vertex to target, which is in object space too.
    const Vec3 s = engine::Vector3::Normalize(GetTransform()->InverseTransformVector(B - A));
    const Vec2 ratio = VPSpace::GetRatioVec();
    const float R = glm::length(delta) * g;
    const float r2 = r * r;
    const ViewportProjector proj(M);
    float total = 0.f;
    // These starting values form an empty range, so the first vertex touched sets both ends.
    int first = static_cast<int>(vertices.size()), last = -1;
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vec3 v = vertices[i];
        Vec2 q;
        if (fastPath) {
            // A w of zero or less puts the vertex level with or behind the camera, where the
            // perspective divide would fail or mirror it into view. The slow path applies the same
            // test.
            if (!(proj.W(v) > 0.f)) continue;
            q = proj.Project(v);
        } else {
            const Vec4 c = M * Vec4(v, 1.f);
            if (!(c.w > 0.f)) continue;
            q = Vec2(c.x / c.w, c.y / c.w);
        }
        // The ratio scales the axes for the distance test alone; the shift further down uses the
        // plain viewport delta.
        const float dx = ratio.x * (q.x - a.x), dy = ratio.y * (q.y - a.y);
        const float dsq = dx * dx + dy * dy;
        // Written so that a NaN distance is skipped too.
        if (!(dsq <= r2)) continue;
        // Closeness runs from 1 at the stroke start to 0 at the brush rim.
        const float c = r2 > 0.f ? 1.f - std::min(dsq / r2, 1.f) : 1.f;
        const float m = brushCurve.Evaluate(c) * k * vertexMovementRatio[i];
        const float P = std::clamp(R * rebuildCurve.Evaluate(c), 0.f, 1.f);
        const Vec4 clip = M * Vec4(v, 1.f);
        const float w = clip.w;
        const Vec3 t = targetVertices[i];
        const Vec2 tv = VPSpace::FastToViewport(M, t);
        const Vec3 u = engine::Vector3::Normalize(t - v);
        // The divide by w gives the screen position, and multiplying by w again undoes it. With
        // clip x 1, w 2, delta x 0.1 and m 0.5, the vertex goes from 0.5 to 0.55 and enters the
        // inverse as 1.1.
        const Vec2 moved(clip.x / w + delta.x * m, clip.y / w + delta.y * m);
        // Back through the inverse at the vertex's own depth: it moves with the finger on screen.
        const Vec3 p = Vec3(Minv * Vec4(moved.x * w, moved.y * w, clip.z, w));
        // The pull fades with the remaining distance on screen: full at the target, zero from 1 /
        // rebuildVPDistanceToRebuild onwards. With a factor of 1, a distance of 0.25 gives 0.75.
        const float F = 1.f - std::min(glm::length(moved - tv) * rebuildVPDistanceToRebuild, 1.f);
        // A stroke heading for the target strengthens the pull and one leading away weakens it.
        // With background 0.02, P 0.5 and F 0.75, a dot of 0.8 gives 0.42 * 0.75 = 0.315, while
        // -0.8 falls below zero and is clamped to no pull.
        const float pull = std::clamp((backgroundRebuild + P * glm::dot(s, u)) * F, 0.f, 1.f);
        vertices[i] = p + (t - p) * pull;
        total += m;
        first = std::min(first, static_cast<int>(i));
        last = static_cast<int>(i);
    }
    if (total > 0.f) {
        Upload(first, last);
        if (OnDeformed.HasSubscribers()) OnDeformed.Invoke(total);
    }
    // The mean is of the movement factors m, not of distances, and counts untouched vertices too:
    // two touched out of four with 0.5 and 0.3 return 0.2, while subscribers were given 0.8.
    return total / static_cast<float>(vertices.size());
}

// Sorts the projected vertices into equal angular sectors round centre and keeps the farthest
// distance in each. An entry of -1 means that no vertex fell into that direction, and the other
// radial functions rely on this mark.
void DeformableMesh::ComputeRadialsSLOW(std::vector<float>& radials, bool target, Vec2 centre,
                                        float minDistance) {
    if (radials.empty()) return;
    std::fill(radials.begin(), radials.end(), -1.f);
    const std::vector<Vec3>& vs = target ? targetVertices : vertices;
    const Mat4 M = ObjectToViewport(nullptr);
    const int n = static_cast<int>(radials.size());
    const float twoPi = 2.f * engine::Mathf::PI;
    for (const Vec3& v : vs) {
        const Vec2 d = VPSpace::FastToViewport(M, v) - centre;
        const float L = glm::length(d);
        // Close to the centre the angle says little, so those vertices are left out; a NaN
        // distance fails the test as well.
        if (!(L >= minDistance)) continue;
        const float alpha = std::atan2(-d.y, d.x);
        // Adding 2n keeps the value positive for angles down to -pi, so the remainder lands in
        // range. With n 8, a point straight along +y has alpha -pi/2, which gives -2 + 16 = 14 and
        // then sector 6.
        int j =
            engine::Mathf::RoundToInt(alpha * static_cast<float>(n) / twoPi + 2.f * static_cast<float>(n));
        j %= n;
        if (j < 0) j += n;
        radials[static_cast<size_t>(j)] = std::max(radials[static_cast<size_t>(j)], L);
    }
}

// Merges neighbouring pairs: {2, 4, -1, 6} becomes {3, 6}. A missing side takes the other's value,
// and two missing sides stay -1. Results grows when needed but never shrinks, so entries past
// count are not part of the answer.
void DeformableMesh::HalfRadial(const std::vector<float>& radials, std::vector<float>& results, int count) {
    if (radials.empty() || count <= 0) return;
    if (static_cast<int>(results.size()) < count) results.resize(static_cast<size_t>(count), -1.f);
    const size_t len = radials.size();
    for (int j = 0; j < count; ++j) {
        const float a = radials[(2 * static_cast<size_t>(j)) % len];
        const float b = radials[(2 * static_cast<size_t>(j) + 1) % len];
        float out;
        if (a != -1.f && b != -1.f)
            out = (a + b) * 0.5f;
        else if (a == -1.f)
            out = b;
        else
            out = a;
        results[static_cast<size_t>(j)] = out;
    }
}

// Shortens the profile in place: 64 entries with a target of 20 go to 32, then 16, and 16 is
// returned. Entries of radials beyond the returned length are leftovers.
int DeformableMesh::ReduceRadials(std::vector<float>& radials, std::vector<float>& results, int targetCount) {
    if (radials.empty()) return 0;
    int len = static_cast<int>(radials.size());
    while (len > targetCount && len > 1) {
        const int n = len / 2;
        // The head is copied at its valid length because HalfRadial wraps its indices at the size
        // of the vector it is given.
        std::vector<float> head(radials.begin(), radials.begin() + len);
        HalfRadial(head, results, n);
        std::copy(results.begin(), results.begin() + n, radials.begin());
        len = n;
    }
    return len;
}

// Directions missing from either profile add nothing. The result is a sum, so values are
// comparable just for equal counts.
float DeformableMesh::GetRadialDifference(const std::vector<float>& a, const std::vector<float>& b,
                                          int count) {
    float sum = 0.f;
    const int n = std::min({count, static_cast<int>(a.size()), static_cast<int>(b.size())});
    for (int j = 0; j < n; ++j) {
        const float x = a[static_cast<size_t>(j)], y = b[static_cast<size_t>(j)];
        if (x == -1.f || y == -1.f) continue;
        sum += std::fabs(x - y);
    }
    return sum;
}

// Moves each vertex by a fraction of the distance still left, so calls compound: 0.5 twice covers
// 0.75 of the way.
void DeformableMesh::BlendVerticesToTarget(float t) {
    if (!mesh || targetVertices.size() != vertices.size()) return;
    t = engine::Mathf::Clamp01(t);
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] += (targetVertices[i] - vertices[i]) * t;
    Upload(0, static_cast<int>(vertices.size()) - 1);
    mesh->RecalculateBounds();
}

// A new blend replaces a running one, whose action is then never called. With no duration, or on
// an inactive object, the blend is finished at once and the action runs before this returns.
void DeformableMesh::BlendToTarget(float duration, std::function<void()> action) {
    blendingToTarget = false;
    StopAllCoroutines();
    if (duration <= 0.f || !GetGameObject()->IsActiveInHierarchy()) {
        BlendVerticesToTarget(1.f);
        if (action) action();
        return;
    }
    StartCoroutine(BlendCR(duration, std::move(action)));
}

engine::Coroutine DeformableMesh::BlendCR(float duration, std::function<void()> action) {
    blendingToTarget = true;
    const float start = engine::Time::GetTime();
    for (;;) {
        const float elapsed = engine::Time::GetTime() - start;
        if (elapsed > duration) break;
        // The division needs a positive duration, which BlendToTarget ensures. As every frame
        // starts from the last one's result, the glide runs ahead of a linear one.
        BlendVerticesToTarget(elapsed / duration);
        co_await engine::NextFrame();
    }
    BlendVerticesToTarget(1.f);
    // Cleared before the action runs, so that the action itself can already make strokes.
    blendingToTarget = false;
    if (action) action();
}

ENGINE_TYPE(DeformableMesh, "DeformableMesh", engine::Component) {
    t.Field("cam", &DeformableMesh::cam);
    t.Field("autoInit", &DeformableMesh::autoInit);
    t.Field("backgroundRebuild", &DeformableMesh::backgroundRebuild);
    t.Field("rebuildVPDistanceToRebuild", &DeformableMesh::rebuildVPDistanceToRebuild);
    t.Field("DEBUGShowTarget", &DeformableMesh::DEBUGShowTarget);
}
