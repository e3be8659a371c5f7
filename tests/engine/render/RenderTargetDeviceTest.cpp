// A render target that outlives its display: the next display's device must show the target's own
// picture, not an empty texture or another object that now carries its old GPU names.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Display.h"
#include "engine/render/RenderTexture.h"

using namespace engine;

namespace {

void Fill(RenderDevice& dev, RenderTexture& rt, const Color& c) {
    dev.BeginPass(&rt, {0, 0, rt.GetWidth(), rt.GetHeight()});
    dev.Clear(true, true, c);
    dev.EndPass();
}

Color32 Middle(RenderDevice& dev, RenderTexture& rt) {
    std::vector<Color32> px;
    EXPECT_TRUE(dev.ReadPixels(&rt, {rt.GetWidth() / 2, rt.GetHeight() / 2, 1, 1}, px));
    return px.empty() ? Color32(0, 0, 0, 0) : px[0];
}

}  // namespace

TEST(RenderTargetAcrossDisplays, APictureDrawnWithoutAWindowShowsOnTheNextOne) {
    RenderTexture photo(8, 8, 0);
    {
        auto none = Display::CreateNull(16, 16);
        Fill(none->GetDevice(), photo, Color(1, 0, 0, 1));
    }
    auto shot = Display::CreateHeadless(16, 16);
    if (shot->IsNull()) GTEST_SKIP() << "no EGL on this machine";
    EXPECT_EQ(Middle(shot->GetDevice(), photo), Color32(255, 0, 0, 255));
}

TEST(RenderTargetAcrossDisplays, ATargetOfAClosedDisplayIsMadeAfreshNotAliased) {
    RenderTexture first(8, 8, 0);
    {
        auto a = Display::CreateHeadless(16, 16);
        if (a->IsNull()) GTEST_SKIP() << "no EGL on this machine";
        Fill(a->GetDevice(), first, Color(0, 1, 0, 1));
    }
    // The picture kept on the CPU side (a read-back, or the null device's drawing).
    first.CpuPixels().assign(64, Color32(255, 0, 0, 255));
    auto b = Display::CreateHeadless(16, 16);
    RenderTexture second(8, 8, 0);
    Fill(b->GetDevice(), second, Color(0, 0, 1, 1));
    EXPECT_EQ(Middle(b->GetDevice(), first), Color32(255, 0, 0, 255));
    EXPECT_EQ(Middle(b->GetDevice(), second), Color32(0, 0, 255, 255));
}
