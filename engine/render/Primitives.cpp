/*
 * Builds meshes by laying out vertices with their normals and UVs, then joining them with
 * triangles. Most shapes are rows of points that Builder::Grid links to their neighbours; cylinder
 * caps are fans, and IcoSphere splits the faces of an icosahedron and lists its triangles itself.
 * No shape has to care about winding, since Tri settles it from the vertex normals, which must
 * therefore be right before a triangle is added. Finish moves the arrays into the mesh, so a
 * Builder serves for one mesh only.
 */
#include "engine/render/Primitives.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace engine::Primitives {

namespace {

constexpr float kPi = 3.14159265358979f;

// v, n and uv run in parallel: Add appends to all three, so one index names the same vertex in
// each.
struct Builder {
    std::vector<Vec3> v, n;
    std::vector<Vec2> uv;
    std::vector<int> tri;

    int Add(const Vec3& p, const Vec3& normal, const Vec2& t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return static_cast<int>(v.size()) - 1;
    }
    // Adds a triangle, turning it so it faces along the vertices' normals (clockwise seen from outside).
    void Tri(int a, int b, int c) {
        const Vec3 fn = glm::cross(v[static_cast<size_t>(b)] - v[static_cast<size_t>(a)],
                                   v[static_cast<size_t>(c)] - v[static_cast<size_t>(a)]);
        // The cross product's length is twice the triangle's area. It is zero where corners
        // coincide, as in the row at the south pole of UVSphere, and such a triangle has no
        // direction to compare with the normals.
        if (glm::dot(fn, fn) < 1e-24f) return;  // degenerate (poles)
        const Vec3 avg = n[static_cast<size_t>(a)] + n[static_cast<size_t>(b)] + n[static_cast<size_t>(c)];
        // For a Quad of size 1 the first triangle gives fn = (0, 0, -1) and avg = (0, 0, -3); the
        // dot product is 3, so the order stays. A negative result means the triangle faces
        // inwards, and swapping two corners turns it round.
        if (glm::dot(fn, avg) < 0.f) std::swap(b, c);
        tri.insert(tri.end(), {a, b, c});
    }
    // Grid of (cols+1) x (rows+1) vertices starting at `base`, row-major.
    void Grid(int base, int cols, int rows) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                // Rows are cols + 1 vertices apart. With base 0 and cols 4, the cell at r = 1, c =
                // 2 has i0 = 7, i1 = 8, i2 = 12 and i3 = 13.
                const int i0 = base + r * (cols + 1) + c, i1 = i0 + 1, i2 = i0 + cols + 1, i3 = i2 + 1;
                Tri(i0, i2, i1);
                Tri(i1, i2, i3);
            }
    }
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto m = std::make_shared<Mesh>(name);
        // A 16-bit index goes no higher than 65535, so larger meshes switch to 32 bits before the
        // triangles are set.
        if (v.size() > 65535) m->SetIndexFormat(IndexFormat::UInt32);
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUV0(std::move(uv));
        m->SetTriangles(tri);
        // Comes last because tangents are worked out from the positions, normals, UVs and
        // triangles.
        m->RecalculateTangents();
        return m;
    }
};

}  // namespace

std::shared_ptr<Mesh> UVSphere(float radius, int lon, int lat) {
    // Three columns and two rows are the fewest that still enclose a volume.
    lon = std::max(lon, 3);
    lat = std::max(lat, 2);
    radius = std::max(radius, 1e-6f);
    Builder b;
    for (int r = 0; r <= lat; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(lat);
        const float theta = v * kPi;  // from the south pole up
        for (int c = 0; c <= lon; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(lon);
            const float phi = u * 2.f * kPi;
            // y runs from -1 at v = 0 through 0 at v = 0.5 to 1 at v = 1. Going round, u = 0 looks
            // along -X, 0.25 along -Z and 0.5 along +X.
            const Vec3 d(-std::sin(theta) * std::cos(phi), -std::cos(theta),
                         -std::sin(theta) * std::sin(phi));
            b.Add(d * radius, d, Vec2(u, v));
        }
    }
    b.Grid(0, lon, lat);
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> IcoSphere(float radius, int subdivisions) {
    // Faces grow as 20 * 4^n, so level 6 already has 81920 faces and 40962 vertices.
    subdivisions = std::clamp(subdivisions, 0, 6);
    radius = std::max(radius, 1e-6f);
    // The golden ratio: corners built from 0, 1 and t in turn form a regular icosahedron, and
    // normalising them puts them on the unit sphere.
    const float t = (1.f + std::sqrt(5.f)) / 2.f;
    std::vector<Vec3> pts = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                             {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    for (auto& p : pts)
        p = glm::normalize(p);
    std::vector<glm::ivec3> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                     {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                     {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                     {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (int s = 0; s < subdivisions; ++s) {
        // Two faces share each edge, so the midpoint is remembered and used by both. The first
        // level then adds 30 points to the 12, where splitting each face alone would add 60 and
        // leave the faces unconnected.
        std::map<std::pair<int, int>, int> mid;
        auto midpoint = [&](int a, int c) {
            // Sorted, because the two neighbours walk the edge in opposite directions: (3, 7) and
            // (7, 3) must find the same entry.
            const auto key = std::minmax(a, c);
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            // Normalising pushes the midpoint of the straight edge out onto the sphere; without it
            // the faces would be split but stay flat.
            pts.push_back(glm::normalize(pts[static_cast<size_t>(a)] + pts[static_cast<size_t>(c)]));
            const int idx = static_cast<int>(pts.size()) - 1;
            mid.emplace(key, idx);
            return idx;
        };
        std::vector<glm::ivec3> next;
        next.reserve(faces.size() * 4);
        for (const auto& f : faces) {
            const int a = midpoint(f.x, f.y), bb = midpoint(f.y, f.z), c = midpoint(f.z, f.x);
            // Three triangles at the corners and one in the middle, all wound like the face they
            // replace.
            next.insert(next.end(), {{f.x, a, c}, {f.y, bb, a}, {f.z, c, bb}, {a, bb, c}});
        }
        faces = std::move(next);
    }
    Builder b;
    for (const Vec3& d : pts) {
        // atan2 gives -pi to pi, which becomes u from 0 to 1: +X gets 0.5 and +Z gets 0.75.
        const float u = 0.5f + std::atan2(d.z, d.x) / (2.f * kPi);
        // Rounding can leave y a hair beyond 1, where asin would return NaN.
        const float v = 0.5f + std::asin(std::clamp(d.y, -1.f, 1.f)) / kPi;
        b.Add(d * radius, d, Vec2(u, v));
    }
    for (const auto& f : faces)
        b.Tri(f.x, f.y, f.z);
    return b.Finish("IcoSphere");
}

std::shared_ptr<Mesh> Cube(const Vec3& size) {
    const Vec3 h = glm::max(size, Vec3(1e-6f)) * 0.5f;
    Builder b;
    // normal, u axis, v axis per face
    const Vec3 faces[6][3] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                              {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                              {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    for (const auto& f : faces) {
        // Each face gets four vertices of its own, so corners are not shared and every face keeps
        // its flat normal.
        const int base = static_cast<int>(b.v.size());
        for (int j = 0; j <= 1; ++j)
            for (int i = 0; i <= 1; ++i) {
                const float su = i ? 1.f : -1.f, sv = j ? 1.f : -1.f;
                // The sum is a corner of a cube from -1 to 1, then scaled per axis. For size (2,
                // 4, 6), the first face with su = sv = 1 gives (1, 1, -1) * (1, 2, 3) = (1, 2,
                // -3).
                b.Add((f[0] + f[1] * su + f[2] * sv) * h, f[0],
                      Vec2(static_cast<float>(i), static_cast<float>(j)));
            }
        b.Grid(base, 1, 1);
    }
    return b.Finish("Cube");
}

namespace {
// Adds a centre and a rim of its own instead of reusing the side's vertices, because the normals
// here point along Y and sharing them would round off the edge.
void Cap(Builder& b, float y, float radius, int segments, bool top) {
    const Vec3 n(0, top ? 1.f : -1.f, 0);
    const int centre = b.Add(Vec3(0, y, 0), n, Vec2(0.5f));
    const int first = static_cast<int>(b.v.size());
    for (int c = 0; c <= segments; ++c) {
        const float phi = static_cast<float>(c) / static_cast<float>(segments) * 2.f * kPi;
        const float x = std::cos(phi), z = std::sin(phi);
        // The UVs cut a disc out of the texture: the centre is at 0.5, 0.5 and the rim touches the
        // borders.
        b.Add(Vec3(x * radius, y, z * radius), n, Vec2(0.5f + x * 0.5f, 0.5f + z * 0.5f));
    }
    // The fan runs the same way round for both caps and by itself faces down, so Tri keeps the
    // bottom one and flips the top one.
    for (int c = 0; c < segments; ++c)
        b.Tri(centre, first + c, first + c + 1);
}
}  // namespace

std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    radius = std::max(radius, 1e-6f);
    height = std::max(height, 1e-6f);
    Builder b;
    for (int r = 0; r <= 1; ++r)
        for (int c = 0; c <= segments; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(segments);
            const float phi = u * 2.f * kPi;
            const Vec3 d(std::cos(phi), 0, std::sin(phi));
            b.Add(Vec3(d.x * radius, (static_cast<float>(r) - 0.5f) * height, d.z * radius), d,
                  Vec2(u, static_cast<float>(r)));
        }
    // The side's vertices were added first, so its grid starts at 0; each cap finds its own start
    // from the size of the list.
    b.Grid(0, segments, 1);
    Cap(b, -height * 0.5f, radius, segments, false);
    Cap(b, height * 0.5f, radius, segments, true);
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 1);
    radius = std::max(radius, 1e-6f);
    height = std::max(height, 2.f * radius);
    // With height 2 and radius 0.5 this is 0.5. At the smallest height it is 0: the two equators
    // coincide, the band between them is dropped and a sphere remains.
    const float half = height * 0.5f - radius;  // centre of each hemisphere
    Builder b;
    // Rings from the bottom pole to the top pole; the two equators repeat for the straight part.
    std::vector<std::pair<float, float>> rings;  // (theta from the south pole, y offset)
    for (int r = 0; r <= capRings; ++r)
        rings.emplace_back(static_cast<float>(r) / capRings * kPi * 0.5f, -half);
    for (int r = 0; r <= capRings; ++r)
        rings.emplace_back(kPi * 0.5f + static_cast<float>(r) / capRings * kPi * 0.5f, half);
    // With capRings = 8 there are 18 rings, so 17 rows: 8 for each hemisphere and 1 for the
    // straight part.
    const int rows = static_cast<int>(rings.size()) - 1;
    for (int r = 0; r <= rows; ++r) {
        const auto [theta, yoff] = rings[static_cast<size_t>(r)];
        for (int c = 0; c <= segments; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(segments);
            const float phi = u * 2.f * kPi;
            const Vec3 d(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
            const Vec3 p = d * radius + Vec3(0, yoff, 0);
            // v follows the height, not the ring number, so it runs evenly from 0 at the bottom
            // pole to 1 at the top however the rings are spaced.
            b.Add(p, d, Vec2(u, (p.y + height * 0.5f) / height));
        }
    }
    b.Grid(0, segments, rows);
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> Plane(float size, int subdivisions) {
    // The upper limit already means 1025 * 1025 vertices, a little over a million.
    subdivisions = std::clamp(subdivisions, 1, 1024);
    size = std::max(size, 1e-6f);
    Builder b;
    for (int r = 0; r <= subdivisions; ++r)
        for (int c = 0; c <= subdivisions; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(subdivisions);
            const float v = static_cast<float>(r) / static_cast<float>(subdivisions);
            b.Add(Vec3((u - 0.5f) * size, 0, (v - 0.5f) * size), Vec3(0, 1, 0), Vec2(u, v));
        }
    b.Grid(0, subdivisions, subdivisions);
    return b.Finish("Plane");
}

std::shared_ptr<Mesh> Quad(float size) {
    size = std::max(size, 1e-6f);
    Builder b;
    for (int r = 0; r <= 1; ++r)
        for (int c = 0; c <= 1; ++c)
            b.Add(Vec3((static_cast<float>(c) - 0.5f) * size, (static_cast<float>(r) - 0.5f) * size, 0),
                  Vec3(0, 0, -1), Vec2(static_cast<float>(c), static_cast<float>(r)));
    b.Grid(0, 1, 1);
    return b.Finish("Quad");
}

std::shared_ptr<Mesh> Torus(float R, float r, int majorSegments, int minorSegments) {
    majorSegments = std::max(majorSegments, 3);
    minorSegments = std::max(minorSegments, 3);
    R = std::max(R, 1e-6f);
    // A tube no thicker than the ring's radius cannot reach across the axis and run through
    // itself.
    r = std::clamp(r, 1e-6f, R);
    Builder b;
    // Both loops include their end value, so the first ring and first column are repeated with v =
    // 1 and u = 1; without them the texture would run backwards across the last cells.
    for (int j = 0; j <= minorSegments; ++j) {
        const float v = static_cast<float>(j) / static_cast<float>(minorSegments);
        const float psi = v * 2.f * kPi;
        for (int i = 0; i <= majorSegments; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(majorSegments);
            const float phi = u * 2.f * kPi;
            const Vec3 ring(std::cos(phi), 0, std::sin(phi));
            const Vec3 n = ring * std::cos(psi) + Vec3(0, std::sin(psi), 0);
            // `ring` points from the axis to the middle of the tube, and n from there to the
            // surface. With R = 0.5 and r = 0.2, psi = 0 lies 0.7 from the axis and half a turn
            // later 0.3.
            b.Add(ring * R + n * r, n, Vec2(u, v));
        }
    }
    b.Grid(0, majorSegments, minorSegments);
    return b.Finish("Torus");
}

std::shared_ptr<Mesh> Lathe(std::span<const Vec2> profile, int segments) {
    segments = std::max(segments, 3);
    Builder b;
    const int n = static_cast<int>(profile.size());
    // One point spans no surface, so the result is a mesh without vertices, not null.
    if (n < 2) return b.Finish("Lathe");
    // Profile normals: the segment direction turned outwards, averaged at inner points.
    std::vector<Vec2> pn(static_cast<size_t>(n), Vec2(0));
    std::vector<float> len(static_cast<size_t>(n), 0.f);
    for (int i = 0; i + 1 < n; ++i) {
        const Vec2 d = profile[static_cast<size_t>(i) + 1] - profile[static_cast<size_t>(i)];
        const float l = glm::length(d);
        len[static_cast<size_t>(i) + 1] = len[static_cast<size_t>(i)] + l;
        // A repeated point has no direction and adds no normal. This allows a hard edge: list the
        // point twice, and each copy takes the normal of the segment on its own side.
        if (l < 1e-12f) continue;
        // The direction turned a quarter clockwise: a segment straight up, (0, 1), gives (1, 0),
        // away from the axis.
        const Vec2 sn(d.y / l, -d.x / l);
        pn[static_cast<size_t>(i)] += sn;
        pn[static_cast<size_t>(i) + 1] += sn;
    }
    // Keeps the division for v valid when all the points coincide.
    const float total = std::max(len.back(), 1e-12f);
    for (int j = 0; j < n; ++j) {
        Vec2 q = pn[static_cast<size_t>(j)];
        const float l = glm::length(q);
        // The sum is zero where the profile doubles back on itself or no segment gave a normal;
        // pointing away from the axis is the fallback.
        q = l > 1e-12f ? q / l : Vec2(1, 0);
        const Vec2 p = profile[static_cast<size_t>(j)];
        for (int c = 0; c <= segments; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(segments);
            const float phi = u * 2.f * kPi;
            const float cs = std::cos(phi), sn = std::sin(phi);
            // Turns the profile point and its normal about Y by the same angle, so the normal
            // needs no further scaling.
            b.Add(Vec3(p.x * cs, p.y, p.x * sn), Vec3(q.x * cs, q.y, q.x * sn),
                  Vec2(u, len[static_cast<size_t>(j)] / total));
        }
    }
    b.Grid(0, segments, n - 1);
    return b.Finish("Lathe");
}

}  // namespace engine::Primitives
