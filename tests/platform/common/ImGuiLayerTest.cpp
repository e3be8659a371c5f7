#include <gtest/gtest.h>
#include <imgui.h>

#include "platform/common/ImGuiFontBuilder.h"
#include "platform/common/ImGuiLayer.h"
#include "tests/platform/HeadlessImGui.h"

namespace engine {
namespace {

TEST(ImGuiFontBuilder, BuildsTheDefaultFontWithInkedGlyphs) {
    testing::HeadlessImGui ui;
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    ASSERT_TRUE(atlas->IsBuilt());
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    atlas->GetTexDataAsAlpha8(&pixels, &w, &h);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 1024);
    ImFont* font = atlas->Fonts[0];
    for (ImWchar c : {ImWchar('A'), ImWchar('g'), ImWchar('0'), ImWchar('~')}) {
        const ImFontGlyph* g = font->FindGlyphNoFallback(c);
        ASSERT_NE(g, nullptr) << char(c);
        EXPECT_GT(g->AdvanceX, 0.f);
        int ink = 0;
        for (int y = int(g->V0 * float(h)); y < int(g->V1 * float(h)); ++y) {
            for (int x = int(g->U0 * float(w)); x < int(g->U1 * float(w)); ++x)
                ink += pixels[y * w + x] > 0;
        }
        EXPECT_GT(ink, 0) << char(c);
    }
    for (int i = 0; i < atlas->CustomRects.Size; ++i)
        EXPECT_TRUE(atlas->CustomRects[i].IsPacked());
    auto draw = [] {
        ImGui::Begin("text");
        ImGui::TextUnformatted("Sculpt Studio");
        ImGui::End();
    };
    ui.Frame(draw);  // a new window sizes itself on its first frame, unseen
    ui.Frame(draw);
    EXPECT_GT(ImGui::GetDrawData()->TotalVtxCount, 0);
}

TEST(ImGuiLayer, HeadlessLayerStaysOff) {
    EXPECT_FALSE(ImGuiLayer::Init(nullptr, nullptr));
    EXPECT_FALSE(ImGuiLayer::IsActive());
    int runs = 0;
    const int token = ImGuiLayer::AddDrawer([&] { ++runs; });
    ImGuiLayer::BeginFrame();
    ImGuiLayer::EndFrame();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(ImGuiLayer::WantsPointer());
    ImGuiLayer::RemoveDrawer(token);
}

}  // namespace
}  // namespace engine
