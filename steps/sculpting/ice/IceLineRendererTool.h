#pragma once
// The cutting line of an ice cut: the outline of a flat mesh becomes a closed spline, sampled into a drawn
// line whose width curve marks the part already cut; a progress 0..1 maps to a point and a tangent on it.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Types.h"

namespace engine {
class LineRenderer;
class Material;
class Mesh;
class SplineContainer;
class Transform;
}  // namespace engine

class IceLineRendererTool : public engine::Component {
public:
    // One edge of the mesh while the outline is found: its vertices in the order met and its triangles.
    struct Line {
        std::pair<int, int> line{0, 0};
        int triangleCount = 0;
        std::vector<int> triangleIndexs;
        static int64_t LineID(int a, int b) {
            return static_cast<int64_t>(std::min(a, b)) + static_cast<int64_t>(std::max(a, b)) * 10000000;
        }
    };
    using Edge = std::pair<int, int>;

    int m_pieces = 200;
    engine::Ref<engine::Material> m_material;
    engine::AnimationCurve m_animCurve;

    virtual void Show(float left, float right);
    virtual void Hide();
    void FreshAnimCurve(float left, float right);
    engine::Vec3 GetPositionByDistance(float progress);
    engine::Vec3 GetTangentByDistance(float progress);
    bool HasLine() const { return !m_totalVertices.empty(); }
    float TotalDistance() const { return m_totalDistance; }
    const std::vector<engine::Vec3>& Samples() const { return m_totalVertices; }
    engine::LineRenderer* GetLineRenderer() const;

    // Edges used by one triangle only, in the order their keys were first stored.
    static std::vector<Edge> TrianglesEdgeAnalysis1(const std::vector<int>& triangles);
    // The outline edges chained into polylines of vertex indices (first match wins, as the linear search).
    static std::vector<std::vector<int>> SpliteLines(std::vector<Edge> edges);
    // The same chains by a linear search over the remaining edges: the slow reference form.
    static std::vector<std::vector<int>> SpliteLinesLinear(std::vector<Edge> edges);
    static std::vector<std::vector<engine::Vec3>> TrianglesAndVerticesEdge(
        const std::vector<engine::Vec3>& vertices, const std::vector<int>& triangles);

    // Shared with the stand-alone cut: the outline of a mesh as the spline's control points (false when it
    // has none), old drawn lines removed from under a parent, and a new drawn line made there.
    static bool AddLine(const engine::Mesh& mesh, engine::SplineContainer& spline);
    static void DeleteLine(engine::Transform* parent);
    static engine::LineRenderer* AddSingleLine(int index, const std::vector<engine::Vec3>& points,
                                               engine::Transform* parent, engine::Material* material,
                                               bool setScale);
    // Samples 0..pieces of the spline, both ends included, in the space of `into`.
    static std::vector<engine::Vec3> Sample(engine::SplineContainer& spline, int pieces,
                                            engine::Transform* into);
    // Keys 1 and 2 of `keys` move to left and right; the line's width curve becomes the marked curve.
    static void ApplyMarks(engine::LineRenderer* lr, std::vector<engine::Keyframe>& keys,
                           const engine::AnimationCurve& designer, float left, float right);

protected:
    void AddLine();
    void DeleteLine();

    engine::Ref<engine::SplineContainer> m_spline;
    engine::Ref<engine::LineRenderer> m_lineRenderer;
    std::vector<engine::Keyframe> m_keyFrames;
    std::vector<engine::Vec3> m_totalVertices;
    float m_totalDistance = 0.f;
};
