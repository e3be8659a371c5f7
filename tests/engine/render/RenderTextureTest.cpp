// Render targets: sizes, what a resize throws away, the active target and the temporary pool.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/RenderTexture.h"

using namespace engine;

// A bad side in the constructor gives 1x1 as a whole: (0, 5) does not keep the 5. SetSize refuses
// differently, by returning false and leaving the old size in place.
TEST(RenderTexture, BadSizesAreRefusedAndKeepTheOldOne) {
    RenderTexture fallback(0, 5);
    EXPECT_EQ(fallback.GetWidth(), 1);
    EXPECT_EQ(fallback.GetHeight(), 1);
    EXPECT_EQ(fallback.CpuPixels().size(), 1u);

    RenderTexture rt(1, 3);  // one pixel wide is a size
    EXPECT_EQ(rt.GetWidth(), 1);
    struct Case {
        int w, h;
    };
    // The bad value sits on one axis at a time, so both are checked. 16385 is one past the largest
    // side, 16384.
    for (Case c : {Case{0, 4}, Case{4, 0}, Case{-2, 4}, Case{16385, 4}, Case{4, 16385}}) {
        EXPECT_FALSE(rt.SetSize(c.w, c.h)) << c.w << "x" << c.h;
        EXPECT_EQ(rt.GetWidth(), 1);
        EXPECT_EQ(rt.GetHeight(), 3);
    }
    EXPECT_TRUE(rt.SetSize(16384, 1));
}

// A new size drops the pixels and the device's copy; the same size keeps both.
TEST(RenderTexture, ResizingDropsThePixelsAndTheDeviceCopy) {
    struct Marker : RenderTexture::DeviceData {};
    RenderTexture rt(4, 4);
    rt.Create();
    rt.CpuPixels()[5] = Color32(9, 9, 9, 9);
    rt.GetDeviceData() = std::make_unique<Marker>();
    EXPECT_TRUE(rt.SetSize(4, 4));
    EXPECT_TRUE(rt.IsCreated());
    EXPECT_EQ(rt.CpuPixels()[5], Color32(9, 9, 9, 9));
    ASSERT_NE(rt.GetDeviceData(), nullptr);

    // The first step changes only the height and the second only the width, so a comparison that
    // looks at one axis would fail here. Each resize clears the created state and the marker,
    // hence both are set again.
    for (const auto& [w, h] : {std::pair{4, 6}, std::pair{2, 6}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        rt.Create();
        rt.GetDeviceData() = std::make_unique<Marker>();
        ASSERT_TRUE(rt.SetSize(w, h));
        EXPECT_EQ(rt.GetWidth(), w);
        EXPECT_EQ(rt.GetHeight(), h);
        EXPECT_FALSE(rt.IsCreated());
        EXPECT_EQ(rt.GetDeviceData(), nullptr);
        ASSERT_EQ(rt.CpuPixels().size(), static_cast<size_t>(w * h));
        EXPECT_TRUE(std::all_of(rt.CpuPixels().begin(), rt.CpuPixels().end(),
                                [](const Color32& c) { return c == Color32(0, 0, 0, 0); }));
    }
}

TEST(RenderTexture, DestroyingTheActiveTargetClearsItAndOnlyThen) {
    RenderTexture kept(2, 2);
    RenderTexture::SetActive(&kept);
    { RenderTexture other(2, 2); }
    // The destructor must compare the active target with itself: destroying another one leaves the
    // pointer alone.
    EXPECT_EQ(RenderTexture::GetActive(), &kept);
    {
        RenderTexture gone(2, 2);
        RenderTexture::SetActive(&gone);
    }
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
}

TEST(RenderTexture, ATemporaryReleasedTwiceIsHandedOutOnce) {
    auto a = RenderTexture::GetTemporary(24, 12);
    RenderTexture::ReleaseTemporary(a);
    // If this second release added another pool entry, b and c below would be the same target and
    // two users would draw over each other.
    RenderTexture::ReleaseTemporary(a);
    auto b = RenderTexture::GetTemporary(24, 12);
    auto c = RenderTexture::GetTemporary(24, 12);
    EXPECT_NE(b, c);
    RenderTexture::SetActive(b.get());
    // Releasing the active temporary must also clear the active pointer, or later drawing could
    // land in a target already handed to someone else.
    RenderTexture::ReleaseTemporary(b);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    RenderTexture::ReleaseTemporary(c);
}
