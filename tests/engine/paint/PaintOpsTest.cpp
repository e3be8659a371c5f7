/*
 * Checks the mapping from texels to surface points, and the dabs, blends and counters built on it,
 * on raw vectors with no world or game object. A map is baked from positions, UVs and indices;
 * later queries are handed the positions again, so they can follow a mesh that has moved. Several
 * expected results come from a second, simpler route: a full pass over the texture, a recount of
 * the pixels, or the bounds of a buffer difference.
 */
#include "engine/paint/PaintOps.h"

#include <gtest/gtest.h>

#include "tests/engine/paint/PaintFixtures.h"

using namespace engine;
using painttest::Quad;
using painttest::Sphere;

namespace {

// The threshold is a byte value and is inclusive: with 128, a value of 128 counts and 127 does
// not. A channel number other than 0, 1 or 2 reads alpha.
int64_t BruteChannel(const std::vector<Color32>& px, int channel, int threshold) {
    int64_t n = 0;
    for (const Color32& c : px) {
        uint8_t v = channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a;
        n += v >= threshold;
    }
    return n;
}

// A texel counts once however many channels differ, and a difference equal to tol is no change:
// with tol 26, going from 255 to 229 is ignored and going to 228 counts. ref must be at least as
// long as px.
int64_t BruteChanged(const std::vector<Color32>& px, const std::vector<Color32>& ref, int tol) {
    int64_t n = 0;
    for (size_t i = 0; i < px.size(); ++i) {
        const Color32 &a = px[i], &b = ref[i];
        n += std::abs(a.r - b.r) > tol || std::abs(a.g - b.g) > tol || std::abs(a.b - b.b) > tol ||
             std::abs(a.a - b.a) > tol;
    }
    return n;
}

}  // namespace

TEST(TexelSurfaceMap, QuadMapsEveryTexelToItsPoint) {
    auto q = Quad(2.f);
    TexelSurfaceMap map;
    // The last argument is the margin in texels. With none, a texel needs its centre on the mesh's
    // UVs; these fill the texture, so all 8 * 4 = 32 are mapped.
    ASSERT_TRUE(map.Build(q.positions, q.uvs, q.indices, 8, 4, 0));
    EXPECT_EQ(map.MappedTexelCount(), 32);
    Vec3 p;
    ASSERT_TRUE(map.SurfacePoint(q.positions, 3, 1, p));
    // Texel (3,1) has its centre at uv ((3.5)/8, (1.5)/4).
    EXPECT_NEAR(p.x, 2.f * 3.5f / 8.f, 1e-5f);
    // On the quad of size 2 the expected point is x = 0.875, y = 0.75. Width and height differ, so
    // swapped axes would show.
    EXPECT_NEAR(p.y, 2.f * 1.5f / 4.f, 1e-5f);
    EXPECT_NEAR(p.z, 0.f, 1e-6f);
    // Lower-right texels belong to the first triangle, upper-left ones to the second.
    EXPECT_EQ(map.OwnerOf(7, 0), 0);
    EXPECT_EQ(map.OwnerOf(0, 3), 1);
}

TEST(TexelSurfaceMap, DilationFillsTexelsAroundAnIsland) {
    // A small square island in the middle of the texture.
    painttest::TestMesh m = Quad();
    for (auto& uv : m.uvs)
        uv = Vec2(0.25f) + uv * 0.5f;
    // The UVs now run from 0.25 to 0.75, which on 16 texels is columns and rows 4 to 11: 8 * 8 =
    // 64 texels without a margin. Column 3 is the first one outside, so a margin of 2 reaches
    // columns 3 and 2 but not 1.
    TexelSurfaceMap plain, dilated;
    ASSERT_TRUE(plain.Build(m.positions, m.uvs, m.indices, 16, 16, 0));
    ASSERT_TRUE(dilated.Build(m.positions, m.uvs, m.indices, 16, 16, 2));
    EXPECT_EQ(plain.MappedTexelCount(), 64);
    EXPECT_EQ(plain.OwnerOf(3, 8), -1);
    EXPECT_GE(dilated.OwnerOf(3, 8), 0);
    EXPECT_GE(dilated.OwnerOf(2, 8), 0);
    EXPECT_EQ(dilated.OwnerOf(1, 8), -1);  // three texel centres away: outside the margin
    EXPECT_GT(dilated.MappedTexelCount(), plain.MappedTexelCount());
    // A seam texel continues the surface past the edge.
    Vec3 p;
    // Column 3 has its centre at u = 3.5 / 16 = 0.21875. Undoing the UV shrink gives (0.21875 -
    // 0.25) / 0.5 = -0.0625, a point beyond the quad's edge; a point clamped to the edge would
    // give 0 and fail.
    ASSERT_TRUE(dilated.SurfacePoint(m.positions, 3, 8, p));
    EXPECT_LT(p.x, 0.f);
}

// Every mapped texel, seam texels past the triangle's corners included, is found by a sphere query at its
// own surface point: the tree's boxes must hold the extrapolated points too.
TEST(TexelSurfaceMap, SphereQueriesReachEveryMappedTexel) {
    painttest::TestMesh tri;
    tri.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    tri.uvs = {{0.3f, 0.3f}, {0.7f, 0.3f}, {0.3f, 0.7f}};
    tri.indices = {0, 1, 2};
    struct Case {
        const char* what;
        painttest::TestMesh mesh;
    };
    const Case cases[] = {{"one triangle", tri}, {"sphere", Sphere(6, 8)}};
    for (const Case& c : cases) {
        TexelSurfaceMap map;
        ASSERT_TRUE(map.Build(c.mesh.positions, c.mesh.uvs, c.mesh.indices, 32, 32, 2)) << c.what;
        std::vector<std::pair<int, Vec3>> texels;
        map.ForEachTexel(c.mesh.positions, [&](int texel, Vec3 p) { texels.emplace_back(texel, p); });
        // A list that came out short would let the loop below pass without having tried the
        // remaining texels.
        ASSERT_EQ(static_cast<int64_t>(texels.size()), map.MappedTexelCount()) << c.what;
        int missed = 0;
        for (const auto& [texel, p] : texels) {
            bool found = false;
            // The radius is tiny but not zero, which leaves room for rounding between the two ways
            // of computing the point. Several texels may answer one query, so the callback looks
            // for its own and keeps found set once it is.
            map.ForEachTexelInSphere(c.mesh.positions, Mat4(1.f), p, 1e-4f,
                                     [&](int t, float) { found = found || t == texel; });
            missed += !found;
        }
        EXPECT_EQ(missed, 0) << c.what;
    }
}

TEST(TexelSurfaceMap, RejectsBadInput) {
    auto q = Quad();
    TexelSurfaceMap map;
    // Index 9 lies past the quad's four vertices; the later cases break one other input each, a
    // zero width and two UVs for four positions.
    std::vector<uint32_t> bad = {0, 1, 9};
    EXPECT_FALSE(map.Build(q.positions, q.uvs, bad, 8, 8));
    EXPECT_FALSE(map.Build(q.positions, q.uvs, q.indices, 0, 8));
    std::vector<Vec2> shortUv(2);
    EXPECT_FALSE(map.Build(q.positions, shortUv, q.indices, 8, 8));
    // No build has succeeded on this map, so a refused one must not leave it looking ready.
    EXPECT_FALSE(map.IsBuilt());
    // Queries on an empty map do nothing.
    std::vector<Color32> px(64);
    EXPECT_EQ(PaintDab(map, q.positions, Mat4(1.f), Vec3(0.5f), PaintBrush{}, px).touched, 0);
}

TEST(TexelSurfaceMap, RaycastReportsTriangleAndBarycentric) {
    auto s = Sphere(8, 16);
    TexelSurfaceMap map;
    ASSERT_TRUE(map.Build(s.positions, s.uvs, s.indices, 64, 64));
    SurfaceRayHit hit;
    // The near side at this x and y is at z = -sqrt(1 - 0.01 - 0.04), about -0.975. The tolerance
    // of 0.1 covers that and the flat facets, while a hit on the far side, near +0.975, would
    // fail.
    ASSERT_TRUE(map.Raycast(s.positions, Vec3(0.1f, 0.2f, -5.f), Vec3(0, 0, 1), 100.f, hit));
    EXPECT_NEAR(hit.point.z, -1.f, 0.1f);  // a coarse, faceted sphere
    ASSERT_GE(hit.triangle, 0);
    uint32_t* t = &s.indices[static_cast<size_t>(hit.triangle) * 3];
    // The weights belong to the triangle's corners in index order. Rebuilding the point from them
    // catches weights returned in another order, which a check of their sum would not.
    Vec3 rebuilt = hit.barycentric.x * s.positions[t[0]] + hit.barycentric.y * s.positions[t[1]] +
                   hit.barycentric.z * s.positions[t[2]];
    EXPECT_NEAR(rebuilt.x, hit.point.x, 1e-4f);
    EXPECT_NEAR(rebuilt.y, hit.point.y, 1e-4f);
    // This ray passes beside the unit sphere. The next one is aimed at it, but the surface is
    // about 4 away and the limit is 2.
    EXPECT_FALSE(map.Raycast(s.positions, Vec3(3, 3, -5), Vec3(0, 0, 1), 100.f, hit));
    EXPECT_FALSE(map.Raycast(s.positions, Vec3(0, 0, -5), Vec3(0, 0, 1), 2.f, hit));
}

TEST(PaintDab, MatchesTheFullPassAndTouchesOnlyNearTexels) {
    auto s = Sphere(16, 32);
    TexelSurfaceMap map;
    ASSERT_TRUE(map.Build(s.positions, s.uvs, s.indices, 128, 128));
    // The scale acts first and the translation second, so the unit sphere becomes one of radius 2
    // round (3, 0, 0). Dab centres are given in this placed space, not in mesh space.
    Mat4 place = glm::translate(Mat4(1.f), Vec3(3, 0, 0)) * glm::scale(Mat4(1.f), Vec3(2.f));
    PaintBrush brush;
    brush.color = Color(1, 0, 0, 1);
    brush.radius = 0.5f;
    brush.hardness = 0.5f;
    std::vector<Color32> a(128 * 128, Color32(255, 255, 255, 0)), b = a;
    // The centres lie on a plain side, on the UV seam and at a pole; the last is slightly inside
    // the surface. Both buffers keep the paint of earlier dabs, so the comparison after the loop
    // covers all four.
    for (Vec3 c : {Vec3(3, 0, -2), Vec3(5, 0, 0), Vec3(3, 2, 0), Vec3(1.1f, 0.1f, 0.05f)}) {
        DabResult fast = PaintDab(map, s.positions, place, c, brush, a);
        DabResult full = PaintDabFullPass(map, s.positions, place, c, brush, b);
        EXPECT_EQ(fast.touched, full.touched);
        EXPECT_EQ(fast.changed, full.changed);
        EXPECT_EQ(fast.dirty, full.dirty);
        EXPECT_GT(fast.changed, 0);
        // Whole rows of texels crowd together near a pole, so a dab there reaches far more of them
        // than elsewhere. The limit of 128 * 128 / 8 = 2048 leaves room for that and still rules
        // out a visit to the whole texture.
        EXPECT_LT(fast.touched, 128 * 128 / 8);
    }
    EXPECT_EQ(a, b);
    // A sphere away from the surface touches nothing.
    EXPECT_EQ(PaintDab(map, s.positions, place, Vec3(3, 0, 0), brush, a).touched, 0);
}

TEST(PaintDab, DeformedMeshPaintsAfterRefit) {
    auto q = Quad();
    TexelSurfaceMap map;
    ASSERT_TRUE(map.Build(q.positions, q.uvs, q.indices, 16, 16));
    for (Vec3& p : q.positions)
        p.z += 5.f;  // the whole quad moved away
    // UVs and triangles are unchanged, so only the new positions are handed over and nothing is
    // baked again.
    map.Refit(q.positions);
    std::vector<Color32> px(256, Color32(0, 0, 0, 0));
    PaintBrush brush;
    brush.radius = 0.3f;
    // The old place must now find nothing and the new place must find texels; either check alone
    // could pass on a map that mixes both shapes.
    EXPECT_EQ(PaintDab(map, q.positions, Mat4(1.f), Vec3(0.5f, 0.5f, 0.f), brush, px).touched, 0);
    EXPECT_GT(PaintDab(map, q.positions, Mat4(1.f), Vec3(0.5f, 0.5f, 5.f), brush, px).touched, 0);
}

TEST(BlendTexel, Modes) {
    struct Case {
        PaintBlendMode mode;
        Color32 dst;
        Color color;
        float strength;
        Color32 expect;
    };
    // Results round to the nearest byte and stay within 0..255. White at strength 0.5 over zero
    // gives 127.5, stored as 128; subtracting blue 255 from 10 stops at 0; adding 255 to 200 stops
    // at 255. Paint with alpha 0 leaves the texel alone under AlphaBlend, but Replace still writes
    // its colour and its alpha.
    const Case cases[] = {
        {PaintBlendMode::AlphaBlend, {255, 255, 255, 0}, {1, 0, 0, 1}, 1.f, {255, 0, 0, 255}},
        {PaintBlendMode::AlphaBlend, {0, 0, 0, 0}, {1, 1, 1, 1}, 0.5f, {128, 128, 128, 128}},
        {PaintBlendMode::AlphaBlend, {0, 0, 0, 0}, {1, 1, 1, 0}, 1.f, {0, 0, 0, 0}},  // transparent paint
        {PaintBlendMode::Subtractive, {255, 128, 10, 255}, {0, 0, 1, 1}, 1.f, {255, 128, 0, 0}},
        {PaintBlendMode::Subtractive, {255, 255, 255, 255}, {1, 1, 1, 1}, 0.5f, {128, 128, 128, 128}},
        {PaintBlendMode::Additive, {200, 0, 0, 0}, {1, 0, 0, 0}, 1.f, {255, 0, 0, 0}},
        {PaintBlendMode::Replace, {0, 0, 0, 255}, {1, 1, 1, 0}, 1.f, {255, 255, 255, 0}},
    };
    for (const Case& c : cases) {
        PaintBrush b;
        b.blendMode = c.mode;
        b.color = c.color;
        Color32 got = BlendTexel(c.dst, b, c.strength);
        EXPECT_EQ(got, c.expect) << static_cast<int>(c.mode) << " got " << int(got.r) << "," << int(got.g)
                                 << "," << int(got.b) << "," << int(got.a);
    }
    // Channel weights leave masked channels alone.
    PaintBrush b;
    b.color = Color(1, 1, 1, 1);
    // The weights run in the order red, green, blue, alpha. Full white over zero would fill all
    // four channels, so whatever stays 0 was held back by its weight.
    b.channelWeights = Vec4(1, 0, 0, 0);
    EXPECT_EQ(BlendTexel(Color32(0, 0, 0, 0), b, 1.f), Color32(255, 0, 0, 0));
}

TEST(PaintCounters, FollowDabsAndEraseLikeABruteForceRecount) {
    auto s = Sphere(8, 16);
    const int w = 32, h = 32;
    TexelSurfaceMap map;
    ASSERT_TRUE(map.Build(s.positions, s.uvs, s.indices, w, h));
    std::vector<Color32> px(w * h, Color32(255, 255, 255, 0));
    const std::vector<Color32> original = px;

    // Both limits are fractions, compared below with byte limits. 0.5 is 127.5, so the first byte
    // to reach it is 128; 0.1 is 25.5, taken as 26, and a difference of exactly 26 is still
    // unchanged.
    ChannelCounts channels(0.5f);
    ChangeCounts changes(0.1f);
    channels.Recount(px);
    changes.Recount(px);  // no reference given: the texture as it is is the original
    EXPECT_EQ(channels.CountR(), w * h);
    EXPECT_EQ(channels.CountA(), 0);
    EXPECT_EQ(changes.Count(), 0);
    EXPECT_EQ(changes.Ratio(), 0.f);
    // After their first recount the two counters are fed by the dabs alone. They are not recounted
    // in the loop, so a texel a dab fails to report would leave them wrong from then on.
    PaintCounter* counters[] = {&channels, &changes};

    PaintBrush red;
    red.color = Color(1, 0, 0, 1);
    red.radius = 0.6f;
    red.hardness = 0.3f;
    PaintBrush erase;
    erase.blendMode = PaintBlendMode::Subtractive;
    // Black with alpha 1 subtracts nothing from the colours and takes from alpha only. An erased
    // texel can therefore leave the alpha count while it is still red and still counts as changed.
    erase.color = Color(0, 0, 0, 1);
    erase.radius = 0.4f;
    erase.opacity = 0.7f;
    struct Dab {
        Vec3 c;
        const PaintBrush* b;
    };
    // The dabs overlap earlier paint, cover a pole and the seam, and erase in two places, so
    // texels cross the limits in both directions.
    const Dab dabs[] = {{{0, 0, -1}, &red},   {{0.5f, 0.5f, -0.8f}, &red}, {{0, -1, 0}, &red},
                        {{0, 0, -1}, &erase}, {{0.2f, 0, -1}, &erase},     {{1, 0, 0}, &red}};
    // The counts are compared after every dab, because an error in one could be cancelled by the
    // next and vanish from the final totals.
    for (const Dab& d : dabs) {
        PaintDab(map, s.positions, Mat4(1.f), d.c, *d.b, px, counters);
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_EQ(channels.Count(ch), BruteChannel(px, ch, 128)) << ch;
        EXPECT_EQ(changes.Count(), BruteChanged(px, original, 26));
    }
    EXPECT_GT(changes.Ratio(), 0.f);
    EXPECT_NEAR(changes.Ratio(), static_cast<float>(changes.Count()) / (w * h), 1e-6f);
    EXPECT_LT(channels.CountG(), w * h);  // red paint took green away somewhere

    // A reference colour: a fully transparent target counts every opaque texel as different.
    ChangeCounts clean(0.f);
    clean.SetReferenceColor(Color32(255, 255, 255, 0));
    clean.Recount(px);
    int64_t opaque = 0;
    // A single differing channel is enough here, matching the tolerance of 0: a texel with alpha 0
    // whose colour is no longer white would be counted too.
    for (const Color32& c : px)
        opaque += !(c == Color32(255, 255, 255, 0));
    EXPECT_EQ(clean.Count(), opaque);
}

TEST(PaintCounters, ThresholdEdges) {
    // A threshold of 1 asks for the full 255, so 254 is not enough.
    ChannelCounts c(1.f);
    std::vector<Color32> px = {{255, 254, 0, 0}, {0, 0, 0, 255}};
    c.Recount(px);
    EXPECT_EQ(c.CountR(), 1);
    EXPECT_EQ(c.CountG(), 0);
    EXPECT_EQ(c.CountA(), 1);
    c.SetThreshold(0.f);
    c.Recount(px);
    EXPECT_EQ(c.CountB(), 2);  // every value reaches 0
}

TEST(PaintDab, RotatedStretchedAndShearedPlacementsMatchTheFullPass) {
    auto s = Sphere(16, 32);
    TexelSurfaceMap map;
    ASSERT_TRUE(map.Build(s.positions, s.uvs, s.indices, 96, 96));
    Mat4 rotate = glm::mat4_cast(glm::angleAxis(0.7f, glm::normalize(Vec3(1, 2, 3))));
    // In a product the right-hand matrix acts first. Under uneven scale a sphere in world space is
    // an ellipsoid in mesh space, so a search that merely scaled the radius could miss texels that
    // the full pass finds.
    Mat4 stretch = glm::scale(Mat4(1.f), Vec3(3.f, 0.5f, 1.f));
    const Mat4 placements[] = {
        rotate * stretch,                                      // rotation and scale: orthogonal rows
        stretch * rotate,                                      // a stretched parent of a rotated child: shear
        rotate * glm::scale(Mat4(1.f), Vec3(-1.f, 1.f, 1.f)),  // mirrored
    };
    PaintBrush brush;
    brush.radius = 0.4f;
    brush.color = Color(0, 1, 0, 1);
    for (const Mat4& place : placements) {
        std::vector<Color32> a(96 * 96, Color32(0, 0, 0, 0)), b = a;
        for (int k = 0; k < 6; ++k) {
            // The sphere has 17 * 33 = 561 vertices, and steps of 97 pick 0, 97, 194, 291, 388 and
            // 485, each in a different ring. A placed vertex lies on the surface, so each dab must
            // touch something.
            Vec3 local = s.positions[static_cast<size_t>(k * 97 % s.positions.size())];
            Vec3 c = Vec3(place * Vec4(local, 1.f));
            DabResult fast = PaintDab(map, s.positions, place, c, brush, a);
            DabResult full = PaintDabFullPass(map, s.positions, place, c, brush, b);
            EXPECT_EQ(fast.touched, full.touched);
            EXPECT_GT(fast.touched, 0);
        }
        EXPECT_EQ(a, b);
    }
}

namespace {

using DabFn = DabResult (*)(const TexelSurfaceMap&, std::span<const Vec3>, const Mat4&, Vec3,
                            const PaintBrush&, std::span<Color32>, std::span<PaintCounter* const>);

// One signature for both passes lets a test run the same checks on each. Default arguments do not
// carry over to a function pointer, so calls through fn pass the counters explicitly, {} for none.
struct DabPass {
    const char* name;
    DabFn fn;
};
const DabPass kPasses[] = {{"near texels", &PaintDab}, {"full pass", &PaintDabFullPass}};

// Bounds of the texels that differ between two buffers of a w-wide texture.
PixelRect DiffBounds(const std::vector<Color32>& a, const std::vector<Color32>& b, int w) {
    // The bounds start inside out, so the first differing texel sets all four. If none differs,
    // maxX stays -1 and the result is an empty rectangle.
    int minX = w, minY = 1 << 30, maxX = -1, maxY = -1;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        int x = static_cast<int>(i) % w, y = static_cast<int>(i) / w;
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    }
    if (maxX < 0) return {};
    // Both ends are inclusive, hence the + 1: columns 3 to 5 make a width of 3.
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace

// The dirty rectangle is exactly the changed texels' bounds: uploads send no more and miss nothing.
TEST(PaintDab, DirtyRectIsTheBoundsOfTheChangedTexels) {
    auto q = Quad(4.f);
    TexelSurfaceMap map;
    ASSERT_TRUE(map.Build(q.positions, q.uvs, q.indices, 32, 32));
    PaintBrush brush;
    // One texel is 4 / 32 = 0.125 across, so this radius reaches a little over two texels each
    // way.
    brush.radius = 0.3f;
    for (const DabPass& pass : kPasses) {
        // Away from texel 0 on both axes, at a corner, and a dab of a single texel column.
        for (Vec3 c : {Vec3(2.5f, 3.f, 0.f), Vec3(0.f, 0.f, 0.f), Vec3(4.f, 1.f, 0.f)}) {
            std::vector<Color32> before(32 * 32, Color32(0, 0, 0, 0)), after = before;
            DabResult r = pass.fn(map, q.positions, Mat4(1.f), c, brush, after, {});
            // Two empty rectangles would compare equal, so the dab must first be shown to have
            // changed something.
            ASSERT_GT(r.changed, 0) << pass.name;
            EXPECT_EQ(r.dirty, DiffBounds(before, after, 32)) << pass.name << " at " << c.x << "," << c.y;
        }
        std::vector<Color32> px(32 * 32, Color32(255, 255, 255, 255));  // white on white changes nothing
        DabResult none = pass.fn(map, q.positions, Mat4(1.f), Vec3(2.f, 2.f, 0.f), brush, px, {});
        EXPECT_EQ(none.changed, 0) << pass.name;
        EXPECT_TRUE(none.dirty.IsEmpty()) << pass.name;
    }
}

// A buffer that is not the map's size, an unbuilt map or no radius: nothing is written.
TEST(PaintDab, MismatchedTargetsAreLeftAlone) {
    auto q = Quad();
    TexelSurfaceMap map, unbuilt;
    ASSERT_TRUE(map.Build(q.positions, q.uvs, q.indices, 16, 16));
    PaintBrush brush;
    brush.radius = 0.5f;
    PaintBrush noRadius = brush;
    noRadius.radius = 0.f;
    for (const DabPass& pass : kPasses) {
        // The excess is one whole row, so the buffer could pass for a 16 by 17 texture; the size
        // has to match exactly, not merely be large enough.
        std::vector<Color32> bigger(16 * 16 + 16, Color32(0, 0, 0, 0));
        std::vector<Color32> right(16 * 16, Color32(0, 0, 0, 0));
        const Vec3 c(0.5f, 0.5f, 0.f);
        // Each of the three calls breaks one condition and keeps the others valid, so a write can
        // be traced to its cause.
        EXPECT_EQ(pass.fn(map, q.positions, Mat4(1.f), c, brush, bigger, {}).changed, 0) << pass.name;
        EXPECT_EQ(pass.fn(unbuilt, q.positions, Mat4(1.f), c, brush, right, {}).changed, 0) << pass.name;
        EXPECT_EQ(pass.fn(map, q.positions, Mat4(1.f), c, noRadius, right, {}).changed, 0) << pass.name;
        EXPECT_EQ(bigger, std::vector<Color32>(16 * 16 + 16, Color32(0, 0, 0, 0))) << pass.name;
        EXPECT_EQ(right, std::vector<Color32>(16 * 16, Color32(0, 0, 0, 0))) << pass.name;
    }
}
