/*
 * Builds small indexed meshes as plain arrays, which a test can bake into a surface map directly
 * or copy into an engine mesh. Positions and UVs run in parallel, one entry per vertex, and three
 * consecutive indices make one triangle.
 */
#pragma once
// Small meshes with UV layouts for the painting tests.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "engine/math/Types.h"

namespace painttest {

struct TestMesh {
    std::vector<engine::Vec3> positions;
    std::vector<engine::Vec2> uvs;
    std::vector<uint32_t> indices;
};

// Unit quad in the XY plane, (0,0)-(size,size), UV 0..1; two triangles.
inline TestMesh Quad(float size = 1.f) {
    TestMesh m;
    m.positions = {{0, 0, 0}, {size, 0, 0}, {size, size, 0}, {0, size, 0}};
    m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Both triangles share the diagonal from corner 0 to corner 2: triangle 0 lies below it and
    // triangle 1 above, the order that ownership checks by triangle index rely on.
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

// Latitude-longitude sphere with a seam at u = 0/1.
inline TestMesh Sphere(int rings, int segments, float radius = 1.f) {
    TestMesh m;
    for (int r = 0; r <= rings; ++r) {
        float v = static_cast<float>(r) / static_cast<float>(rings);
        float theta = v * std::numbers::pi_v<float>;
        // The last column repeats the first one's place, within rounding, but with u = 1, so no
        // triangle runs backwards across the texture.
        for (int s = 0; s <= segments; ++s) {
            float u = static_cast<float>(s) / static_cast<float>(segments);
            float phi = u * 2.f * std::numbers::pi_v<float>;
            m.positions.push_back(radius * engine::Vec3(std::sin(theta) * std::cos(phi), -std::cos(theta),
                                                        std::sin(theta) * std::sin(phi)));
            m.uvs.push_back({u, v});
        }
    }
    uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r < static_cast<uint32_t>(rings); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
        }
    }
    return m;
}

}  // namespace painttest
