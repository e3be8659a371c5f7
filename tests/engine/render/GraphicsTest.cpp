/*
 * Checks blits between textures on two paths: into a Texture2D from another Texture2D, which needs
 * no display, and through a RenderTexture, which needs a headless one and is skipped where none
 * can be made. The tests build small sources of known colour, blit them with or without a material
 * whose "_MultTex" multiplies the result, and read texels back. Results in GPU tests are compared
 * with a small tolerance, the others exactly.
 */
#include <gtest/gtest.h>

#include "engine/render/Display.h"
#include "engine/render/Graphics.h"

using namespace engine;

namespace {

std::shared_ptr<Texture2D> Solid(int w, int h, Color32 c) {
    auto t = std::make_shared<Texture2D>(w, h);
    t->Fill(c);
    t->Apply();
    return t;
}

}  // namespace

TEST(Graphics, BlitMultipliesByTheMaskOnTheCpu) {
    auto src = Solid(4, 4, Color32(200, 100, 50, 255));
    auto mask = Solid(4, 4, Color32(128, 255, 0, 255));
    // Only the corner texel is zeroed, and the check reads (2, 2), so the expected product comes
    // from the solid part of the mask.
    mask->SetPixel32(0, 0, Color32(0, 0, 0, 0));
    mask->Apply();
    mask->SetFilterMode(FilterMode::Point);
    Material blit("Unlit/Texture");
    blit.SetTexture("_MultTex", mask);
    Texture2D dst(4, 4);
    ASSERT_TRUE(Graphics::Blit(src.get(), &dst, &blit));
    // Each channel is source * mask / 255: 200 * 128 / 255 = 100.4, stored as 100; 100 * 255 / 255
    // = 100; 50 * 0 = 0.
    EXPECT_EQ(dst.GetPixel32(2, 2), Color32(100, 100, 0, 255));
    // Plain copy without a material, resampled to another size.
    Texture2D big(8, 8);
    ASSERT_TRUE(Graphics::Blit(src.get(), &big));
    EXPECT_EQ(big.GetPixel32(5, 5), Color32(200, 100, 50, 255));
}

TEST(Graphics, BlitRefusesTheSameTextureOnBothSides) {
    auto t = Solid(2, 2, Color32(1, 2, 3, 4));
    EXPECT_FALSE(Graphics::Blit(t.get(), t.get()));
    Material m("Unlit/Texture");
    auto other = Solid(2, 2, Color32());
    m.SetTexture("_MultTex", other);
    // The target counts as being on both sides here too, since the material would read it as
    // "_MultTex" while it is written.
    EXPECT_FALSE(Graphics::Blit(t.get(), other.get(), &m));
    EXPECT_FALSE(Graphics::Blit(nullptr, t.get()));
    EXPECT_EQ(t->GetPixel32(0, 0), Color32(1, 2, 3, 4));
}

TEST(Graphics, BlitIntoARenderTextureOnTheGpu) {
    auto display = Display::CreateHeadless(8, 8);
    // The display has to exist before the RenderTexture is made, and the local keeps it alive
    // until the test ends.
    if (display->IsNull()) GTEST_SKIP() << "no EGL on this machine";
    auto src = Solid(16, 16, Color32(200, 100, 50, 255));
    auto mask = Solid(16, 16, Color32(128, 255, 255, 255));
    Material blit("Unlit/Texture");
    blit.SetTexture("_MultTex", mask);
    RenderTexture rt(16, 16, 0);
    ASSERT_TRUE(Graphics::Blit(src.get(), &rt, &blit));
    // And back to the CPU through a blit into a Texture2D.
    Texture2D out(16, 16);
    ASSERT_TRUE(Graphics::Blit(&rt, &out));
    const Color32 c = out.GetPixel32(8, 8);
    EXPECT_NEAR(c.r, 100, 2);
    EXPECT_NEAR(c.g, 100, 2);
    EXPECT_NEAR(c.b, 50, 2);
}

namespace {

// Four colours, one a quadrant, so a shifted, flipped or partly drawn copy shows.
std::shared_ptr<Texture2D> Quadrants(int size) {
    auto t = std::make_shared<Texture2D>(size, size);
    t->SetWrapMode(TextureWrapMode::Clamp);
    t->SetFilterMode(FilterMode::Point);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool right = x >= size / 2, top = y >= size / 2;
            t->SetPixel32(x, y, Color32(right ? 200 : 20, top ? 180 : 40, 60, 255));
        }
    t->Apply();
    return t;
}

void ExpectQuadrants(const Texture2D& t, int tolerance) {
    const int n = t.GetWidth();
    // The four corners catch a flip or an undrawn edge. The last two points touch the centre, (7,
    // 8) and (8, 7) for a size of 16, so a shift by a single texel to the right already reads
    // another quadrant's colour at (8, 7).
    for (const auto& [x, y] :
         {std::pair{0, 0}, std::pair{n - 1, 0}, std::pair{0, n - 1}, std::pair{n - 1, n - 1},
          std::pair{n / 2 - 1, n / 2}, std::pair{n / 2, n / 2 - 1}}) {
        const Color32 c = t.GetPixel32(x, y);
        EXPECT_NEAR(c.r, x >= n / 2 ? 200 : 20, tolerance) << x << "," << y;
        EXPECT_NEAR(c.g, y >= n / 2 ? 180 : 40, tolerance) << x << "," << y;
        EXPECT_NEAR(c.b, 60, tolerance) << x << "," << y;
    }
}

}  // namespace

TEST(Graphics, CpuBlitCopiesEveryTexelAndMultipliesEachChannel) {
    auto src = Quadrants(8);
    Texture2D copy(8, 8);
    ASSERT_TRUE(Graphics::Blit(src.get(), &copy));
    EXPECT_EQ(copy.GetPixels32(), src->GetPixels32());

    auto mask = Solid(8, 8, Color32(255, 128, 64, 255));
    Material blit("Unlit/Texture");
    blit.SetTexture("_MultTex", mask);
    Texture2D dst(8, 8);
    ASSERT_TRUE(Graphics::Blit(src.get(), &dst, &blit));
    // The top right texel is (200, 180, 60): 180 * 128 / 255 = 90.4 gives 90 and 60 * 64 / 255 =
    // 15.06 gives 15. At the bottom left, green is 40 * 128 / 255 = 20.
    EXPECT_EQ(dst.GetPixel32(7, 7), Color32(200, 90, 15, 255));
    EXPECT_EQ(dst.GetPixel32(0, 0), Color32(20, 20, 15, 255));
}

TEST(Graphics, GpuBlitCoversTheWholeTargetTheRightWayUp) {
    auto display = Display::CreateHeadless(8, 8);
    if (display->IsNull()) GTEST_SKIP() << "no EGL on this machine";
    auto src = Quadrants(16);
    RenderTexture rt(16, 16, 0);
    ASSERT_TRUE(Graphics::Blit(src.get(), &rt));
    Texture2D out(16, 16);
    ASSERT_TRUE(Graphics::Blit(&rt, &out));
    ExpectQuadrants(out, 2);
}
