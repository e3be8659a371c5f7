#include <gtest/gtest.h>

#include "engine/render/Texture2D.h"

using namespace engine;

TEST(Texture2D, PixelsReadBackAndWrap) {
    Texture2D t(4, 2);
    t.SetPixel32(1, 0, Color32(10, 20, 30, 40));
    t.SetPixel(3, 1, Color(1, 0, 0, 1));
    t.SetPixel32(9, 9, Color32(1, 1, 1, 1));  // outside: ignored
    EXPECT_EQ(t.GetPixel32(1, 0), Color32(10, 20, 30, 40));
    EXPECT_EQ(t.GetPixel(3, 1), Color(1, 0, 0, 1));
    struct Case {
        TextureWrapMode mode;
        int x, y;
        Color32 expected;
    };
    const Case cases[] = {
        {TextureWrapMode::Repeat, 5, 2, Color32(10, 20, 30, 40)},    // (1, 0)
        {TextureWrapMode::Repeat, -1, -1, Color32(255, 0, 0, 255)},  // (3, 1)
        {TextureWrapMode::Clamp, 7, 5, Color32(255, 0, 0, 255)},     // (3, 1)
        {TextureWrapMode::Clamp, 1, -4, Color32(10, 20, 30, 40)},    // (1, 0)
        {TextureWrapMode::Mirror, -2, 0, Color32(10, 20, 30, 40)},   // (1, 0)
    };
    for (const Case& c : cases) {
        t.SetWrapMode(c.mode);
        EXPECT_EQ(t.GetPixel32(c.x, c.y), c.expected) << c.x << "," << c.y;
    }
}

TEST(Texture2D, BilinearBlendsBetweenTexelCentres) {
    Texture2D t(2, 1);
    t.SetWrapMode(TextureWrapMode::Clamp);
    t.SetPixels(std::vector<Color>{Color(0, 0, 0, 1), Color(1, 1, 1, 1)});
    struct Case {
        float u, expected;
    };
    for (Case c :
         {Case{0.25f, 0.f}, Case{0.5f, 0.5f}, Case{0.75f, 1.f}, Case{0.375f, 0.25f}, Case{0.f, 0.f}}) {
        EXPECT_NEAR(t.GetPixelBilinear(c.u, 0.5f).r, c.expected, 1e-5) << c.u;
    }
    // Repeat wraps around the edge.
    t.SetWrapMode(TextureWrapMode::Repeat);
    EXPECT_NEAR(t.GetPixelBilinear(0.f, 0.5f).r, 0.5f, 1e-5);
}

TEST(Texture2D, BlocksAndBadSizes) {
    Texture2D t(3, 3);
    std::vector<Color32> block(4, Color32(9, 8, 7, 6));
    ASSERT_TRUE(t.SetPixels32(1, 1, 2, 2, block));
    EXPECT_EQ(t.GetPixel32(2, 2), Color32(9, 8, 7, 6));
    EXPECT_EQ(t.GetPixel32(0, 0), Color32(0, 0, 0, 0));
    EXPECT_FALSE(t.SetPixels32(2, 2, 2, 2, block));  // does not fit
    EXPECT_FALSE(t.SetPixels32(0, 0, 1, 1, block));  // wrong count
    EXPECT_EQ(t.GetPixels(1, 1, 2, 2).size(), 4u);
    EXPECT_TRUE(t.GetPixels(2, 2, 2, 2).empty());
    EXPECT_FALSE(t.Reinitialize(0, 5));
    EXPECT_EQ(t.GetWidth(), 3);
}

TEST(Texture2D, ApplyPublishesDirtyRectangles) {
    Texture2D t(16, 16);
    const uint64_t v0 = t.GetVersion();
    EXPECT_EQ(t.GetAppliedRectSince(0), (PixelRect{0, 0, 16, 16}));
    t.SetPixel32(2, 3, Color32());
    t.SetPixel32(5, 4, Color32());
    EXPECT_EQ(t.GetPendingDirtyRect(), (PixelRect{2, 3, 4, 2}));
    t.Apply();
    EXPECT_GT(t.GetVersion(), v0);
    EXPECT_TRUE(t.GetPendingDirtyRect().IsEmpty());
    const uint64_t v1 = t.GetVersion();
    t.MarkDirty({10, 10, 20, 20});  // clipped to the texture
    t.Apply();
    EXPECT_EQ(t.GetAppliedRectSince(v1), (PixelRect{10, 10, 6, 6}));
    EXPECT_EQ(t.GetAppliedRectSince(v0), (PixelRect{2, 3, 14, 13}));
    EXPECT_TRUE(t.GetAppliedRectSince(t.GetVersion()).IsEmpty());
    // Nothing pending: Apply changes nothing.
    const uint64_t v2 = t.GetVersion();
    t.Apply();
    EXPECT_EQ(t.GetVersion(), v2);
}

TEST(Texture2D, PngRoundTripKeepsPixelsAndOrientation) {
    Texture2D t(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            t.SetPixel32(x, y,
                         Color32(static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 100), 7,
                                 static_cast<uint8_t>(255 - x)));
    const auto png = t.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(png));
    ASSERT_EQ(back.GetWidth(), 5);
    ASSERT_EQ(back.GetHeight(), 3);
    EXPECT_EQ(back.GetPixels32(), t.GetPixels32());
}

TEST(Texture2D, JpgEncodesAndDecodesApproximately) {
    Texture2D t(8, 8);
    t.Fill(Color32(200, 100, 50, 255));
    const auto jpg = t.EncodeToJPG(90);
    ASSERT_GT(jpg.size(), 2u);
    EXPECT_EQ(jpg[0], 0xFF);
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(jpg));
    EXPECT_NEAR(back.GetPixel32(4, 4).r, 200, 4);
}

TEST(Texture2D, GarbageImageLeavesTextureUnchanged) {
    Texture2D t(2, 2);
    t.Fill(Color32(1, 2, 3, 4));
    const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 0, 1, 2};
    EXPECT_FALSE(t.LoadImage(junk));
    EXPECT_FALSE(t.LoadImage({}));
    EXPECT_EQ(t.GetWidth(), 2);
    EXPECT_EQ(t.GetPixel32(1, 1), Color32(1, 2, 3, 4));
}
