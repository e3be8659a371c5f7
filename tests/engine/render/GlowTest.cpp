// The glow: bright specks spread light onto their neighbours, dim pixels stay as they are, and the
// render system glows exactly the cameras that ask for it, on the null device and on the GPU.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraGlow.h"
#include "engine/render/Display.h"
#include "engine/render/GlowFilter.h"
#include "engine/render/NullDevice.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

namespace {

// Side of the square test pictures, and also the row length handed to the filter.
constexpr int kSize = 64;

// A square of 6x6 pixels, columns and rows 29 to 34, on an even ground. The distances in the tests
// below count from these edges.
std::vector<Color32> Speck(Color32 speck, Color32 ground = Color32(0, 0, 0, 255)) {
    std::vector<Color32> px(kSize * kSize, ground);
    for (int y = 29; y < 35; ++y)
        for (int x = 29; x < 35; ++x)
            px[y * kSize + x] = speck;
    return px;
}

// Pixels lie row after row, so (37, 32) is index 32 * 64 + 37 = 2085. Both coordinates must be
// inside the picture, as nothing checks them.
const Color32& At(const std::vector<Color32>& px, int x, int y) {
    return px[static_cast<size_t>(y * kSize + x)];
}

using Filter = void (*)(std::vector<Color32>&, int, const PixelRect&, const GlowSettings&);

}  // namespace

// Runs the quick filter and the plain one through the same expectations. The speck ends at 34 and
// starts at 29, so (37, 32) and (32, 26) both lie three pixels off an edge, while (41, 32) lies
// seven off and must be dimmer.
TEST(GlowFilter, ABrightSpeckLightsItsNeighboursButNotTheFarCorner) {
    for (Filter f : {&GlowFilter::Apply, &GlowFilter::ApplyNaive}) {
        std::vector<Color32> px = Speck(Color32(255, 255, 255, 255));
        f(px, kSize, {0, 0, kSize, kSize}, GlowSettings{});
        EXPECT_GT(At(px, 37, 32).r, 20);
        EXPECT_GT(At(px, 32, 26).g, 20);
        EXPECT_GT(At(px, 37, 32).r, At(px, 41, 32).r) << "the glow fades with distance";
        // The corner is compared exactly: the glow has a limited reach and must not lift distant
        // pixels even by one step.
        EXPECT_EQ(At(px, 0, 0), Color32(0, 0, 0, 255));
        // Adding light to a pixel that is already white must stop at 255 and not wrap around.
        EXPECT_EQ(At(px, 31, 31), Color32(255, 255, 255, 255));
    }
}

TEST(GlowFilter, OnlyWhatIsAboveTheThresholdGlowsAndKeepsItsHue) {
    struct Case {
        Color32 speck;
        bool glows;
    };
    // 120 / 255 is about 0.47, just under the threshold. The pure red and blue specks each have
    // one full channel, which is enough to glow.
    const Case cases[] = {{Color32(120, 120, 120, 255), false},  // below 0.5
                          {Color32(255, 0, 0, 255), true},
                          {Color32(0, 0, 255, 255), true}};
    for (const Case& c : cases) {
        std::vector<Color32> px = Speck(c.speck);
        GlowFilter::Apply(px, kSize, {0, 0, kSize, kSize}, GlowSettings{});
        // Two pixels past the speck's right edge, where the ground is black, so a non-zero channel
        // here can only come from the glow.
        const Color32 n = At(px, 36, 32);
        EXPECT_EQ(n.r > 0 || n.g > 0 || n.b > 0, c.glows) << int(c.speck.r) << "," << int(c.speck.b);
        if (c.glows) {
            // The spread light carries the channels of its source: a red speck must not add green
            // or blue to its neighbours.
            EXPECT_EQ(n.r > 0, c.speck.r > 0);
            EXPECT_EQ(n.g, 0);
            EXPECT_EQ(n.b > 0, c.speck.b > 0);
        }
        EXPECT_EQ(n.a, 255);
    }
}

TEST(GlowFilter, TheReducedBlurFollowsTheFullSizeOne) {
    // Both filters start from the same pixels, so any difference comes from the filters.
    std::vector<Color32> fast = Speck(Color32(255, 255, 255, 255)), slow = fast;
    GlowFilter::Apply(fast, kSize, {0, 0, kSize, kSize}, GlowSettings{});
    GlowFilter::ApplyNaive(slow, kSize, {0, 0, kSize, kSize}, GlowSettings{});
    // Walks outward from the first column past the speck, 35, to 45. The reduced blur is an
    // approximation, so a difference of up to 12 steps of 255 is accepted.
    for (int x = 35; x < 46; ++x)
        EXPECT_NEAR(At(fast, x, 32).r, At(slow, x, 32).r, 12) << x;
}

TEST(GlowFilter, StaysInsideItsRectangle) {
    std::vector<Color32> px = Speck(Color32(255, 255, 255, 255));
    // The rectangle ends at column 31 and so cuts through the speck. Column 27 is inside and gets
    // light from the part at 29 to 31; column 37 is outside and must stay black although the speck
    // is near it.
    GlowFilter::Apply(px, kSize, {0, 0, 32, kSize}, GlowSettings{});
    EXPECT_GT(At(px, 27, 32).r, 0);
    EXPECT_EQ(At(px, 37, 32), Color32(0, 0, 0, 255));
    // Nothing to do, nothing read out of bounds.
    GlowFilter::Apply(px, kSize, {70, 70, 8, 8}, GlowSettings{});
    // A row length of zero leaves no picture to work on, so the call must return without touching
    // a pixel.
    GlowFilter::Apply(px, 0, {0, 0, 8, 8}, GlowSettings{});
}

class CameraGlowTest : public ::testing::Test {
protected:
    // The camera must not clear, or it would wipe the painted speck before the glow could pick it
    // up.
    void SetUp() override {
        Screen::SetSize(kSize, kSize);
        display = Display::CreateNull(kSize, kSize);
        device = static_cast<NullDevice*>(&display->GetDevice());
        cam = GameObject::Create("Cam")->AddComponent<Camera>();
        cam->SetClearFlags(CameraClearFlags::Nothing);
    }
    // Glow settings are kept per camera id outside the fixture, so they would reach later tests if
    // they were not cleared.
    void TearDown() override { CameraGlow::ClearAll(); }

    // The picture before the camera draws: a white speck on black.
    void Paint() {
        // Two passes are used because a clear fills its viewport: first the whole buffer in black,
        // then the 6x6 block from (29, 29) in white, the same speck as in the filter tests.
        device->BeginPass(nullptr, {0, 0, kSize, kSize});
        device->Clear(true, true, Color(0, 0, 0, 1));
        device->BeginPass(nullptr, {29, 29, 6, 6});
        device->Clear(true, true, Color(1, 1, 1, 1));
        device->EndPass();
    }
    // A failed read is reported and yields a default colour, so the caller's comparison can go on
    // without indexing an empty vector.
    Color32 Read(int x, int y) {
        std::vector<Color32> px;
        EXPECT_TRUE(device->ReadPixels(nullptr, {x, y, 1, 1}, px));
        return px.empty() ? Color32() : px[0];
    }

    World world;
    std::unique_ptr<Display> display;
    NullDevice* device = nullptr;
    Camera* cam = nullptr;
};

// The pass counter is never reset here, so it reads 0, then 1, then still 1 once the camera is
// taken off the list.
TEST_F(CameraGlowTest, OnlyAListedCameraGlows) {
    RenderSystem* rs = world.GetSystem<RenderSystem>();
    Paint();
    rs->RenderCamera(*cam, *device);
    EXPECT_EQ(device->GetStats().glowPasses, 0);
    EXPECT_EQ(Read(37, 32), Color32(0, 0, 0, 255));

    // No repaint is needed before this, as the unlisted render left the picture unchanged.
    CameraGlow::Set(cam->GetInstanceID(), GlowSettings{});
    rs->RenderCamera(*cam, *device);
    EXPECT_EQ(device->GetStats().glowPasses, 1);
    EXPECT_GT(Read(37, 32).r, 10);

    CameraGlow::Clear(cam->GetInstanceID());
    // The glow was written into the back buffer itself, so the speck has to be painted afresh
    // before the last check can expect black beside it.
    Paint();
    rs->RenderCamera(*cam, *device);
    EXPECT_EQ(device->GetStats().glowPasses, 1);
    EXPECT_EQ(Read(37, 32), Color32(0, 0, 0, 255));
}

TEST(GlowOnTheGpu, ABrightSpeckLightsItsNeighbours) {
    auto display = Display::CreateHeadless(64, 64);
    if (display->IsNull()) GTEST_SKIP() << "no EGL on this machine";
    RenderDevice& dev = display->GetDevice();
    dev.BeginPass(nullptr, {0, 0, 64, 64});
    dev.Clear(true, true, Color(0, 0, 0, 1));
    dev.BeginPass(nullptr, {28, 28, 8, 8});
    dev.Clear(true, true, Color(1, 1, 1, 1));
    dev.EndPass();
    // The glow is applied inside a pass of its own over the whole buffer. The last pass before it
    // covered just the speck.
    dev.BeginPass(nullptr, {0, 0, 64, 64});
    dev.ApplyGlow(nullptr, {0, 0, 64, 64}, GlowSettings{});
    dev.EndPass();
    std::vector<Color32> px;
    ASSERT_TRUE(dev.ReadPixels(nullptr, {0, 0, 64, 64}, px));
    auto at = [&](int x, int y) { return px[static_cast<size_t>(y * 64 + x)]; };
    // This speck is 8x8 and covers 28 to 35, so the two points lie five pixels right of it and
    // four below it.
    EXPECT_GT(at(40, 32).r, 20);
    EXPECT_GT(at(32, 24).g, 20);
    EXPECT_EQ(at(31, 31), Color32(255, 255, 255, 255));
    // The corner may differ slightly from black here, where the filter tests on plain pixels
    // demand exactly black.
    EXPECT_LT(at(1, 1).r, 3);
    EXPECT_EQ(dev.GetStats().glowPasses, 1);
}
