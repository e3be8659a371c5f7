/*
 * Checks the CPU side of Texture2D: pixel access, sampling, block copies, image files and change
 * tracking. Writes gather in a pending dirty rectangle, Apply publishes it under a new version,
 * and GetAppliedRectSince tells the holder of a copy what to re-read since the version it last
 * saw. Row 0 is the bottom row, and a PixelRect lists x, y, width and height. Reads outside the
 * texture follow the wrap mode, whereas writes outside are ignored or refused.
 */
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
    // The texture is 4x2. Repeat takes 5 to column 1 and 2 to row 0, and -1 to the last column or
    // row. Clamp stops 7 at column 3. Mirror repeats the edge texel, so -1 would be column 0 and
    // -2 is column 1.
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
    // Two texels have their centres at u = 0.25 and 0.75. The texel position is u * 2 - 0.5, so u
    // = 0.375 gives 0.25, a quarter of the way from black to white. At u = 0 it is -0.5, which
    // Clamp holds at the black texel.
    for (Case c :
         {Case{0.25f, 0.f}, Case{0.5f, 0.5f}, Case{0.75f, 1.f}, Case{0.375f, 0.25f}, Case{0.f, 0.f}}) {
        EXPECT_NEAR(t.GetPixelBilinear(c.u, 0.5f).r, c.expected, 1e-5) << c.u;
    }
    // Repeat wraps around the edge.
    t.SetWrapMode(TextureWrapMode::Repeat);
    // The position -0.5 now lies halfway between the last texel (white) and the first (black),
    // hence 0.5 where Clamp gave 0.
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
    // A read that overhangs returns nothing at all, not the part that fits.
    EXPECT_TRUE(t.GetPixels(2, 2, 2, 2).empty());
    EXPECT_FALSE(t.Reinitialize(0, 5));
    EXPECT_EQ(t.GetWidth(), 3);
}

TEST(Texture2D, ApplyPublishesDirtyRectangles) {
    Texture2D t(16, 16);
    const uint64_t v0 = t.GetVersion();
    // Version 0 stands for a reader that has no copy yet, so it is told to read everything even
    // before the first Apply.
    EXPECT_EQ(t.GetAppliedRectSince(0), (PixelRect{0, 0, 16, 16}));
    t.SetPixel32(2, 3, Color32());
    t.SetPixel32(5, 4, Color32());
    // The pending area is one bounding box: columns 2 to 5 and rows 3 to 4 make 4 by 2, untouched
    // pixels included.
    EXPECT_EQ(t.GetPendingDirtyRect(), (PixelRect{2, 3, 4, 2}));
    t.Apply();
    EXPECT_GT(t.GetVersion(), v0);
    EXPECT_TRUE(t.GetPendingDirtyRect().IsEmpty());
    const uint64_t v1 = t.GetVersion();
    t.MarkDirty({10, 10, 20, 20});  // clipped to the texture
    t.Apply();
    EXPECT_EQ(t.GetAppliedRectSince(v1), (PixelRect{10, 10, 6, 6}));
    // A reader two steps behind gets the union of both published rectangles: columns 2 to 15 and
    // rows 3 to 15, so 14 by 13.
    EXPECT_EQ(t.GetAppliedRectSince(v0), (PixelRect{2, 3, 14, 13}));
    EXPECT_TRUE(t.GetAppliedRectSince(t.GetVersion()).IsEmpty());
    // Nothing pending: Apply changes nothing.
    const uint64_t v2 = t.GetVersion();
    t.Apply();
    EXPECT_EQ(t.GetVersion(), v2);
}

TEST(Texture2D, PngRoundTripKeepsPixelsAndOrientation) {
    Texture2D t(5, 3);
    // The size is not square and each pixel has its own colour, so swapped axes, flipped rows or a
    // lost alpha would show. The largest products are 200, which fit a byte.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            t.SetPixel32(x, y,
                         Color32(static_cast<uint8_t>(x * 50), static_cast<uint8_t>(y * 100), 7,
                                 static_cast<uint8_t>(255 - x)));
    const auto png = t.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    Texture2D back(1, 1);
    // Loading takes the size from the file, so the 1x1 target grows to 5x3.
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
    // JPG is lossy, so even a flat colour gets a few levels of tolerance.
    EXPECT_NEAR(back.GetPixel32(4, 4).r, 200, 4);
}

TEST(Texture2D, GarbageImageLeavesTextureUnchanged) {
    Texture2D t(2, 2);
    t.Fill(Color32(1, 2, 3, 4));
    // The first bytes look like a PNG, but the data is shorter than the 8-byte signature. A failed
    // load must leave both size and pixels alone.
    const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 0, 1, 2};
    EXPECT_FALSE(t.LoadImage(junk));
    EXPECT_FALSE(t.LoadImage({}));
    EXPECT_EQ(t.GetWidth(), 2);
    EXPECT_EQ(t.GetPixel32(1, 1), Color32(1, 2, 3, 4));
}

// Edges of the texture are inside, and blocks that stick out on either axis are refused whole.
TEST(Texture2D, EdgesAndOverhangs) {
    Texture2D t(4, 3);
    t.SetPixel32(0, 0, Color32(1, 2, 3, 4));
    t.SetPixel32(3, 2, Color32(5, 6, 7, 8));
    EXPECT_EQ(t.GetPixel32(0, 0), Color32(1, 2, 3, 4));
    EXPECT_EQ(t.GetPixel32(3, 2), Color32(5, 6, 7, 8));
    const std::vector<Color> all = t.GetPixels();
    ASSERT_EQ(all.size(), 12u);
    // Pixels come row by row from the bottom, at index y * 4 + x: (3, 2) is 2 * 4 + 3 = 11, the
    // last of 12.
    EXPECT_EQ(ToColor32(all[0]), Color32(1, 2, 3, 4));
    EXPECT_EQ(ToColor32(all[11]), Color32(5, 6, 7, 8));

    const std::vector<Color32> block(4, Color32(9, 9, 9, 9));
    const std::vector<Color> floats(4, Color(1, 1, 1, 1));
    struct Case {
        int x, y;
    };
    // Each 2x2 block sticks out by a single column or row: right, top, left and bottom in turn.
    for (Case c : {Case{3, 0}, Case{0, 2}, Case{-1, 0}, Case{0, -1}}) {
        EXPECT_FALSE(t.SetPixels32(c.x, c.y, 2, 2, block)) << c.x << "," << c.y;
        EXPECT_FALSE(t.SetPixels(c.x, c.y, 2, 2, floats)) << c.x << "," << c.y;
    }
    // This pixel lies in the part of the block at (3, 0) that would have fitted. Still zero, it
    // shows that a refused block writes nothing.
    EXPECT_EQ(t.GetPixel32(3, 1), Color32(0, 0, 0, 0));
    // Columns 2 to 3 and rows 1 to 2 end exactly at the edges, which still fits.
    EXPECT_TRUE(t.SetPixels32(2, 1, 2, 2, block));
    EXPECT_EQ(t.GetPixel32(3, 2), Color32(9, 9, 9, 9));
}

TEST(Texture2D, BilinearBlendsAlphaToo) {
    Texture2D t(2, 1);
    t.SetWrapMode(TextureWrapMode::Clamp);
    t.SetPixels(std::vector<Color>{Color(1, 0, 0, 0.2f), Color(0, 0, 1, 1.f)});
    const Color mid = t.GetPixelBilinear(0.5f, 0.5f);
    EXPECT_NEAR(mid.a, 0.6f, 1e-2f);
    // Colours are blended without weighting by alpha. With weights of 0.2 and 1, red would come
    // out near 0.17.
    EXPECT_NEAR(mid.r, 0.5f, 1e-2f);
    EXPECT_NEAR(mid.b, 0.5f, 1e-2f);
}

// Whoever keeps a copy of the texture (the GPU) must re-read all of it after a resize, and after falling
// further behind than the kept history.
TEST(Texture2D, ResizeAndLongHistoryMeanAFullReread) {
    Texture2D t(8, 8);
    // This edit is still pending at the resize, which must discard it: its rectangle belongs to
    // the old size.
    t.SetPixel32(1, 1, Color32(1, 1, 1, 1));
    const uint64_t before = t.GetVersion();
    ASSERT_TRUE(t.Reinitialize(6, 4));
    // Reinitialize publishes a new version by itself, with no Apply.
    EXPECT_GT(t.GetVersion(), before);
    EXPECT_EQ(t.GetAppliedRectSince(before), (PixelRect{0, 0, 6, 4}));
    EXPECT_TRUE(t.GetPendingDirtyRect().IsEmpty());

    t.SetPixel32(0, 0, Color32());
    t.Apply();
    const uint64_t old = t.GetVersion();
    // Each round touches the same pixel, so an exact answer would be 1x1. The full rectangle below
    // shows that the old version has dropped out of the history.
    for (int i = 0; i < 80; ++i) {
        t.SetPixel32(5, 3, Color32());
        t.Apply();
    }
    EXPECT_EQ(t.GetAppliedRectSince(old), (PixelRect{0, 0, 6, 4}));
    const uint64_t recent = t.GetVersion();
    t.SetPixel32(5, 3, Color32());
    t.Apply(true, true);
    // One step behind is still in the history, so the exact pixel comes back, even though this
    // Apply also ended CPU access.
    EXPECT_EQ(t.GetAppliedRectSince(recent), (PixelRect{5, 3, 1, 1}));
    EXPECT_FALSE(t.IsReadable());
}

// Files store the top row first: the top of a JPG stays the top.
TEST(Texture2D, JpgKeepsOrientation) {
    Texture2D t(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            t.SetPixel32(x, y, y < 4 ? Color32(20, 20, 230, 255) : Color32(230, 20, 20, 255));
    Texture2D back(1, 1);
    ASSERT_TRUE(back.LoadImage(t.EncodeToJPG(95)));
    EXPECT_GT(back.GetPixel32(3, 7).r, 180);  // top row red
    EXPECT_LT(back.GetPixel32(3, 7).b, 80);
    EXPECT_GT(back.GetPixel32(3, 0).b, 180);  // bottom row blue
    EXPECT_LT(back.GetPixel32(3, 0).r, 80);
}
