/*
 * Bakes a UV layout into a per-texel owner table and rows of equally owned texels, then answers
 * point and ray queries against the mesh's current positions. Build rasterises the UV triangles,
 * groups the rows by triangle, then calls BuildTree for the tree's shape and Refit for its boxes.
 * Two numberings run side by side: triangles_, order_ and the per-triangle boxes use the baked
 * index, which skips triangles without UV area, while owner_, runs_ and ray hits carry the source
 * index; sourceTriangle_ links the two. Boxes follow moved vertices only after Refit.
 */
#include "engine/paint/TexelSurfaceMap.h"

#include <limits>
#include <numeric>

namespace engine {

namespace {

// Signed: twice the area of the triangle spanned by a and b, with the sign giving the winding, and
// zero when they are parallel.
float Cross2(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Projects p onto the line through a and b and clamps to its ends, so beyond an end the distance
// is to that end point. When a equals b, t is 0 and the result is the distance to a.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * t));
}

constexpr int kLeafSize = 4;

}  // namespace

// A zero width_ makes IsBuilt() false and OwnerOf answer -1, so queries on a cleared map stop
// before they read the emptied arrays.
void TexelSurfaceMap::Clear() {
    width_ = height_ = 0;
    vertexCount_ = 0;
    mappedTexels_ = 0;
    triangles_.clear();
    runs_.clear();
    owner_.clear();
    order_.clear();
    nodes_.clear();
    triMin_.clear();
    triMax_.clear();
}

bool TexelSurfaceMap::Build(std::span<const Vec3> positions, std::span<const Vec2> uvs,
                            std::span<const uint32_t> indices, int width, int height, int dilation) {
    // Clearing first means each early return below leaves an unbuilt map, not the previous bake.
    Clear();
    if (width <= 0 || height <= 0 || uvs.size() != positions.size() || indices.size() % 3 != 0) return false;
    // Checked once here because the code below indexes without bounds checks; uvs and positions
    // have equal sizes, so one test covers both.
    for (uint32_t i : indices) {
        if (i >= positions.size()) return false;
    }
    const size_t texelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    dilation = std::max(dilation, 0);
    std::vector<int32_t> owner(texelCount, -1);
    std::vector<float> ownerDistance(texelCount, std::numeric_limits<float>::infinity());

    const size_t triCount = indices.size() / 3;
    std::vector<Tri> tris;
    tris.reserve(triCount);
    std::vector<int32_t> sourceIndex;  // tris[k] came from source triangle sourceIndex[k]
    sourceIndex.reserve(triCount);
    const float fw = static_cast<float>(width), fh = static_cast<float>(height);

    for (size_t t = 0; t < triCount; ++t) {
        uint32_t i0 = indices[3 * t], i1 = indices[3 * t + 1], i2 = indices[3 * t + 2];
        // Texel space: texel (x, y) has its centre at (x, y).
        auto toTexel = [&](Vec2 uv) { return Vec2(uv.x * fw - 0.5f, uv.y * fh - 0.5f); };
        // With width 8, u = 0.5 becomes 3.5, halfway between the centres of texels 3 and 4.
        Vec2 ta = toTexel(uvs[i0]), tb = toTexel(uvs[i1]), tc = toTexel(uvs[i2]);
        Vec2 e1 = tb - ta, e2 = tc - ta;
        float det = Cross2(e1, e2);
        // Mirrored UVs give a negative det and are kept: dividing by the signed value still yields
        // positive weights inside. The negated comparison also skips a NaN.
        if (!(std::fabs(det) > 1e-12f)) continue;  // no area in UV space: nothing to paint there
        // b1 = cross(X - ta, e2) / det, b2 = cross(e1, X - ta) / det, written as affine forms of X, Y.
        Tri tri{};
        tri.i0 = i0;
        tri.i1 = i1;
        tri.i2 = i2;
        // For corners (0,0), (4,0), (0,4) det is 16, k1 is (0.25, 0, 0) and k2 is (0, 0.25, 0), so
        // texel (1, 2) gets b1 = 0.25, b2 = 0.5 and b0 = 0.25.
        tri.k1 = Vec3(e2.y / det, -e2.x / det, (ta.y * e2.x - ta.x * e2.y) / det);
        tri.k2 = Vec3(-e1.y / det, e1.x / det, (ta.x * e1.y - ta.y * e1.x) / det);
        const int32_t self = static_cast<int32_t>(tris.size());
        tris.push_back(tri);
        sourceIndex.push_back(static_cast<int32_t>(t));

        Vec2 mn = glm::min(ta, glm::min(tb, tc)) - Vec2(static_cast<float>(dilation));
        Vec2 mx = glm::max(ta, glm::max(tb, tc)) + Vec2(static_cast<float>(dilation));
        // Rounding inward keeps only texel centres within the widened box: 1.3 to 4.7 gives texels
        // 2 to 4. Clamping to the texture means seams do not wrap round its edges.
        int x0 = std::max(0, static_cast<int>(std::ceil(mn.x))),
            x1 = std::min(width - 1, static_cast<int>(std::floor(mx.x)));
        int y0 = std::max(0, static_cast<int>(std::ceil(mn.y))),
            y1 = std::min(height - 1, static_cast<int>(std::floor(mx.y)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float fx = static_cast<float>(x), fy = static_cast<float>(y);
                float b1 = tri.k1.x * fx + tri.k1.y * fy + tri.k1.z;
                float b2 = tri.k2.x * fx + tri.k2.y * fy + tri.k2.z;
                float b0 = 1.f - b1 - b2;
                // The small negative tolerance keeps a texel centre on an edge shared by two
                // triangles from being rejected by both through rounding.
                const float eps = -1e-6f;
                float dist;
                if (b0 >= eps && b1 >= eps && b2 >= eps) {
                    dist = 0.f;
                } else {
                    if (dilation == 0) continue;
                    Vec2 p(fx, fy);
                    dist = std::min(
                        {SegmentDistance(p, ta, tb), SegmentDistance(p, tb, tc), SegmentDistance(p, tc, ta)});
                    if (dist > static_cast<float>(dilation)) continue;
                }
                size_t idx = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
                // Inside texels go to the first triangle that holds them; seam texels to the nearest.
                if (dist < ownerDistance[idx]) {
                    // A stored 0 cannot be beaten, while a seam claim of 1.4 still yields to a
                    // later triangle that contains the texel. On equal distances the earlier
                    // triangle keeps it.
                    ownerDistance[idx] = dist;
                    owner[idx] = self;
                }
            }
        }
    }

    // Rows of equal owner, then grouped by triangle (counting sort keeps rows in texel order).
    std::vector<TexelRun> rows;
    // Rows restart at each y, so a run never crosses a texture line; the queries rely on this when
    // they take one y for the whole run.
    for (int y = 0; y < height; ++y) {
        size_t base = static_cast<size_t>(y) * static_cast<size_t>(width);
        int x = 0;
        while (x < width) {
            int32_t o = owner[base + static_cast<size_t>(x)];
            int start = x;
            while (x < width && owner[base + static_cast<size_t>(x)] == o)
                ++x;
            if (o >= 0) rows.push_back({static_cast<int32_t>(base) + start, x - start, o});
        }
    }
    // Counts are stored one slot up so that the prefix sum turns them into start offsets. Rows
    // owned by 1, 0, 1 give {0, 1, 2}, then {0, 1, 3}: triangle 0 starts at 0 with one row,
    // triangle 1 at 1 with two.
    std::vector<int32_t> counts(tris.size() + 1, 0);
    for (const TexelRun& r : rows)
        counts[static_cast<size_t>(r.triangle) + 1]++;
    for (size_t i = 1; i < counts.size(); ++i)
        counts[i] += counts[i - 1];
    for (size_t t = 0; t < tris.size(); ++t) {
        tris[t].firstRun = counts[t];
        tris[t].runCount = counts[t + 1] - counts[t];
    }
    runs_.resize(rows.size());
    std::vector<int32_t> fill(counts.begin(), counts.end() - 1);
    int64_t mapped = 0;
    for (Tri& tri : tris)
        tri.baryBox = Vec4(0.f, 0.f, 1.f, 1.f);
    for (const TexelRun& r : rows) {
        runs_[static_cast<size_t>(fill[static_cast<size_t>(r.triangle)]++)] = r;
        mapped += r.count;
        Tri& tri = tris[static_cast<size_t>(r.triangle)];
        float y = static_cast<float>(r.texel / width);
        // b1 and b2 change linearly along a row, so its two end texels hold the extremes and the
        // middle need not be visited.
        for (int end = 0; end < 2; ++end) {
            float x = static_cast<float>(r.texel % width + (end ? r.count - 1 : 0));
            float b1 = tri.k1.x * x + tri.k1.y * y + tri.k1.z;
            float b2 = tri.k2.x * x + tri.k2.y * y + tri.k2.z;
            tri.baryBox = Vec4(std::min(tri.baryBox.x, b1), std::min(tri.baryBox.y, b2),
                               std::max(tri.baryBox.z, b1), std::max(tri.baryBox.w, b2));
        }
    }
    // Owners are kept as source triangle indices: that is what ray hits report.
    for (int32_t& o : owner) {
        if (o >= 0) o = sourceIndex[static_cast<size_t>(o)];
    }
    // Must follow the grouping above, which uses r.triangle as an index into tris. From here on it
    // is not an index into triangles_.
    for (TexelRun& r : runs_)
        r.triangle = sourceIndex[static_cast<size_t>(r.triangle)];

    // The size, vertex count and triangles are set before the last two calls because Refit returns
    // at once on an unbuilt map or a vertex count that differs.
    width_ = width;
    height_ = height;
    vertexCount_ = static_cast<int>(positions.size());
    mappedTexels_ = mapped;
    triangles_ = std::move(tris);
    owner_ = std::move(owner);
    sourceTriangle_ = std::move(sourceIndex);
    BuildTree(positions);
    Refit(positions);
    return true;
}

int TexelSurfaceMap::OwnerOf(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return -1;
    return owner_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

// On failure out is left untouched. For a seam texel the weights fall outside 0 to 1, so the point
// lies in the triangle's plane but beyond its edge.
bool TexelSurfaceMap::SurfacePoint(std::span<const Vec3> positions, int x, int y, Vec3& out) const {
    int src = OwnerOf(x, y);
    if (src < 0 || !PositionsFit(positions)) return false;
    // Find the baked triangle of that source triangle (sorted, so a binary search).
    auto it = std::lower_bound(sourceTriangle_.begin(), sourceTriangle_.end(), src);
    if (it == sourceTriangle_.end() || *it != src) return false;
    const Tri& tri = triangles_[static_cast<size_t>(it - sourceTriangle_.begin())];
    float fx = static_cast<float>(x), fy = static_cast<float>(y);
    float b1 = tri.k1.x * fx + tri.k1.y * fy + tri.k1.z;
    float b2 = tri.k2.x * fx + tri.k2.y * fy + tri.k2.z;
    Vec3 a = positions[tri.i0];
    out = a + b1 * (positions[tri.i1] - a) + b2 * (positions[tri.i2] - a);
    return true;
}

void TexelSurfaceMap::TriangleBounds(std::span<const Vec3> positions, int t, Vec3& mn, Vec3& mx) const {
    const Tri& tri = triangles_[static_cast<size_t>(t)];
    Vec3 a = positions[tri.i0], b = positions[tri.i1], c = positions[tri.i2];
    mn = glm::min(a, glm::min(b, c));
    mx = glm::max(a, glm::max(b, c));
    // Seam texels extrapolate past the triangle: the corners of its barycentric range hold them all.
    Vec3 e1 = b - a, e2 = c - a;
    const Vec4& box = tri.baryBox;
    const float b1s[2] = {box.x, box.z}, b2s[2] = {box.y, box.w};
    for (float b1 : b1s) {
        for (float b2 : b2s) {
            Vec3 p = a + b1 * e1 + b2 * e2;
            mn = glm::min(mn, p);
            mx = glm::max(mx, p);
        }
    }
}

// Splits at the median centre with an explicit work list and fixes only the tree's shape; the node
// boxes stay unset until Refit. With no triangles nodes_ stays empty, which queries must test
// before reading node 0.
void TexelSurfaceMap::BuildTree(std::span<const Vec3> positions) {
    nodes_.clear();
    order_.resize(triangles_.size());
    std::iota(order_.begin(), order_.end(), 0);
    triMin_.assign(triangles_.size(), Vec3(0.f));
    triMax_.assign(triangles_.size(), Vec3(0.f));
    if (triangles_.empty()) return;
    std::vector<Vec3> centre(triangles_.size());
    for (size_t t = 0; t < triangles_.size(); ++t) {
        const Tri& tri = triangles_[t];
        centre[t] = (positions[tri.i0] + positions[tri.i1] + positions[tri.i2]) / 3.f;
    }
    struct Pending {
        int32_t node, first, count;
    };
    nodes_.push_back({});
    std::vector<Pending> work{{0, 0, static_cast<int32_t>(order_.size())}};
    while (!work.empty()) {
        Pending job = work.back();
        work.pop_back();
        if (job.count <= kLeafSize) {
            nodes_[static_cast<size_t>(job.node)].first = job.first;
            nodes_[static_cast<size_t>(job.node)].count = job.count;
            continue;
        }
        auto begin = order_.begin() + job.first, end = begin + job.count;
        Vec3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
        for (auto it = begin; it != end; ++it) {
            mn = glm::min(mn, centre[static_cast<size_t>(*it)]);
            mx = glm::max(mx, centre[static_cast<size_t>(*it)]);
        }
        Vec3 ext = mx - mn;
        int axis = ext.x >= ext.y && ext.x >= ext.z ? 0 : (ext.y >= ext.z ? 1 : 2);
        auto mid = begin + job.count / 2;
        // Only the halves matter, so a partial sort is enough. Breaking ties by index gives a
        // strict order, so triangles with equal centres still split the same way each time.
        std::nth_element(begin, mid, end, [&](int32_t a, int32_t b) {
            float ca = centre[static_cast<size_t>(a)][axis], cb = centre[static_cast<size_t>(b)][axis];
            return ca < cb || (ca == cb && a < b);
        });
        // Both children are appended together so that the right one sits at left + 1. Nodes are
        // reached by index because push_back can move the array.
        int32_t left = static_cast<int32_t>(nodes_.size());
        nodes_.push_back({});
        nodes_.push_back({});
        nodes_[static_cast<size_t>(job.node)].first = left;
        nodes_[static_cast<size_t>(job.node)].count = 0;
        int32_t half = job.count / 2;
        work.push_back({left, job.first, half});
        work.push_back({left + 1, job.first + half, job.count - half});
    }
}

// Keeps the tree's shape and recomputes boxes, triangles first because the leaves are built from
// them. A different vertex count makes it do nothing.
void TexelSurfaceMap::Refit(std::span<const Vec3> positions) {
    if (!IsBuilt() || !PositionsFit(positions)) return;
    for (size_t t = 0; t < triangles_.size(); ++t)
        TriangleBounds(positions, static_cast<int>(t), triMin_[t], triMax_[t]);
    // Children always come after their parent, so one backward sweep updates every box.
    for (size_t n = nodes_.size(); n-- > 0;) {
        Node& node = nodes_[n];
        if (node.count > 0) {
            // An inverted box, so the first union replaces it entirely.
            node.mn = Vec3(std::numeric_limits<float>::max());
            node.mx = Vec3(-std::numeric_limits<float>::max());
            for (int32_t k = 0; k < node.count; ++k) {
                size_t t = static_cast<size_t>(order_[static_cast<size_t>(node.first + k)]);
                node.mn = glm::min(node.mn, triMin_[t]);
                node.mx = glm::max(node.mx, triMax_[t]);
            }
        } else {
            const Node& l = nodes_[static_cast<size_t>(node.first)];
            const Node& r = nodes_[static_cast<size_t>(node.first + 1)];
            node.mn = glm::min(l.mn, r.mn);
            node.mx = glm::max(l.mx, r.mx);
        }
    }
}

bool TexelSurfaceMap::Raycast(std::span<const Vec3> positions, Vec3 origin, Vec3 direction, float maxDistance,
                              SurfaceRayHit& hit) const {
    if (!IsBuilt() || nodes_.empty() || !PositionsFit(positions)) return false;
    float best = maxDistance;
    bool found = false;
    Vec3 inv(1.f / direction.x, 1.f / direction.y, 1.f / direction.z);
    // Popping an inner node and pushing two children adds one entry per level, and halving an
    // int32_t count down to leaves takes about 30 levels, so 64 entries suffice.
    int32_t stack[64];
    int sp = 0;
    stack[sp++] = 0;
    while (sp > 0) {
        const Node& node = nodes_[static_cast<size_t>(stack[--sp])];
        // Slab test (NaN-safe through min/max ordering).
        Vec3 t0 = (node.mn - origin) * inv, t1 = (node.mx - origin) * inv;
        Vec3 tmin = glm::min(t0, t1), tmax = glm::max(t0, t1);
        // The 0 drops boxes behind the origin, and best drops boxes beyond the nearest hit so far.
        float enter = std::max({tmin.x, tmin.y, tmin.z, 0.f});
        float exit = std::min({tmax.x, tmax.y, tmax.z, best});
        if (!(enter <= exit)) continue;
        if (node.count == 0) {
            stack[sp++] = node.first;
            stack[sp++] = node.first + 1;
            continue;
        }
        for (int32_t k = 0; k < node.count; ++k) {
            size_t t = static_cast<size_t>(order_[static_cast<size_t>(node.first + k)]);
            const Tri& tri = triangles_[t];
            Vec3 a = positions[tri.i0], e1 = positions[tri.i1] - a, e2 = positions[tri.i2] - a;
            Vec3 pv = glm::cross(direction, e2);
            float det = glm::dot(e1, pv);
            // The ray runs parallel to the triangle's plane, or the triangle has no area. Using
            // the absolute value lets both faces be hit.
            if (std::fabs(det) < 1e-20f) continue;
            float invDet = 1.f / det;
            Vec3 tv = origin - a;
            float u = glm::dot(tv, pv) * invDet;
            // Boxes include seam texels, but a hit must lie within the real triangle, so u and v
            // are held to its edges.
            if (u < 0.f || u > 1.f) continue;
            Vec3 qv = glm::cross(tv, e1);
            float v = glm::dot(direction, qv) * invDet;
            if (v < 0.f || u + v > 1.f) continue;
            float d = glm::dot(e2, qv) * invDet;
            if (d < 0.f || d > best) continue;
            best = d;
            found = true;
            hit.triangle = sourceTriangle_[t];
            // Counted in lengths of direction: with a direction of length 2, a distance of 3 is 6
            // mesh units away.
            hit.distance = d;
            hit.barycentric = Vec3(1.f - u - v, u, v);
            hit.point = origin + direction * d;
        }
    }
    return found;
}

}  // namespace engine
