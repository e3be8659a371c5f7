#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/NullDevice.h"
#include "engine/render/Overlay.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

std::vector<OverlayVertex> Quad() {
    return {{{0, 0}, {0, 0}, Color(1, 0, 0, 1)},
            {{0, 10}, {0, 1}, Color(0, 1, 0, 1)},
            {{10, 10}, {1, 1}, Color(0, 0, 1, 1)},
            {{10, 0}, {1, 0}, Color(1, 1, 1, 0.5f)}};
}

class OverlayDraw : public ::testing::Test {
protected:
    NullDevice dev{40, 20};
    void SetUp() override { dev.RecordDraws(true); }
};

}  // namespace

// Triangles with an index past the vertices are dropped, as is a trailing part-triangle; nothing is
// submitted when no whole triangle is left.
TEST_F(OverlayDraw, BadTrianglesAreDroppedNotDrawn) {
    const std::vector<OverlayVertex> quad = Quad();
    // A corner at index 4 (one past the last vertex) in each place; the last index lies outside every span
    // handed over, so a trailing part-triangle read as whole would draw (2, 3, 0).
    const uint32_t idx[] = {0, 1, 2, 4, 0, 2, 0, 4, 2, 0, 2, 4, 2, 3, 0};
    struct Case {
        const char* what;
        std::span<const uint32_t> indices;
        std::vector<int> kept;  // empty: no draw at all
    };
    const Case cases[] = {
        {"a corner equal to the vertex count", std::span(idx, 12), {0, 1, 2}},
        {"two spare indices at the end", std::span(idx, 14), {0, 1, 2}},
        {"only bad triangles", std::span(idx + 3, 9), {}},
        {"fewer than three indices", std::span(idx, 2), {}},
    };
    for (const Case& c : cases) {
        dev.ClearDrawLog();
        {
            OverlayPainter p(dev, 40, 20);
            p.DrawTriangles(quad, c.indices);
            EXPECT_EQ(p.GetDrawCount(), c.kept.empty() ? 0 : 1) << c.what;
        }
        if (c.kept.empty()) {
            EXPECT_TRUE(dev.GetDrawLog().empty()) << c.what;
            continue;
        }
        ASSERT_EQ(dev.GetDrawLog().size(), 1u) << c.what;
        EXPECT_EQ(dev.GetDrawLog()[0].mesh->GetTriangles(), c.kept) << c.what;
    }
    OverlayPainter p(dev, 40, 20);
    p.DrawTriangles({}, std::span(idx, 3));
    EXPECT_EQ(p.GetDrawCount(), 0);
}

// Each draw is its own mesh in pixels with the vertex colours, in the overlay queue over a pixel
// projection, clipped when asked, with a caller's material copied rather than changed.
TEST_F(OverlayDraw, DrawsCarryPixelsColoursClipAndMaterial) {
    const std::vector<OverlayVertex> quad = Quad();
    const std::vector<uint32_t> idx = {0, 1, 2, 0, 2, 3};
    auto tex = std::make_shared<Texture2D>(2, 2);
    Material own("Unlit/Color");
    own.SetColor("_Color", Color(0, 1, 0, 1));
    const PixelRect clip{2, 3, 4, 5};
    {
        OverlayPainter p(dev, 40, 20);
        p.DrawTriangles(quad, idx, tex.get(), &clip);
        p.DrawTriangles(quad, idx, nullptr, nullptr, &own);
        p.DrawTriangles(quad, idx);
    }
    const auto& log = dev.GetDrawLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_NE(log[0].mesh, log[1].mesh);
    EXPECT_EQ(log[0].mesh->GetVertices()[2], Vec3(10, 10, 0));
    EXPECT_EQ(log[0].mesh->GetColors()[3].a, 0.5f);
    EXPECT_EQ(log[0].mesh->GetUV0()[1], Vec2(0, 1));
    EXPECT_EQ(log[0].scissor, clip);
    EXPECT_TRUE(log[1].scissor.IsEmpty());
    EXPECT_EQ(log[0].material->GetShaderName(), "Unlit/Texture");
    EXPECT_EQ(log[0].material->GetTexture("_MainTex"), tex.get());
    EXPECT_NE(log[1].material, &own);
    EXPECT_EQ(log[1].material->GetShaderName(), "Unlit/Color");
    EXPECT_EQ(log[1].material->GetColor("_Color"), Color(0, 1, 0, 1));
    EXPECT_EQ(own.GetRenderQueue(), Material("Unlit/Color").GetRenderQueue());  // the caller's is untouched
    EXPECT_EQ(log[2].material->GetShaderName(), "Unlit/Texture");
    EXPECT_EQ(log[2].material->GetTexture("_MainTex"), nullptr);
    for (const DrawCall& d : log) {
        EXPECT_EQ(d.material->GetRenderQueue(), RenderQueue::Overlay);
        EXPECT_TRUE(d.material->IsKeywordEnabled("TWO_SIDED"));
    }
    // Pixel (0, 0) is the bottom left corner of the screen, (40, 20) the top right.
    const Mat4& proj = dev.GetLastFrame().projection;
    const Vec4 low = proj * Vec4(0, 0, 0, 1), high = proj * Vec4(40, 20, 0, 1);
    EXPECT_NEAR(low.x, -1.f, 1e-6f);
    EXPECT_NEAR(low.y, -1.f, 1e-6f);
    EXPECT_NEAR(high.x, 1.f, 1e-6f);
    EXPECT_NEAR(high.y, 1.f, 1e-6f);
}

// Drawers run lowest order first, equal orders in the order they were added; one removed or added
// while the others draw does not run in that frame.
TEST(Overlay, DrawersRunByOrderAndSeeChangesFromTheNextFrame) {
    NullDevice dev(8, 8);
    std::vector<std::string> ran;
    std::vector<int> ids;
    int late = 0;
    ids.push_back(Overlay::Add(5, [&](OverlayPainter&) { ran.push_back("five"); }));
    ids.push_back(Overlay::Add(1, [&](OverlayPainter&) {
        ran.push_back("one");
        Overlay::Remove(ids[2]);
        if (!late) late = Overlay::Add(0, [&](OverlayPainter&) { ran.push_back("late"); });
    }));
    ids.push_back(Overlay::Add(3, [&](OverlayPainter&) { ran.push_back("removed"); }));
    ids.push_back(Overlay::Add(5, [&](OverlayPainter&) { ran.push_back("five again"); }));
    ids.push_back(Overlay::Add(-2, [&](OverlayPainter&) { ran.push_back("minus two"); }));
    Overlay::DrawAll(dev);
    EXPECT_EQ(ran, (std::vector<std::string>{"minus two", "one", "five", "five again"}));
    ran.clear();
    Overlay::DrawAll(dev);
    EXPECT_EQ(ran, (std::vector<std::string>{"minus two", "late", "one", "five", "five again"}));
    for (int id : ids)
        Overlay::Remove(id);
    Overlay::Remove(late);
    EXPECT_FALSE(Overlay::Has(late));
    ran.clear();
    Overlay::DrawAll(dev);
    EXPECT_TRUE(ran.empty());
}

// In a running world the drawers run once a frame, after every camera has drawn, whatever the depths.
TEST(Overlay, DrawersRunOncePerFrameAfterTheLastCamera) {
    World world;
    std::unique_ptr<Display> display = Display::CreateNull(64, 64);
    auto* dev = static_cast<NullDevice*>(&display->GetDevice());
    dev->RecordDraws(true);
    for (float depth : {5.f, -1.f}) {
        GameObject* go = GameObject::Create("Camera");
        go->GetTransform()->SetPosition(Vec3(0, 0, -5));
        go->AddComponent<Camera>()->SetDepth(depth);
    }
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::UVSphere(1.f));
    ball->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>("Standard"));
    std::vector<size_t> drawnBefore;
    const std::vector<OverlayVertex> quad = Quad();
    const uint32_t idx[] = {0, 1, 2};
    const int id = Overlay::Add(0, [&](OverlayPainter& p) {
        drawnBefore.push_back(dev->GetDrawLog().size());
        p.DrawTriangles(quad, idx);
    });
    for (int frame = 1; frame <= 2; ++frame) {
        dev->ClearDrawLog();
        world.Step(1.f / 60.f);
        ASSERT_EQ(drawnBefore.size(), static_cast<size_t>(frame));
        EXPECT_EQ(drawnBefore.back(), 2u) << "the ball, once per camera";
        ASSERT_EQ(dev->GetDrawLog().size(), 3u);
        EXPECT_EQ(dev->GetDrawLog().back().material->GetRenderQueue(), RenderQueue::Overlay);
    }
    Overlay::Remove(id);
}
