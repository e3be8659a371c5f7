// Paint coverage counted over the vertices under the mask: the texel a vertex reads, the mask and paint
// thresholds, and the count kept texel by texel agreeing with a full read of the texture.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/paint/Paintable.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "steps/decorating/PaintProgression.h"

using engine::Color32;
using engine::Vec2;
using engine::Vec3;

namespace {

// Tests the share of paintable vertices that have been painted. A vertex counts as paintable by
// the mask alpha at its texel, and as painted by the paint alpha there. Strip builds a row of
// vertices with one texel each, so writing a texel paints a known vertex. The first measurement or
// Initialize builds the vertex table; later writes change the followed count, which is compared
// with ComputeProgressFullPass, the full read of the texture.
TEST(PaintProgressionTexel, HalvesGoToTheEvenTexelAndOutsideClamps) {
    struct Case {
        float u;
        int column;
    } cases[] = {{2.5f / 8, 2}, {3.5f / 8, 4}, {3.4f / 8, 3}, {-0.3f, 0}, {1.7f, 7}, {1.f, 7}};
    // The column is u times 8, rounded with halves to even and then clamped: 2.5 gives 2, 3.5
    // gives 4, and 1.0 gives 8, which is held at 7.
    for (const Case& c : cases)
        EXPECT_EQ(PaintProgression::GetTexelIndex(8, 4, Vec2(c.u, 0.f)), c.column) << "u " << c.u;
    // Here v times the height of 4 gives row 2, and each row is 8 texels wide, so the index is 16.
    // A v of 9 is held at the last row, index 24.
    EXPECT_EQ(PaintProgression::GetTexelIndex(8, 4, Vec2(0.f, 0.5f)), 2 * 8) << "rows by v";
    EXPECT_EQ(PaintProgression::GetTexelIndex(8, 4, Vec2(0.f, 9.f)), 3 * 8);
}

// A strip of vertices, one per texel column of an 8x1 texture, on a renderer with mask and paint slots.
struct Strip {
    engine::World world;
    engine::GameObject* go = nullptr;
    engine::PaintableTexture* paint = nullptr;
    PaintProgression* progress = nullptr;
    std::shared_ptr<engine::Texture2D> mask;
    std::shared_ptr<engine::Material> material;

    // The length of maskAlpha sets the number of vertices and the width of both textures. Without
    // a painter, paint stays null and Write must not be called.
    explicit Strip(std::vector<uint8_t> maskAlpha, bool withPainter = true) {
        const int n = static_cast<int>(maskAlpha.size());
        mask = std::make_shared<engine::Texture2D>(n, 1);
        for (int x = 0; x < n; ++x)
            mask->SetPixel32(x, 0, Color32(255, 255, 255, maskAlpha[static_cast<size_t>(x)]));
        auto mesh = std::make_shared<engine::Mesh>("strip");
        std::vector<Vec3> v;
        std::vector<Vec2> uv;
        std::vector<int> tris;
        for (int x = 0; x < n; ++x) {
            v.emplace_back(static_cast<float>(x), 0.f, 0.f);
            // A quarter into the texel keeps rounding away from the halves: vertex 3 of 8 reads
            // 3.25, which rounds to 3.
            uv.emplace_back((static_cast<float>(x) + 0.25f) / static_cast<float>(n), 0.5f);
        }
        // Each triangle shares two vertices with the one before it, so with three or more columns
        // no vertex is left unused.
        for (int x = 0; x + 2 < n; ++x)
            tris.insert(tris.end(), {x, x + 1, x + 2});
        mesh->SetVertices(v);
        mesh->SetUV0(uv);
        mesh->SetTriangles(tris);
        go = engine::GameObject::Create("part");
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        material = std::make_shared<engine::Material>("Sculpt/Paint");
        material->SetTexture("_Mask", mask);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
        if (withPainter) {
            paint = go->AddComponent<engine::PaintableTexture>();
            // Activation is held back until size, property and colour are set, then done by hand,
            // so a test can write texels without running a frame.
            paint->activateOnStart = false;
            paint->propertyName = "_Paint";
            paint->width = n;
            paint->height = 1;
            // Alpha 0 means the strip starts unpainted.
            paint->color = engine::Color(1, 1, 1, 0);
            paint->Activate();
        }
        progress = go->AddComponent<PaintProgression>();
    }
    // Looks the material up on the renderer at each call, so a swapped texture reaches the one in
    // use.
    engine::Material* Live() { return go->GetComponent<engine::Renderer>()->GetSharedMaterials()[0]; }
    // The texture is one row high, so the column is also the texel index. Only alpha varies, as it
    // alone decides whether a vertex is painted.
    void Write(int x, uint8_t alpha) { paint->WriteTexel(x, Color32(200, 10, 10, alpha)); }
};

TEST(PaintProgression, MaskAndPaintThresholds) {
    // Mask alphas 15 and 16 on either side of the mask test; 8 vertices, 6 under the mask.
    Strip s({255, 15, 16, 255, 255, 0, 255, 255});
    // This first call also builds the vertex table that the next three checks read.
    EXPECT_FLOAT_EQ(s.progress->ComputeProgressSUPERMEGASLOW(), 0.f);
    EXPECT_EQ(s.progress->numPaintableVertices, 6);
    EXPECT_FALSE(s.progress->paintableVertex[1]);
    EXPECT_TRUE(s.progress->paintableVertex[2]);
    struct Case {
        int texel;
        uint8_t alpha;
        int painted;
    } cases[] = {{0, 3, 0}, {0, 4, 1}, {1, 255, 1}, {2, 255, 2}, {5, 255, 2}, {3, 4, 3}, {3, 3, 2}};
    for (const Case& c : cases) {
        s.Write(c.texel, c.alpha);
        // Six vertices are paintable, so progress times 6 is the number painted.
        EXPECT_EQ(s.progress->ComputeProgressSUPERMEGASLOW() * 6.f, static_cast<float>(c.painted))
            << "texel " << c.texel << " alpha " << int(c.alpha);
        EXPECT_FLOAT_EQ(s.progress->ComputeProgressFullPass(), s.progress->ComputeProgressSUPERMEGASLOW());
    }
}

TEST(PaintProgression, FollowedCountMatchesTheFullReadThroughDabsErasingAndClear) {
    std::vector<uint8_t> maskAlpha(64);
    // Texels divisible by 3 are masked out: 22 of 64, leaving 42 paintable.
    for (size_t i = 0; i < maskAlpha.size(); ++i)
        maskAlpha[i] = i % 3 == 0 ? 0 : 200;
    Strip s(maskAlpha);
    // A fixed seed repeats the same dabs on each run.
    engine::RandomGenerator rng(7);
    for (int step = 0; step < 400; ++step) {
        const int x = rng.Range(0, 64);
        // The alphas fall on both sides of the paint threshold of 4, so a dab can paint a texel or
        // erase it again.
        const uint8_t a = static_cast<uint8_t>(rng.Range(0, 8));
        s.Write(x, a);
        // The first comparison comes after the first dab, so the following starts early and up to
        // 50 writes pile up between checks.
        if (step % 50 == 0) {
            const float followed = s.progress->ComputeProgressSUPERMEGASLOW();
            ASSERT_FLOAT_EQ(followed, s.progress->ComputeProgressFullPass()) << "step " << step;
        }
    }
    EXPECT_GT(s.progress->GetPaintedVertexCount(), 0);
    s.paint->Clear();
    EXPECT_FLOAT_EQ(s.progress->ComputeProgressSUPERMEGASLOW(), 0.f);
    // After a clear the count starts again from the texture as it is.
    for (int x = 0; x < 64; x += 2)
        s.Write(x, 255);
    EXPECT_FLOAT_EQ(s.progress->ComputeProgressSUPERMEGASLOW(), s.progress->ComputeProgressFullPass());
    // Of the 32 even texels 11 are masked out, so 21 of the 42 paintable vertices are painted,
    // which is 0.5.
    EXPECT_GT(s.progress->ComputeProgressSUPERMEGASLOW(), 0.4f);
}

TEST(PaintProgression, VertexTableOutlivesAMaskSwap) {
    Strip s({255, 255, 0, 0});
    // The table has to be built under the first mask, before the swap.
    s.progress->Initialize();
    ASSERT_EQ(s.progress->numPaintableVertices, 2);
    // Free painting puts a mask that allows everything; the same two vertices still count.
    auto everywhere = std::make_shared<engine::Texture2D>(4, 1);
    everywhere->Fill(Color32(255, 255, 255, 255));
    s.Live()->SetTexture("_Mask", everywhere);
    // Texels 2 and 3 are open under the new mask, but their vertices are not in the table, so
    // progress stays at 0.
    s.Write(2, 255);
    s.Write(3, 255);
    EXPECT_FLOAT_EQ(s.progress->ComputeProgressSUPERMEGASLOW(), 0.f);
    s.Write(0, 255);
    EXPECT_FLOAT_EQ(s.progress->ComputeProgressSUPERMEGASLOW(), 0.5f);
    EXPECT_EQ(s.progress->numPaintableVertices, 2);
}

TEST(PaintProgression, PaintBeforeTheFirstMeasureCounts) {
    // The count starts from the texture as it is when it is first followed, first and last texel included.
    Strip s({255, 255, 255, 255});
    s.Write(0, 255);
    s.Write(3, 255);
    // Two of four vertices were painted before anything was measured, so the count cannot rely on
    // later writes alone.
    EXPECT_FLOAT_EQ(s.progress->ComputeProgressSUPERMEGASLOW(), 0.5f);
    s.paint->Clear();
    s.Write(0, 255);
    EXPECT_FLOAT_EQ(s.progress->ComputeProgressSUPERMEGASLOW(), 0.25f);
}

TEST(PaintProgression, NothingToMeasure) {
    Strip noPaint({255, 255, 255}, false);
    EXPECT_FLOAT_EQ(noPaint.progress->ComputeProgressSUPERMEGASLOW(), 0.f);
    EXPECT_FALSE(noPaint.progress->initialized) << "no paint texture: the table waits";
    Strip noArea({0, 0, 0});
    // Painting outside the mask leaves no painted and no paintable vertices; the result must be 0
    // and not a division of zero by zero.
    noArea.Write(1, 255);
    EXPECT_FLOAT_EQ(noArea.progress->ComputeProgressSUPERMEGASLOW(), 0.f);
    EXPECT_EQ(noArea.progress->numPaintableVertices, 0);
}

TEST(PaintProgression, PixelsOfPlainAndRenderTextures) {
    engine::Texture2D t(2, 2);
    t.SetPixel32(1, 1, Color32(1, 2, 3, 4));
    const auto px = PaintProgression::GetPixels32FromTexture(&t);
    ASSERT_EQ(px.size(), 4u);
    // Texel (1, 1) in a texture 2 wide is index 1 * 2 + 1 = 3.
    EXPECT_EQ(px[3], Color32(1, 2, 3, 4)) << "row by row from the first row";
    EXPECT_TRUE(PaintProgression::GetPixels32FromTexture(nullptr).empty());
}

}  // namespace
