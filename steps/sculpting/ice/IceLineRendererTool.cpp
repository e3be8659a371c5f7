/*
 * Turns a flat mesh into a line that can be drawn and travelled. Edges used by a single triangle
 * are chained into outlines, their vertices become the control points of a spline, and samples of
 * that spline feed a LineRenderer. Show runs this whole path and must come before the position and
 * tangent queries, which need the spline and its measured length. Later FreshAnimCurve calls only
 * move two width keys, without rebuilding the line. m_totalVertices doubles as the sign of
 * success: while it is empty, HasLine is false and the queries return fallback values.
 */
#include "steps/sculpting/ice/IceLineRendererTool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/spline/SplineContainer.h"

using engine::Vec3;

// An inner edge belongs to two triangles, an outline edge to one. For triangles 0,1,2 and 0,2,3
// the edge 0-2 counts twice and drops out, leaving 0-1, 1-2, 0-3 and 2-3. Edges match by vertex
// index, not by position, so vertices doubled along a seam make that seam part of the outline.
std::vector<IceLineRendererTool::Edge> IceLineRendererTool::TrianglesEdgeAnalysis1(
    const std::vector<int>& tris) {
    std::unordered_map<int64_t, size_t> byKey;
    std::vector<Line> stored;
    for (size_t k = 0; k + 2 < tris.size(); k += 3) {
        const int t = static_cast<int>(k / 3);
        const int a = tris[k], b = tris[k + 1], c = tris[k + 2];
        for (const Edge& e : {Edge(a, b), Edge(a, c), Edge(b, c)}) {
            // The key ignores direction, so 0-2 and 2-0 both give 20000000; it stays unique only
            // while vertex indices are below 10000000.
            const int64_t key = Line::LineID(e.first, e.second);
            auto it = byKey.find(key);
            if (it == byKey.end()) {
                byKey.emplace(key, stored.size());
                stored.push_back(Line{e, 1, {t}});
                continue;
            }
            Line& l = stored[it->second];
            // A triangle with a repeated vertex, such as 5,5,6, meets edge 5-6 twice but counts
            // for it once.
            if (std::find(l.triangleIndexs.begin(), l.triangleIndexs.end(), t) == l.triangleIndexs.end()) {
                l.triangleIndexs.push_back(t);
                ++l.triangleCount;
            }
        }
    }
    std::vector<Edge> outline;
    for (const Line& l : stored)
        if (l.triangleCount == 1) outline.push_back(l.line);
    if (outline.empty()) engine::Log::Error("Calculate wrong, there is not any valid line");
    return outline;
}

namespace {
// Closes or ends one chain; the start is not repeated at the end.
bool ClosesChain(int next, int start) {
    if (next != start) return false;
    engine::Log::Info("Complete Closed curve");
    return true;
}
}  // namespace

std::vector<std::vector<int>> IceLineRendererTool::SpliteLinesLinear(std::vector<Edge> edges) {
    std::vector<std::vector<int>> chains;
    while (!edges.empty()) {
        std::vector<int> chain{edges.front().first, edges.front().second};
        const int start = chain.front();
        edges.erase(edges.begin());
        for (;;) {
            const int v = chain.back();
            auto it = std::find_if(edges.begin(), edges.end(),
                                   [v](const Edge& e) { return e.first == v || e.second == v; });
            if (it == edges.end()) {
                engine::Log::Info("Complete curve, but not closed");
                break;
            }
            const int next = it->first == v ? it->second : it->first;
            edges.erase(it);
            if (ClosesChain(next, start)) break;
            chain.push_back(next);
        }
        chains.push_back(std::move(chain));
    }
    return chains;
}

// Builds the same chains as SpliteLinesLinear without rescanning. The edges 0-1, 1-2, 0-3, 2-3
// become the chain 0,1,2,3: the step from 3 leads back to 0, which closes it and is not added
// again. Both forms must choose the same edge where a vertex has several, or the chains would
// differ.
std::vector<std::vector<int>> IceLineRendererTool::SpliteLines(std::vector<Edge> edges) {
    // Each vertex lists its edges in edge order, so its first unused one is the linear search's first match.
    int top = -1;
    for (const Edge& e : edges)
        top = std::max({top, e.first, e.second});
    // Vertex numbers index the table below, so a negative one cannot go in; an empty list takes
    // the same way out and yields no chains.
    if (top < 0 ||
        std::any_of(edges.begin(), edges.end(), [](const Edge& e) { return e.first < 0 || e.second < 0; }))
        return SpliteLinesLinear(std::move(edges));
    std::vector<std::vector<uint32_t>> at(static_cast<size_t>(top) + 1);
    for (size_t i = 0; i < edges.size(); ++i) {
        at[static_cast<size_t>(edges[i].first)].push_back(static_cast<uint32_t>(i));
        if (edges[i].second != edges[i].first)
            at[static_cast<size_t>(edges[i].second)].push_back(static_cast<uint32_t>(i));
    }
    std::vector<uint32_t> cursor(at.size(), 0);
    std::vector<char> used(edges.size(), 0);
    // An edge sits in the lists of both its ends, so one already taken through the other end must
    // be skipped here. Used marks are never cleared, so each cursor only moves forward and the
    // whole walk stays linear in the edges.
    auto take = [&](int v) -> std::ptrdiff_t {
        const auto& list = at[static_cast<size_t>(v)];
        uint32_t& c = cursor[static_cast<size_t>(v)];
        while (c < list.size() && used[list[c]])
            ++c;
        return c < list.size() ? static_cast<std::ptrdiff_t>(list[c]) : -1;
    };
    std::vector<std::vector<int>> chains;
    size_t first = 0;
    for (;;) {
        while (first < edges.size() && used[first])
            ++first;
        if (first == edges.size()) break;
        used[first] = 1;
        std::vector<int> chain{edges[first].first, edges[first].second};
        const int start = chain.front();
        for (;;) {
            const int v = chain.back();
            const std::ptrdiff_t e = take(v);
            if (e < 0) {
                engine::Log::Info("Complete curve, but not closed");
                break;
            }
            used[static_cast<size_t>(e)] = 1;
            const Edge& ed = edges[static_cast<size_t>(e)];
            const int next = ed.first == v ? ed.second : ed.first;
            if (ClosesChain(next, start)) break;
            chain.push_back(next);
        }
        chains.push_back(std::move(chain));
    }
    return chains;
}

std::vector<std::vector<Vec3>> IceLineRendererTool::TrianglesAndVerticesEdge(
    const std::vector<Vec3>& vertices, const std::vector<int>& triangles) {
    std::vector<std::vector<Vec3>> out;
    for (const auto& chain : SpliteLines(TrianglesEdgeAnalysis1(triangles))) {
        std::vector<Vec3> pts;
        for (int i : chain)
            if (i >= 0 && static_cast<size_t>(i) < vertices.size())
                pts.push_back(vertices[static_cast<size_t>(i)]);
        out.push_back(std::move(pts));
    }
    return out;
}

void IceLineRendererTool::DeleteLine(engine::Transform* t) {
    // Collected first: a destroy at the end of the frame must not make the scan meet a child twice.
    std::vector<engine::GameObject*> old;
    for (int i = 0; i < t->GetChildCount(); ++i) {
        engine::GameObject* c = t->GetChild(i)->GetGameObject();
        // The name is the only link to the lines AddSingleLine makes; change it in both places
        // together, or old lines pile up.
        if (c->GetName().find("MeshVertexLine") != std::string::npos) old.push_back(c);
    }
    for (engine::GameObject* c : old) {
        // Switched off at once, as the destroy may only take effect at the end of the frame.
        c->SetActive(false);
        engine::Destroy(c);
    }
}

void IceLineRendererTool::DeleteLine() {
    DeleteLine(GetTransform());
    m_lineRenderer = nullptr;
}

// All chains go into one spline one after another, so a mesh with several outlines gives a single
// path through all of them. Points go in untransformed and are taken as the spline's local space.
bool IceLineRendererTool::AddLine(const engine::Mesh& m, engine::SplineContainer& spline) {
    const auto chains = TrianglesAndVerticesEdge(m.GetVertices(), m.GetTriangles());
    spline.Clear();
    for (const auto& chain : chains)
        for (const Vec3& p : chain)
            spline.Add(p);
    return !chains.empty();
}

std::vector<Vec3> IceLineRendererTool::Sample(engine::SplineContainer& spline, int pieces,
                                              engine::Transform* into) {
    std::vector<Vec3> out;
    engine::Transform* st = spline.GetTransform();
    // The default 200 pieces give 201 points; zero or less counts as 1, which also keeps the
    // division valid.
    const int n = std::max(1, pieces);
    for (int i = 0; i <= n; ++i) {
        const Vec3 p = spline.EvaluatePosition(static_cast<float>(i) / static_cast<float>(n));
        // The line lives in the parent's space; the spline may sit anywhere under it.
        out.push_back(into->InverseTransformPoint(st->TransformPoint(p)));
    }
    return out;
}

void IceLineRendererTool::AddLine() {
    DeleteLine();
    // Cleared before the early returns, so a failed rebuild leaves HasLine false rather than
    // keeping the samples of an earlier line.
    m_totalVertices.clear();
    engine::MeshFilter* mf = GetComponent<engine::MeshFilter>();
    engine::SplineContainer* spline = m_spline.Get();
    if (!mf || !mf->GetSharedMesh() || !spline) {
        engine::Log::Error("Ice line tool " + GetGameObject()->GetName() + " has no outline mesh or spline");
        return;
    }
    // Without an outline there is nothing to cut along; the samples stay empty.
    if (!AddLine(*mf->GetSharedMesh(), *spline)) return;
    m_totalVertices = Sample(*spline, m_pieces, GetTransform());
    m_lineRenderer = AddSingleLine(0, m_totalVertices, GetTransform(), m_material.Get(), true);
    spline->GetGameObject()->SetActive(false);
}

engine::LineRenderer* IceLineRendererTool::AddSingleLine(int index, const std::vector<Vec3>& points,
                                                         engine::Transform* parent, engine::Material* mat,
                                                         bool setScale) {
    engine::GameObject* go = engine::GameObject::Create("MeshVertexLine_" + std::to_string(index), parent);
    engine::Transform* t = go->GetTransform();
    // The points are in the parent's space, so the child has to sit on it with no offset or turn.
    t->SetLocalPosition(Vec3(0.f));
    t->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    if (setScale) t->SetLocalScale(Vec3(1.f));
    auto* lr = go->AddComponent<engine::LineRenderer>();
    lr->SetUseWorldSpace(false);
    lr->SetLoop(true);
    lr->SetWidthMultiplier(0.5f);
    lr->SetSortingLayerName("GamePlay");
    lr->SetSortingOrder(501);
    lr->SetAlignment(engine::LineAlignment::View);
    lr->SetTextureMode(engine::LineTextureMode::Tile);
    lr->SetShadowCastingMode(engine::ShadowCastingMode::Off);
    lr->SetReceiveShadows(false);
    if (mat) lr->SetSharedMaterial(mat);
    lr->SetPositions(points);
    return lr;
}

engine::LineRenderer* IceLineRendererTool::GetLineRenderer() const {
    return m_lineRenderer.Get();
}

void IceLineRendererTool::Show(float left, float right) {
    GetGameObject()->SetActive(true);
    // The spline is switched off once sampled; a second showing still finds it.
    m_spline = GetGameObject()->GetComponentInChildren<engine::SplineContainer>(true);
    AddLine();
    // Copied anew from the designer's curve, so marks from an earlier showing do not carry over.
    m_keyFrames = m_animCurve.Keys();
    FreshAnimCurve(left, right);
    engine::SplineContainer* s = m_spline.Get();
    // The stick travels by world distance along the spline itself, not along the sampled polyline.
    m_totalDistance = s && HasLine() ? s->GetLengthWorld() : 0.f;
}

void IceLineRendererTool::Hide() {
    GetGameObject()->SetActive(false);
    DeleteLine();
}

void IceLineRendererTool::FreshAnimCurve(float left, float right) {
    ApplyMarks(m_lineRenderer.Get(), m_keyFrames, m_animCurve, left, right);
}

// With a first key at 0, left 0.3 and right 0.8, key 0's width holds up to 0.3, key 1's from there
// to 0.8, and key 2's onward to the next key. The marks are also written back into the caller's
// keys.
void IceLineRendererTool::ApplyMarks(engine::LineRenderer* lr, std::vector<engine::Keyframe>& keyFrames,
                                     const engine::AnimationCurve& designer, float left, float right) {
    // Keys 1 and 2 are the marks; a curve without them keeps its shape.
    if (keyFrames.size() < 3) {
        if (lr && !keyFrames.empty()) lr->SetWidthCurve(designer);
        return;
    }
    keyFrames[1].time = left;
    keyFrames[2].time = right;
    // Sorted as a copy: the caller's list must keep its order, or keys 1 and 2 would no longer be
    // the marks on the next call.
    std::vector<engine::Keyframe> keys = keyFrames;
    // The marks are hard edges: every stretch holds its key's width up to the next key.
    for (auto& k : keys) {
        k.outTangent = std::numeric_limits<float>::infinity();
        k.inTangent = std::numeric_limits<float>::infinity();
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
    if (lr) lr->SetWidthCurve(engine::AnimationCurve(keys));
}

Vec3 IceLineRendererTool::GetPositionByDistance(float progress) {
    engine::SplineContainer* s = m_spline.Get();
    if (!s || !HasLine()) return GetTransform()->GetPosition();
    return s->GetPositionAtDistanceWorld(progress * m_totalDistance);
}

Vec3 IceLineRendererTool::GetTangentByDistance(float progress) {
    engine::SplineContainer* s = m_spline.Get();
    if (!s || !HasLine()) return Vec3(0.f);
    return s->GetTangentAtDistanceWorld(progress * m_totalDistance);
}

ENGINE_TYPE(IceLineRendererTool, "IceLineRendererTool", engine::Component) {
    t.Field("m_pieces", &IceLineRendererTool::m_pieces);
    t.Field("m_material", &IceLineRendererTool::m_material);
    t.Field("m_animCurve", &IceLineRendererTool::m_animCurve);
}
