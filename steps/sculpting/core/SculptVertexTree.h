#pragma once
// A bounding-box tree over the sculptable vertices, so a stroke projects only the vertices whose box
// reaches the brush circle on screen. Each box holds its vertices' whole path from the start pose to the
// end pose (where any weight can put them) and their current positions, so strokes never refresh it.

#include <span>
#include <vector>

#include "engine/math/Types.h"

class ViewportProjector;

class SculptVertexTree {
public:
    static constexpr int kLeafSize = 32;

    // Boxes over start + offset × [0, 1] and the current positions; all three of one length.
    void Build(std::span<const engine::Vec3> start, std::span<const engine::Vec3> offsets,
               std::span<const engine::Vec3> current);
    // Widens the boxes to hold positions moved off the start-to-end path (the lip filler's extrusion).
    void Include(std::span<const engine::Vec3> current);
    void Clear();
    bool Empty() const { return nodes_.empty(); }
    int VertexCount() const { return static_cast<int>(order_.size()); }

    // Appends every vertex that may project within `radius` of `brush` (distances scaled by `ratio`, as
    // the brush measures them). Conservative: a vertex left out is surely outside.
    void Candidates(const ViewportProjector& proj, engine::Vec2 brush, engine::Vec2 ratio, float radius,
                    std::vector<int>& out) const;

private:
    struct Node {
        engine::Vec3 mn, mx;
        int begin = 0, end = 0;     // into order_
        int left = -1, right = -1;  // children; -1 for a leaf
    };
    int BuildNode(int begin, int end, std::span<const engine::Vec3> centres);
    // Boxes over a[i]..b[i] per vertex; widen keeps what the boxes held already.
    void Fit(std::span<const engine::Vec3> a, std::span<const engine::Vec3> b, bool widen);
    bool MayReach(const Node& n, const ViewportProjector& proj, engine::Vec2 brush, engine::Vec2 ratio,
                  float r2) const;

    std::vector<Node> nodes_;
    std::vector<int> order_;  // vertex indices, leaf by leaf, ascending within a leaf
};
