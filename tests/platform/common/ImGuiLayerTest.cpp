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

namespace engine {
namespace {

TEST(ImGuiLayer, NoCurrentWindowNoLayer) {
    EXPECT_FALSE(ImGuiLayer::InitForCurrentWindow());
    EXPECT_FALSE(ImGuiLayer::IsActive());
}

}  // namespace
}  // namespace engine

#include <SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/core/World.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The GL driver keeps a few blocks for the life of the process (from its own threads too) and is unloaded
// before the leak check, so its blocks cannot be told apart by module: a window test leaves the leak check
// out while it runs. The layer's own code is leak-checked by the headless tests.
struct DriverAllocations {
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};
#else
struct DriverAllocations {};
#endif

namespace engine {
namespace {

// A real layer on SDL's off-screen video driver (EGL), as the desktop game runs it.
class OffscreenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        driver_ = std::make_unique<DriverAllocations>();
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("test", 0, 0, 640, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
        if (!context) GTEST_SKIP() << "no GL context: " << SDL_GetError();
    }
    void TearDown() override {
        ImGuiLayer::Shutdown();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        driver_.reset();
    }
    static int Push(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        return SDL_PushEvent(&e);
    }

    std::unique_ptr<DriverAllocations> driver_;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

TEST_F(OffscreenWindow, WorldDrawsTheLayerAndOverlaysKeepTheirClicks) {
    World world;
    ASSERT_TRUE(ImGuiLayer::InitForCurrentWindow());
    EXPECT_TRUE(ImGuiLayer::IsActive());
    int frames = 0;
    bool modal = false;
    const int token = ImGuiLayer::AddDrawer([&] {
        ++frames;
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(320, 480));
        ImGui::Begin("overlay", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::TextUnformatted("advert");
        ImGui::End();
        if (modal) ImGui::CaptureMouseFromApp(true);  // a full-screen overlay keeps every click
    });
    world.RunFrames(2);
    EXPECT_EQ(frames, 2);
    EXPECT_FALSE(ImGuiLayer::WantsPointer());
    EXPECT_EQ(Push(SDL_MOUSEBUTTONDOWN, 500, 100), 1);  // the game's

    modal = true;
    world.RunFrames(2);
    EXPECT_TRUE(ImGuiLayer::WantsPointer());
    EXPECT_EQ(Push(SDL_MOUSEBUTTONDOWN, 500, 100), 0);  // taken by the overlay
    EXPECT_EQ(Push(SDL_MOUSEBUTTONUP, 500, 100), 0);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(SDL_PushEvent(&quit), 1);  // not a pointer event: always the game's

    ImGuiLayer::RemoveDrawer(token);
    ImGuiLayer::Shutdown();
    EXPECT_FALSE(ImGuiLayer::IsActive());
    EXPECT_EQ(Push(SDL_MOUSEBUTTONDOWN, 500, 100), 1);  // the filter went with the layer
    world.RunFrames(1);
    EXPECT_EQ(frames, 4);
}

}  // namespace
}  // namespace engine

#include <thread>

namespace engine {
namespace {

TEST_F(OffscreenWindow, EventsFromOtherThreadsPassUntouched) {
    World world;
    ASSERT_TRUE(ImGuiLayer::InitForCurrentWindow());
    const int token = ImGuiLayer::AddDrawer([] { ImGui::CaptureMouseFromApp(true); });
    world.RunFrames(2);
    ASSERT_TRUE(ImGuiLayer::WantsPointer());
    int pushed = -1;
    std::thread other([&] { pushed = Push(SDL_MOUSEBUTTONDOWN, 10, 10); });
    other.join();
    EXPECT_EQ(pushed, 1);
    ImGuiLayer::RemoveDrawer(token);
}

}  // namespace
}  // namespace engine
