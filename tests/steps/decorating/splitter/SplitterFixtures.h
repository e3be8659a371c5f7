#pragma once
// Small meshes whose cuts have known answers, shared by the splitter tests.

#include <memory>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/Mesh.h"

namespace splitter_test {

inline std::shared_ptr<engine::Mesh> MakeMesh(std::vector<engine::Vec3> v, std::vector<int> tris) {
    auto m = std::make_shared<engine::Mesh>("fixture");
    m->SetVertices(std::move(v));
    m->SetTriangles(tris);
    return m;
}

// A closed prism over a polygon in the xz plane (counter-clockwise seen from +y), from y = -1 to y = 1,
// positions only unless normals are asked for.
inline std::shared_ptr<engine::Mesh> Prism(const std::vector<engine::Vec2>& poly, bool withNormals = false) {
    std::vector<engine::Vec3> v;
    std::vector<int> t;
    const int n = static_cast<int>(poly.size());
    for (const engine::Vec2& p : poly)
        v.push_back(engine::Vec3(p.x, -1.f, p.y));
    for (const engine::Vec2& p : poly)
        v.push_back(engine::Vec3(p.x, 1.f, p.y));
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        t.insert(t.end(), {i, j, n + j, i, n + j, n + i});
    }
    auto m = MakeMesh(std::move(v), std::move(t));
    if (withNormals) m->RecalculateNormals();
    return m;
}

}  // namespace splitter_test
