/*
 * Blends a mesh vertex by vertex between a start pose and an end pose, with one weight per vertex:
 * 0 is the start, 1 the finished shape. Prepare has to succeed first; it bakes the skinned
 * renderer into a separate mesh, derives the offsets between the poses and swaps in a plain mesh
 * renderer. ModifyMesh then changes the weights under the brush, FinishUp drives them to 1 and
 * Init restores the defaults. Poses are rebuilt in CPU arrays and then uploaded, with inverted
 * weights as vertex colours. ExtrudeAccordingToNormal bypasses the weights and pushes the vertices
 * of one colour area directly.
 */
#include "steps/sculpting/core/SculptableMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Time.h"
#include "steps/sculpting/core/ClayBarHooks.h"
#include "steps/sculpting/core/VPSpace.h"
#include "steps/sculpting/core/ViewportProjector.h"

using engine::Color;
using engine::Color32;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {
constexpr uint32_t kPose = 1u | 2u | 4u;  // vertices, normals, tangents (attribute bits of partial edits)

// Inverts the weight: 0 gives 255, 1 gives 0, and 0.5 gives 127 because the fraction is cut off.
// The mask wraps instead of clamping, so a weight outside 0 to 1 lands on an unrelated byte; -1,
// for example, gives 510 and then 254.
uint8_t WeightByte(float w) {
    const float v = 255.f - 255.f * w;
    if (!std::isfinite(v)) return 0;
    return static_cast<uint8_t>(static_cast<long long>(v) & 0xFF);
}
}  // namespace

void SculptableMesh::OnDisable() {
    // The flag is cleared by hand because a stopped FinishUpCR never reaches its own last line.
    finishingUp = false;
    StopAllCoroutines();
}

void SculptableMesh::OnDestroy() {
    mesh.reset();
    weights.clear();
    defaultWeights.clear();
    worldDistances.clear();
    startVertices.clear();
    startNormals.clear();
    startTangents.clear();
    endVerticesOffsets.clear();
    endNormalsOffsets.clear();
    endTangentsOffsets.clear();
    vertices.clear();
    normals.clear();
    tangents.clear();
    colors32.clear();
    tree.Clear();
}

// The amount is clamped, so 1.4 adds the whole offset and a negative amount adds nothing.
Vec3 SculptableMesh::AddOffset(const Vec3& v, const Vec3& offset, float amount) {
    return v + offset * std::clamp(amount, 0.f, 1.f);
}

engine::MeshCollider* SculptableMesh::GetMeshCollider() const {
    return meshCollider.Get();
}

engine::Camera* SculptableMesh::RefreshCamera() {
    engine::Camera* c = cam.Get();
    // The current camera is kept for as long as it is usable; the main camera is looked up only
    // when it is missing or disabled.
    if (!c || !c->IsActiveAndEnabled()) cam = engine::Camera::Main();
    return cam.Get();
}

// Bakes the renderer's current pose into target, adds the shape's deltas scaled by w, and returns
// one weight per vertex. With a plane and a positive b, vertices behind the plane are driven the
// opposite way along the same deltas. The result is empty when there is no renderer or no shared
// mesh.
std::vector<float> SculptableMesh::BakeMeshWithBlendShape(engine::SkinnedMeshRenderer* renderer,
                                                          engine::Mesh& target, int shape, float w,
                                                          engine::Transform* plane, float b) {
    std::vector<float> result;
    if (!renderer || !renderer->GetSharedMesh()) return result;
    engine::Mesh* shared = renderer->GetSharedMesh();
    // This changes the renderer's shared mesh itself, not a copy, so other users of that mesh get
    // the tangents too.
    if (shared->GetTangents().empty()) shared->RecalculateTangents();
    renderer->BakeMesh(target);
    // Merges the submeshes into one: the indices are copied out before they are written back as a
    // single list.
    if (target.GetSubMeshCount() >= 2) {
        std::vector<int> all = target.GetTriangles();
        target.SetTriangles(all);
        target.SetSubMeshCount(1);
    }
    const int n = target.GetVertexCount();
    std::vector<Vec3> dv, dn, dt;
    // The index is tested before the frame is read. A shape that does not exist yields zero
    // deltas, so target keeps the plain baked pose.
    if (shape < 0 || shape >= shared->GetBlendShapeCount() ||
        !shared->GetBlendShapeFrameVertices(shape, 0, &dv, &dn, &dt)) {
        dv.assign(n, Vec3(0.f));
        dn.assign(n, Vec3(0.f));
        dt.assign(n, Vec3(0.f));
    }
    std::vector<Vec3> v = target.GetVertices();
    std::vector<Vec3> nr = target.GetNormals();
    std::vector<Vec4> tg = target.GetTangents();
    // Padding every array to n lets the loop below index them all without checks, even when the
    // mesh lacks normals or tangents.
    nr.resize(n, Vec3(0.f));
    tg.resize(n, Vec4(0.f));
    dv.resize(n, Vec3(0.f));
    dn.resize(n, Vec3(0.f));
    dt.resize(n, Vec3(0.f));
    result.resize(n);
    const bool usePlane = b > 0.f && plane;
    Vec3 pn(0.f), q(0.f);
    engine::Mat4 toWorld(1.f);
    if (usePlane) {
        pn = engine::Vector3::Normalize(plane->Forward());
        q = plane->GetPosition();
        toWorld = renderer->GetTransform()->GetLocalToWorldMatrix();
    }
    for (int i = 0; i < n; ++i) {
        float m = w, s = w;
        if (usePlane) {
            const Vec3 p = Vec3(toWorld * Vec4(v[i], 1.f));
            // Signed distance to the plane in world units, because pn has length 1; it is negative
            // behind the plane.
            const float d = glm::dot(p, pn) - glm::dot(q, pn);
            if (d < 0.f) {
                // The blend grows with depth behind the plane and is complete at distance b. With
                // w = 0, b = 0.2 and d = -0.1, t is 0.5, so the deltas are scaled by -0.5 and the
                // stored weight is 0.5.
                const float t = std::clamp(-d / b, 0.f, 1.f);
                m = w + (-1.f - w) * t;
                s = -m;
            }
        }
        v[i] += dv[i] * m;
        nr[i] += dn[i] * m;
        tg[i] = Vec4(Vec3(tg[i]) + dt[i] * m, tg[i].w);
        result[i] = s;
    }
    target.SetVertices(std::move(v));
    target.SetNormals(std::move(nr));
    target.SetTangents(std::move(tg));
    return result;
}

// Stores end minus start for each vertex, so that start plus offset gives the finished pose. The
// start arrays must already be filled and padded to the same length. Where the end mesh has fewer
// entries, the offset stays zero and the vertex does not move.
void SculptableMesh::ComputeVerticesOffsets(const engine::Mesh& end) {
    const size_t n = startVertices.size();
    const auto& ev = end.GetVertices();
    const auto& en = end.GetNormals();
    const auto& et = end.GetTangents();
    endVerticesOffsets.assign(n, Vec3(0.f));
    endNormalsOffsets.assign(n, Vec3(0.f));
    endTangentsOffsets.assign(n, Vec4(0.f));
    for (size_t i = 0; i < n; ++i) {
        if (i < ev.size()) endVerticesOffsets[i] = ev[i] - startVertices[i];
        if (i < en.size()) endNormalsOffsets[i] = en[i] - startNormals[i];
        if (i < et.size()) endTangentsOffsets[i] = et[i] - startTangents[i];
    }
}

// Runs once. The order matters: everything needed from the skinned renderer is read before it is
// destroyed, and the offsets must exist before the distances and the culling tree are built from
// them.
void SculptableMesh::Prepare() {
    // The skinned renderer is gone after a successful run, so a second pass would find nothing to
    // bake. After a failure the flag stays false and Prepare can be called again.
    if (prepared) return;
    engine::SkinnedMeshRenderer* smr = GetComponent<engine::SkinnedMeshRenderer>();
    meshCollider = GetComponent<engine::MeshCollider>();
    if (!smr || !smr->GetSharedMesh() || smr->GetSharedMesh()->GetVertexCount() == 0) {
        engine::Log::Error("SculptableMesh: " + GetGameObject()->GetName() +
                           " has no skinned mesh to prepare");
        return;
    }
    skinnedMeshRenderer = smr;
    mesh = std::make_shared<engine::Mesh>(GetGameObject()->GetName() + " (sculpt)");
    mesh->MarkDynamic();
    // The bake takes the complement of defaultWeight: 0.25 there bakes with 0.75, and 1 adds no
    // deltas in front of the plane.
    weights = BakeMeshWithBlendShape(smr, *mesh, blendShapeIndex, 1.f - defaultWeight, separationPlane.Get(),
                                     separationPlaneBlendFactor);
    // Kept as the state that Init goes back to.
    defaultWeights = weights;
    const int n = mesh->GetVertexCount();
    // Only the size matters at this point, since ColorsRange writes into existing entries; the
    // white is replaced further down.
    colors32.assign(n, Color32(255, 255, 255, 255));
    startVertices = mesh->GetVertices();
    startNormals = mesh->GetNormals();
    startTangents = mesh->GetTangents();
    startNormals.resize(n, Vec3(0.f));
    startTangents.resize(n, Vec4(0.f));
    vertices = startVertices;
    normals = startNormals;
    tangents = startTangents;

    // The end pose is the renderer's own pose with the blend shape fully on (its last frame's weight).
    engine::Mesh endMesh("sculpt end");
    engine::Mesh* shared = smr->GetSharedMesh();
    // Stands in when the shape has no frames or the index is out of range.
    float full = 100.f;
    if (blendShapeIndex >= 0 && blendShapeIndex < shared->GetBlendShapeCount()) {
        const int frames = shared->GetBlendShapeFrameCount(blendShapeIndex);
        if (frames > 0) full = shared->GetBlendShapeFrameWeight(blendShapeIndex, frames - 1);
    }
    smr->SetBlendShapeWeight(blendShapeIndex, full);
    // The renderer already applies the shape at full weight, so w is 0 here; any other value would
    // add the deltas a second time.
    BakeMeshWithBlendShape(smr, endMesh, blendShapeIndex, 0.f, nullptr, 0.f);
    ComputeVerticesOffsets(endMesh);
    endMesh.RecalculateBounds();
    m_height = endMesh.GetBounds().Max().y - endMesh.GetBounds().Min().y;

    engine::GameObject* go = GetGameObject();
    engine::MeshFilter* mf = go->GetComponent<engine::MeshFilter>();
    if (!mf) mf = go->AddComponent<engine::MeshFilter>();
    mf->SetSharedMesh(mesh);
    engine::MeshRenderer* mr = go->GetComponent<engine::MeshRenderer>();
    if (!mr) mr = go->AddComponent<engine::MeshRenderer>();
    // The materials are copied, so changing them on this piece leaves the originals alone. Empty
    // slots are dropped, which moves later materials down by one.
    std::vector<std::shared_ptr<engine::Material>> mats;
    for (engine::Material* m : smr->GetSharedMaterials())
        if (m) mats.push_back(std::make_shared<engine::Material>(*m));
    mr->SetSharedMaterials(std::move(mats));
    mr->SetShadowCastingMode(smr->GetShadowCastingMode());
    mr->SetReceiveShadows(smr->GetReceiveShadows());
    engine::DestroyImmediate(smr);
    skinnedMeshRenderer = nullptr;

    ConvertWeightsToColors();
    // The baseline for GetProgression, so that weight present from the start does not count as the
    // player's work.
    startWeightSum = GetWeightSum();
    if (engine::MeshCollider* mc = meshCollider.Get()) mc->SetSharedMesh(mesh.get());
    if (engine::MeshFilter* a = additional.Get()) a->SetSharedMesh(mesh);
    mesh->RecalculateBounds();
    // The extents are scaled around an unchanged centre: a multiplier of 2 turns a half-size of
    // 0.5 into 1. This has to follow RecalculateBounds, which would otherwise overwrite it.
    engine::Bounds bounds = mesh->GetBounds();
    bounds.extents *= boundsSizeMultiplier;
    mesh->SetBounds(bounds);
    ComputeWorldDistances();
    RebuildCulling();
    PrepareLipFiller();
    prepared = true;
}

// The tree is built from the start pose, the offsets and the current positions, so it has to be
// rebuilt whenever the start pose is replaced, as Capture does.
void SculptableMesh::RebuildCulling() {
    tree.Build(startVertices, endVerticesOffsets, vertices);
}

// Stores how far each vertex travels in world space from start to end; StrokeVertex uses it to
// slow down long moves. The transform's scale is taken at the time of the call, so a later change
// of scale is not picked up until this runs again.
void SculptableMesh::ComputeWorldDistances() {
    engine::Transform* t = GetTransform();
    worldDistances.resize(endVerticesOffsets.size());
    for (size_t i = 0; i < endVerticesOffsets.size(); ++i)
        worldDistances[i] = glm::length(t->TransformVector(endVerticesOffsets[i]));
}

// The mean world travel of a vertex: distances of 0, 1 and 2 give 1. It measures afresh instead of
// reading worldDistances, so it follows the present scale, and it sums in double to limit rounding
// on large meshes.
float SculptableMesh::GetTotalDeformationMetric() const {
    if (endVerticesOffsets.empty()) return 0.f;
    engine::Transform* t = GetTransform();
    double sum = 0;
    for (const Vec3& o : endVerticesOffsets)
        sum += glm::length(t->TransformVector(o));
    return static_cast<float>(sum / static_cast<double>(endVerticesOffsets.size()));
}

// Computes the pose from the start arrays rather than from the current one, so repeated strokes do
// not accumulate error: start 1, offset 0.4 and weight 0.5 give 1.2. It also means that whatever
// ExtrudeAccordingToNormal added to this vertex is replaced, unless Capture has made it part of
// the start pose.
void SculptableMesh::Rebuild(int i) {
    const float c = std::clamp(weights[i], 0.f, 1.f);
    vertices[i] = startVertices[i] + endVerticesOffsets[i] * c;
    normals[i] = startNormals[i] + endNormalsOffsets[i] * c;
    tangents[i] = Vec4(Vec3(startTangents[i]) + Vec3(endTangentsOffsets[i]) * c, 0.f);
}

void SculptableMesh::RebuildAll() {
    for (int i = 0; i < static_cast<int>(weights.size()); ++i)
        Rebuild(i);
}

void SculptableMesh::UploadAll() {
    UploadRange(0, static_cast<int>(vertices.size()));
}

// The returned views begin at first, so they are filled from their own beginning. The copy length
// is the size of the view and not count, so an empty view copies nothing.
void SculptableMesh::UploadRange(int first, int count) {
    if (!mesh || count <= 0) return;
    auto v = mesh->EditVertices(first, count);
    std::copy_n(vertices.begin() + first, v.size(), v.begin());
    auto n = mesh->EditNormals(first, count);
    std::copy_n(normals.begin() + first, n.size(), n.begin());
    auto t = mesh->EditTangents(first, count);
    std::copy_n(tangents.begin() + first, t.size(), t.begin());
}

void SculptableMesh::ColorsRange(int first, int count) {
    if (!mesh || count <= 0) return;
    for (int i = first; i < first + count; ++i) {
        const uint8_t c = WeightByte(weights[i]);
        colors32[i] = Color32(c, c, c, c);
    }
    // A partial edit needs a colour buffer of the right size. On the first call, or after a
    // mismatch, the whole array is set instead.
    if (mesh->GetColors32Raw().size() != colors32.size()) {
        mesh->SetColors32(colors32);
        return;
    }
    auto dst = mesh->EditColors32(first, count);
    std::copy_n(colors32.begin() + first, dst.size(), dst.begin());
}

void SculptableMesh::ConvertWeightsToColors() {
    ColorsRange(0, static_cast<int>(weights.size()));
}

// Sends only the given half-open ranges. The weights are turned into colours first, so that one
// edit can carry all four attributes. The caller must make sure that mesh exists.
void SculptableMesh::UploadRanges(const std::vector<engine::VertexRange>& ranges) {
    for (const engine::VertexRange& r : ranges)
        for (int i = r.first; i < r.End(); ++i) {
            const uint8_t c = WeightByte(weights[i]);
            colors32[i] = Color32(c, c, c, c);
        }
    const bool colorsFit = mesh->GetColors32Raw().size() == colors32.size();
    const engine::MeshRangeEdit e =
        mesh->EditRanges(ranges, engine::kAttrPosition | engine::kAttrNormal | engine::kAttrTangent |
                                     (colorsFit ? engine::kAttrColor : 0u));
    // These views span the whole mesh, unlike those in UploadRange, so r.first is added on both
    // sides. Attributes that were not requested come back empty and are skipped.
    auto copy = [&ranges](const auto& from, auto to) {
        if (to.empty()) return;
        for (const engine::VertexRange& r : ranges)
            std::copy_n(from.begin() + r.first, r.count, to.begin() + r.first);
    };
    copy(vertices, e.vertices);
    copy(normals, e.normals);
    copy(tangents, e.tangents);
    copy(colors32, e.colors32);
    if (!colorsFit) mesh->SetColors32(colors32);
}

void SculptableMesh::StrokeVertex(int i, const Vec2& q, const Vec2& b, const Vec2& ratio, float r2, float k,
                                  float& change) {
    const float dx = ratio.x * (q.x - b.x);
    const float dy = ratio.y * (q.y - b.y);
    const float dsq = dx * dx + dy * dy;
    // Written as a negated comparison so that a NaN distance is rejected as well.
    if (!(dsq < r2)) return;
    const float f = 1.f - std::min(dsq / r2, 1.f);
    // Vertices with further to travel gain weight more slowly, up to the maximum. The small
    // constant below prevents a division by zero for vertices that do not move at all.
    const float s = std::min(maxSculptDistSlowdown, sculptDistSlowdown * worldDistances[i]);
    const float old = weights[i];
    float w = old + k * f / (s + 0.0001f);
    if (w < 0.f) w = 0.f;
    if (w > 1.f) w = 1.f;
    // A vertex already at its limit is left out of touched, so it is neither rebuilt nor uploaded.
    if (w == old) return;
    weights[i] = w;
    Rebuild(i);
    change += std::fabs(old - w);
    touched.push_back(i);
}

// Strokes the mesh and returns the summed absolute weight change, or 0 when nothing moved or
// Prepare has not succeeded. The brush position is in world space, but r is compared in viewport
// space after scaling by ratio, so it is a size on screen rather than in the world.
float SculptableMesh::ModifyMesh(const Vec3& brush, float r, float k, bool updateMeshCollider) {
    if (!prepared || !mesh) return 0.f;
    engine::Camera* c = RefreshCamera();
    const engine::Mat4 vp = VPSpace::ComputeWorldToVPMatrix(c);
    // Folding the object's matrix in once lets each vertex be projected straight from local space.
    // The brush is already in world space and therefore uses vp alone.
    const ViewportProjector proj(vp * GetTransform()->GetLocalToWorldMatrix());
    const Vec2 b = VPSpace::FastToViewport(vp, brush);
    const Vec2 ratio = VPSpace::GetRatioVec();
    const float r2 = r * r;
    float change = 0.f;
    touched.clear();
    // A tree built for a different vertex count is ignored in favour of the full scan. Candidates
    // may lie out of reach, because StrokeVertex tests the distance again.
    if (culling && tree.VertexCount() == static_cast<int>(vertices.size())) {
        candidates.clear();
        tree.Candidates(proj, b, ratio, r, candidates);
        for (int i : candidates)
            StrokeVertex(i, proj.Project(vertices[i]), b, ratio, r2, k, change);
    } else {
        const int n = static_cast<int>(vertices.size());
        for (int i = 0; i < n; ++i)
            StrokeVertex(i, proj.Project(vertices[i]), b, ratio, r2, k, change);
    }
    // Nothing changed, so the upload, the collider refresh and the event are all skipped.
    if (change <= 0.f) return change;
    // Only the runs of touched vertices go to the mesh, the GPU and the collider.
    std::sort(touched.begin(), touched.end());
    lastTouched = static_cast<int>(touched.size());
    lastRanges = engine::RangesCovering(touched);
    UploadRanges(lastRanges);
    if (updateMeshCollider)
        if (engine::MeshCollider* mc = meshCollider.Get()) mc->RefreshMesh();
    // Raised after the upload, so listeners see the new shape. With updateMeshCollider false, this
    // method has not asked the collider to refresh.
    OnMeshModified.Invoke();
    return change;
}

float SculptableMesh::GetWeightSum() const {
    float sum = 0.f;
    for (float w : weights)
        sum += w >= weightThresold ? 1.f : w;
    return sum;
}

// Gives the share of the remaining work that is done: 100 vertices with a start sum of 20 and a
// current sum of 60 give 40 / 80 = 0.5. The call is not a pure query, since it can also advance
// the hint counter.
float SculptableMesh::GetProgression() {
    const float denom = static_cast<float>(weights.size()) - startWeightSum;
    // Nothing left to sculpt (every vertex counted done from the start): the piece is finished.
    const float p = denom > 0.f ? std::clamp((GetWeightSum() - startWeightSum) / denom, 0.f, 1.f) : 1.f;
    // The counter lives in ClayBarHooks, not in this piece, and moves at most one step per call. A
    // jump from 0 to 0.95 needs three calls to pass all three thresholds.
    int& counter = ClayBarHooks::flyMud;
    const bool show =
        (counter == 0 && p >= 0.3f) || (counter == 1 && p >= 0.6f) || (counter == 2 && p >= 0.9f);
    if (show) {
        ClayBarHooks::ShowWud(counter + 1);
        ++counter;
    }
    return p;
}

// Any earlier run is stopped first, so two coroutines never drive the same weights. Neither the
// immediate path nor the animated one raises OnMeshModified.
void SculptableMesh::FinishUp(float duration) {
    finishingUp = false;
    StopAllCoroutines();
    if (!prepared) return;
    if (!GetGameObject()->IsActiveInHierarchy()) {
        // No frames will come for an inactive piece: finish at once.
        for (float& w : weights)
            w = 1.f;
        RebuildAll();
        UploadAll();
        ConvertWeightsToColors();
        return;
    }
    StartCoroutine(FinishUpCR(duration));
}

engine::Coroutine SculptableMesh::FinishUpCR(float duration) {
    finishingUp = true;
    const float start = engine::Time::GetTime();
    // Each frame blends from this snapshot, not from the current weights, which keeps the motion
    // linear: a saved 0.4 is at 0.7 when t is 0.5. Strokes made meanwhile are overwritten on the
    // next frame.
    const std::vector<float> saved = weights;
    while (true) {
        // A duration of 0 or less finishes in the first pass instead of dividing by zero.
        float t = duration > 0.f ? (engine::Time::GetTime() - start) / duration : 1.f;
        t = std::clamp(t, 0.f, 1.f);
        for (size_t i = 0; i < weights.size(); ++i)
            weights[i] = saved[i] + (1.f - saved[i]) * t;
        RebuildAll();
        UploadAll();
        ConvertWeightsToColors();
        // Tested after the upload, so the frame with t = 1 is still written and every weight ends
        // at 1.
        if (t >= 1.f) break;
        co_await engine::NextFrame();
    }
    finishingUp = false;
}

void SculptableMesh::Init() {
    if (!prepared) return;
    // A FinishUpCR left running would overwrite the restored weights on its next frame.
    StopAllCoroutines();
    finishingUp = false;
    weights = defaultWeights;
    RebuildAll();
    UploadAll();
    ConvertWeightsToColors();
    OnMeshModified.Invoke();
}

// Makes the mesh now on display the new start pose. The weights and offsets are kept, so the end
// pose shifts along with it: with an offset of 0.4, capturing a vertex at 1.2 puts its end at 1.6.
void SculptableMesh::Capture() {
    if (!prepared) {
        engine::Log::Error("SculptableMesh: " + GetGameObject()->GetName() +
                           " needs to be prepared before a capture");
        return;
    }
    engine::MeshFilter* mf = GetComponent<engine::MeshFilter>();
    engine::Mesh* shown = mf ? mf->GetSharedMesh() : nullptr;
    // The weights, offsets and colours are matched to vertices by index, so a mesh with another
    // vertex count cannot be taken over.
    if (!shown || shown->GetVertexCount() != static_cast<int>(startVertices.size())) {
        engine::Log::Error("SculptableMesh: " + GetGameObject()->GetName() +
                           " shows no mesh with the same vertices to capture");
        return;
    }
    startVertices = shown->GetVertices();
    startNormals = shown->GetNormals();
    startTangents = shown->GetTangents();
    startNormals.resize(startVertices.size(), Vec3(0.f));
    startTangents.resize(startVertices.size(), Vec4(0.f));
    vertices = startVertices;
    normals = startNormals;
    tangents = startTangents;
    UploadAll();
    // Both steps depend on the start data replaced above: the tree directly, the distances through
    // the transform's current scale.
    ComputeWorldDistances();
    RebuildCulling();
    if (mf) mf->SetSharedMesh(mesh);
    if (engine::MeshCollider* mc = meshCollider.Get()) mc->SetSharedMesh(mesh.get());
}

// Builds the finished shape, as if every weight were 1, on a clone, so the live mesh and the
// weights stay as they are. Returns null before there is a mesh.
std::shared_ptr<engine::Mesh> SculptableMesh::CreateTargetMesh() const {
    if (!mesh) return nullptr;
    std::shared_ptr<engine::Mesh> out = mesh->Clone();
    const size_t n = startVertices.size();
    std::vector<Vec3> v(n), nr(n);
    std::vector<Vec4> t(n);
    for (size_t i = 0; i < n; ++i) {
        v[i] = startVertices[i] + endVerticesOffsets[i];
        nr[i] = startNormals[i] + endNormalsOffsets[i];
        t[i] = Vec4(Vec3(startTangents[i]) + Vec3(endTangentsOffsets[i]), 0.f);
    }
    out->SetVertices(std::move(v));
    out->SetNormals(std::move(nr));
    out->SetTangents(std::move(t));
    out->RecalculateBounds();
    return out;
}

// ----- lip filler -----

void SculptableMesh::PrepareLipFiller() {
    // Keeps a copy of the inflate mesh's colours, which mark the areas that filling works on. With
    // no colours at all, every vertex belongs to the black area.
    if (engine::Mesh* m = m_inflateMesh.Get()) m_inflateColors = m->GetColors();
}

// Takes the snapshot that ResetFiller returns to; call it before extruding.
void SculptableMesh::InitLipFiller() {
    lipFillerVertices = vertices;
    lipFillerNormals = normals;
    lipFillerTangents = tangents;
}

void SculptableMesh::ResetFiller() {
    // Without a matching snapshot this does nothing. The weights are not part of the snapshot and
    // keep their values.
    if (lipFillerVertices.size() != vertices.size()) return;
    vertices = lipFillerVertices;
    normals = lipFillerNormals;
    tangents = lipFillerTangents;
    // The tree has to cover the restored positions too, or a culled stroke could miss them.
    tree.Include(vertices);
    UploadAll();
    OnMeshModified.Invoke();
}

void SculptableMesh::FreshMesh() {
    if (!mesh) return;
    UploadAll();
    // Colours are applied only when there is exactly one per vertex.
    if (m_inflateColors.size() == vertices.size()) mesh->SetColors(m_inflateColors);
    if (engine::MeshFilter* mf = GetComponent<engine::MeshFilter>()) mf->SetSharedMesh(mesh);
    if (engine::MeshCollider* mc = meshCollider.Get()) mc->SetSharedMesh(mesh.get());
}

// Picks the area to fill from the triangle that was hit; triangle 4, for example, uses index
// entries 12, 13 and 14. A hit on something other than a mesh collider keeps the previous area.
void SculptableMesh::TriggerColorArea(const engine::RaycastHit& hit) {
    auto* mc = dynamic_cast<engine::MeshCollider*>(hit.collider);
    if (!mc || !mc->GetSharedMesh()) return;
    const auto& idx = mc->GetSharedMesh()->GetIndices();
    const size_t base = static_cast<size_t>(hit.triangleIndex) * 3;
    // Set before the range checks, so a triangle or vertex that fails them leaves black as the
    // chosen area.
    m_inflateColorArea = Color(0, 0, 0, 1);
    if (hit.triangleIndex < 0 || base + 2 >= idx.size()) return;
    const uint32_t a = idx[base], b = idx[base + 1], c = idx[base + 2];
    if (a >= m_inflateColors.size() || b >= m_inflateColors.size() || c >= m_inflateColors.size()) return;
    m_inflateColorArea = ChooseModifyColor(m_inflateColors[a], m_inflateColors[b], m_inflateColors[c]);
}

// Takes the highest value of each channel over the three corners, then tests red, green and blue
// in that order. Corners of (0.6, 0, 0) and (0, 0.9, 0) give red, although the green is stronger;
// with nothing above 0.5 the result is black.
Color SculptableMesh::ChooseModifyColor(const Color& c0, const Color& c1, const Color& c2) {
    const float r = std::max({c0.r, c1.r, c2.r});
    const float g = std::max({c0.g, c1.g, c2.g});
    const float b = std::max({c0.b, c1.b, c2.b});
    if (r > 0.5f) return Color(1, 0, 0, 1);
    if (g > 0.5f) return Color(0, 1, 0, 1);
    return Color(0, 0, b > 0.5f ? 1.f : 0.f, 1);
}

// Rounds each channel to 0 or 1 on its own and keeps alpha. Unlike ChooseModifyColor it can leave
// several channels on: (0.7, 0.6, 0.1) becomes (1, 1, 0), which matches none of the areas that
// method returns.
Color SculptableMesh::ReCalculateColor(const Color& c) {
    return Color(c.r > 0.5f ? 1.f : 0.f, c.g > 0.5f ? 1.f : 0.f, c.b > 0.5f ? 1.f : 0.f, c.a);
}

// Returns the vertices of one area, in ascending order, from lists grouped by rounded colour. The
// reference is valid until the lists are next rebuilt.
const std::vector<int>& SculptableMesh::AreaVertices(const Color& area) {
    // Only the two counts are compared. Code that swaps in other colours of the same length must
    // invalidate areaListsFor as well, or the old grouping stays in use.
    if (areaListsFor != m_inflateColors.size() || areaListsVertices != vertices.size()) {
        areaLists.clear();
        areaListsFor = m_inflateColors.size();
        areaListsVertices = vertices.size();
        for (size_t i = 0; i < vertices.size(); ++i) {
            const Color c =
                i < m_inflateColors.size() ? ReCalculateColor(m_inflateColors[i]) : Color(0, 0, 0, 1);
            auto it =
                std::find_if(areaLists.begin(), areaLists.end(), [&](const auto& l) { return l.first == c; });
            if (it == areaLists.end()) {
                areaLists.emplace_back(c, std::vector<int>{});
                // emplace_back may move the storage, so the iterator is taken again.
                it = std::prev(areaLists.end());
            }
            it->second.push_back(static_cast<int>(i));
        }
    }
    // Static, so that a reference to it stays valid after the return.
    static const std::vector<int> none;
    for (const auto& l : areaLists) {
        const Vec4 d =
            Vec4(l.first.r, l.first.g, l.first.b, l.first.a) - Vec4(area.r, area.g, area.b, area.a);
        if (glm::dot(d, d) < 9.99999944e-11f) return l.second;
    }
    return none;
}

// Pushes the vertices of the chosen area along their normals at a rate of k per second, shaped by
// the curve. An r of 0 is refused because it is a divisor.
void SculptableMesh::ExtrudeAccordingToNormal(const engine::AnimationCurve& curve, const Vec3& brush, float r,
                                              float k, bool updateMeshCollider) {
    if (!prepared || !mesh || r == 0.f) return;
    engine::Camera* c = RefreshCamera();
    const engine::Mat4 vp = VPSpace::ComputeWorldToVPMatrix(c);
    const engine::Mat4 m = vp * GetTransform()->GetLocalToWorldMatrix();
    const Vec2 b = VPSpace::FastToViewport(vp, brush);
    const Vec2 ratio = VPSpace::GetRatioVec();
    const float dt = engine::Time::DeltaTime();
    auto extrude = [&](size_t i) {
        const Vec2 q = VPSpace::FastToViewport(m, vertices[i]);
        const float dx = ratio.x * (q.x - b.x), dy = ratio.y * (q.y - b.y);
        // The squared distance is divided by r itself, so r acts as a squared radius: 0.01 reaches
        // 0.1 on screen. Beyond that the curve is read at 1, and unless it is 0 there, the whole
        // area moves.
        const float u = curve.Evaluate(std::clamp((dx * dx + dy * dy) / r, 0.f, 1.f));
        if (u * k * dt == 0.f) return false;
        // With u = 0.5, k = 0.2 and a frame of 0.02 seconds, the vertex moves by 0.002.
        const Vec3 step = engine::Vector3::Normalize(normals[i]) * u * k * dt;
        vertices[i] += step;
        normals[i] += step;
        tangents[i] = Vec4(Vec3(tangents[i]) + step, tangents[i].w);
        return true;
    };
    if (!culling) {
        // The reference form: every vertex, its area compared, the whole mesh sent again.
        bool moved = false;
        for (size_t i = 0; i < vertices.size(); ++i) {
            const Color area =
                i < m_inflateColors.size() ? ReCalculateColor(m_inflateColors[i]) : Color(0, 0, 0, 1);
            const Vec4 d =
                Vec4(area.r, area.g, area.b, area.a) -
                Vec4(m_inflateColorArea.r, m_inflateColorArea.g, m_inflateColorArea.b, m_inflateColorArea.a);
            // The same tolerance as in AreaVertices, so both paths select the same vertices.
            if (glm::dot(d, d) >= 9.99999944e-11f) continue;
            // The compound assignment always calls extrude; a short-circuiting || would stop after
            // the first vertex that moved.
            moved |= extrude(i);
        }
        if (!moved) return;
        tree.Include(vertices);
        UploadAll();
        if (m_inflateColors.size() == vertices.size()) mesh->SetColors(m_inflateColors);
        if (engine::MeshFilter* mf = GetComponent<engine::MeshFilter>()) mf->SetSharedMesh(mesh);
        if (updateMeshCollider)
            if (engine::MeshCollider* mc = meshCollider.Get()) mc->SetSharedMesh(mesh.get());
        OnMeshModified.Invoke();
        return;
    }
    // Only the vertices of the chosen area, and only those the brush reaches, move and are sent; the mesh
    // collider refits what changed.
    touched.clear();
    for (int i : AreaVertices(m_inflateColorArea))
        if (extrude(static_cast<size_t>(i))) touched.push_back(i);
    if (touched.empty()) return;
    // Extruded vertices can leave the path between start and end pose, so the tree is widened to
    // keep later culled strokes finding them.
    tree.Include(vertices);
    lastRanges = engine::RangesCovering(touched);
    const engine::MeshRangeEdit e =
        mesh->EditRanges(lastRanges, engine::kAttrPosition | engine::kAttrNormal | engine::kAttrTangent);
    auto copy = [this](const auto& from, auto to) {
        if (to.empty()) return;
        for (const engine::VertexRange& rg : lastRanges)
            std::copy_n(from.begin() + rg.first, rg.count, to.begin() + rg.first);
    };
    copy(vertices, e.vertices);
    copy(normals, e.normals);
    copy(tangents, e.tangents);
    (void)updateMeshCollider;
    OnMeshModified.Invoke();
}

// Projects a mesh onto the surfaces around it: each vertex, taken as local to this object, casts a
// ray along its normal and moves to the hit point with the hit normal. Vertices whose ray hits
// nothing stay put. The arrays are returned and this piece's own mesh is not changed.
std::pair<std::vector<Vec3>, std::vector<Vec3>> SculptableMesh::CopyMode(const engine::Mesh& source) {
    engine::Log::Error("{}", source.GetVertexCount());
    // A global physics setting that stays on after this method returns.
    engine::Physics::SetQueriesHitBackfaces(true);
    std::vector<Vec3> v = source.GetVertices();
    std::vector<Vec3> n = source.GetNormals();
    n.resize(v.size(), Vec3(0.f));
    engine::Transform* t = GetTransform();
    for (size_t i = 0; i < v.size(); ++i) {
        const Vec3 origin = t->TransformPoint(v[i]);
        const Vec3 dir = engine::Vector3::Normalize(t->TransformDirection(n[i]));
        engine::RaycastHit hit;
        // The mask has only bit 16 set, so colliders on other layers are ignored.
        if (!engine::Physics::Raycast(engine::Ray(origin, dir), hit, engine::Physics::kInfinity, 1 << 16))
            continue;
        engine::Log::Error("{}", hit.GetGameObject() ? hit.GetGameObject()->GetName() : std::string());
        v[i] = t->InverseTransformPoint(hit.point);
        n[i] = t->InverseTransformDirection(hit.normal);
    }
    return {v, n};
}

// Makes the listed members reachable by name. Those left out, such as culling and weightThresold,
// are not exposed here, and Prepare and Init are the only methods registered.
ENGINE_TYPE(SculptableMesh, "SculptableMesh", engine::Component) {
    t.Field("cam", &SculptableMesh::cam);
    t.Field("separationPlane", &SculptableMesh::separationPlane);
    t.Field("center", &SculptableMesh::center);
    t.Field("separationPlaneBlendFactor", &SculptableMesh::separationPlaneBlendFactor);
    t.Field("defaultWeight", &SculptableMesh::defaultWeight);
    t.Field("additional", &SculptableMesh::additional);
    t.Field("boundsSizeMultiplier", &SculptableMesh::boundsSizeMultiplier);
    t.Field("sculptDistSlowdown", &SculptableMesh::sculptDistSlowdown);
    t.Field("maxSculptDistSlowdown", &SculptableMesh::maxSculptDistSlowdown);
    t.Field("blendShapeIndex", &SculptableMesh::blendShapeIndex);
    t.Field("m_inflateMesh", &SculptableMesh::m_inflateMesh);
    t.Method("Prepare", &SculptableMesh::Prepare);
    t.Method("Init", &SculptableMesh::Init);
}
