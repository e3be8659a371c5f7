/*
 * Keeps the state that passes from the cut to the capping. MeshSplit fills _edges, and
 * MeshCreateCaps links them into borders, cuts those into triList and adds the result to the
 * container. Borders hold indices into _edges, not copies, so edges are appended during capping
 * but not removed.
 */
#pragma once
// Cuts a triangle mesh with a plane into the upper half (where the normal points) and the lower half, and
// can close both cut faces with ear-cut caps that cope with concave sections.

#include <list>
#include <vector>

#include "engine/math/Types.h"
#include "steps/decorating/splitter/IMeshSplitter.h"
#include "steps/decorating/splitter/MeshContainer.h"
#include "steps/decorating/splitter/PlaneMath.h"
#include "steps/decorating/splitter/SplitterHelper.h"

namespace MeshSplitting {

class MeshSplitterConcave : public IMeshSplitter {
public:
    // One segment of a cut border, in the 2D coordinates of the cap plane.
    class Edge {
    public:
        // Container indices of the cut vertices at the two ends, used to copy their attributes to
        // the cap.
        int IndexLeft = 0;
        int IndexRight = 0;
        engine::Vec2 UVLeft{0.f}, UVRight{0.f};

        const engine::Vec2& Left() const { return left_; }
        const engine::Vec2& Right() const { return right_; }
        // Moving an end clears the cached normal, which is then computed again when next asked
        // for.
        void SetLeft(const engine::Vec2& v) {
            left_ = v;
            normal_ = engine::Vec2(0.f);
        }
        void SetRight(const engine::Vec2& v) {
            right_ = v;
            normal_ = engine::Vec2(0.f);
        }
        // Not const, because it fills the cached normal when needed.
        const engine::Vec2& Normal();
        bool EdgeIntersect(const Edge& other) const;
        void Flip();
        bool SameVectors(const Edge& other) const;
        static Edge MeltEdges(const Edge& a, const Edge& b);
        static Edge CloseEdges(const Edge& a, const Edge& b);

    private:
        void CalculateNormal();
        engine::Vec2 left_{0.f}, right_{0.f}, normal_{0.f};
    };

    // When false, cap vertices take their UV from the cut vertices. SetCapUV must come before
    // MeshCreateCaps to have an effect.
    bool UseCapUV = false;
    bool CustomUV = false;
    engine::Vec2 CapUVMin{0.f, 0.f};
    engine::Vec2 CapUVMax{1.f, 1.f};

    MeshSplitterConcave(MeshContainer& mesh, const PlaneMath& splitPlane, const engine::Quat& splitRotation);

    void SetCapUV(bool useCapUV, bool customUV, engine::Vec2 uvMin, engine::Vec2 uvMax) override;
    void MeshSplit() override;
    void MeshCreateCaps() override;

    template <class T>
    static typename std::list<T>::iterator LLCircularNext(std::list<T>& list,
                                                          typename std::list<T>::iterator it) {
        // Wraps past the end to the first element. The list must not be empty.
        ++it;
        return it == list.end() ? list.begin() : it;
    }
    template <class T>
    static typename std::list<T>::iterator LLCircularPrevious(std::list<T>& list,
                                                              typename std::list<T>::iterator it) {
        // Stepping back from end() gives the last element, so the first wraps round to it.
        if (it == list.begin()) it = list.end();
        return --it;
    }

    // After capping this also holds the merged and closing edges, and earlier ones may have been
    // flipped.
    const std::vector<Edge>& GetEdges() const { return _edges; }
    // Cutting the triangles consumes the borders, so after capping only the edges left over remain
    // in them.
    const std::list<std::list<int>>& GetBorders() const { return linkedBorders; }
    // Names the vertices of the cut, not the copies made for the caps.
    const std::vector<int>& GetCapTriangles() const { return triList; }
    const std::vector<engine::Vec2>& GetCapUVs() const { return uvList; }

    static int TestInnerSide(Edge& current, const Edge& next, bool cw);

private:
    void SplitTriangle(int offset);
    void AddEdge(int d, int e);
    void CalculateRotatedEdges();
    void LinkEdges();
    void CheckNormals();
    void CreateUVs();
    void CreateTriangles();
    void CreateBorderTriangles(std::list<int>& border);
    void AddTrianglesToMesh();
    bool TestNewEdgeIntersect(const Edge& edge, const std::list<int>& border) const;
    void AddTriangle(const Edge& e1, const Edge& e2, const Edge& e3);
    bool Meets(const engine::Vec2& a, const engine::Vec2& b) const {
        return SplitterHelper::CompareVector2(a, b);
    }

    // Held by reference, so the container and the plane must outlive this object.
    MeshContainer& _mesh;
    const PlaneMath& _splitPlane;
    engine::Quat _splitRotation;
    engine::Quat _ownRotation;
    std::vector<Edge> _edges;
    // Scratch values for the triangle being cut, overwritten for each one.
    int triIndicies[3] = {0, 0, 0};
    float lineLerp[3] = {0.f, 0.f, 0.f};
    bool lineHit[3] = {false, false, false};
    engine::Vec3 triVertices[3];
    int smallTri[3] = {0, 0, 0};
    int bigTri[6] = {0, 0, 0, 0, 0, 0};
    std::list<std::list<int>> linkedBorders;
    std::vector<int> triList;
    // Runs parallel to triList, and stays empty unless UseCapUV is set.
    std::vector<engine::Vec2> uvList;
};

}  // namespace MeshSplitting
