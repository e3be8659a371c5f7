/*
 * Runs one ImGui context on SDL2 and OpenGL3 and lets other code draw in it through registered
 * callbacks. InitForCurrentWindow starts the back ends, installs an SDL event filter and attaches
 * a world system whose OnRender calls BeginFrame and EndFrame; the drawers run inside EndFrame,
 * just before rendering. The shared LayerState ties this together: active gates events and frames,
 * and inFrame pairs a begin with its end. Drawers may be added before the layer starts and wait
 * there until frames run.
 */
#include "platform/common/ImGuiLayer.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <thread>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "platform/common/ImGuiFontBuilder.h"
#include "platform/common/PlatformLog.h"

namespace engine {
namespace {

struct Drawer {
    int token;
    std::function<void()> draw;
};

struct LayerState {
    bool active = false;
    bool filterInstalled = false;
    SDL_EventFilter previousFilter = nullptr;
    void* previousUserdata = nullptr;
    std::thread::id mainThread;
    bool inFrame = false;
    int nextToken = 1;
    std::vector<Drawer> drawers;
};

// Never freed: services held in statics remove their drawers while the process exits.
LayerState& State() {
    static LayerState* s = new LayerState;
    return *s;
}

// Sees every SDL event as it is queued: ImGui gets it first, and the game does not get what ImGui takes.
// Events pushed from other threads pass untouched: ImGui is used from the main thread only.
int EventFilter(void*, SDL_Event* event) {
    auto& s = State();
    // Returning 0 makes SDL drop the event, so neither the queue nor the previous filter sees it.
    if (s.active && std::this_thread::get_id() == s.mainThread && ImGuiLayer::ProcessEvent(*event)) return 0;
    return s.previousFilter ? s.previousFilter(s.previousUserdata, event) : 1;
}

// Draws the layer after the scene (the render system's order is 100).
class ImGuiFrameSystem : public WorldSystem {
public:
    int Order() const override { return 10000; }
    void OnRender() override {
        ImGuiLayer::BeginFrame();
        ImGuiLayer::EndFrame();
    }
};

}  // namespace

bool ImGuiLayer::InitForCurrentWindow() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_GLContext context = SDL_GL_GetCurrentContext();
    if (!window || !context) return false;
    if (!Init(window, context)) return false;
    auto& s = State();
    // Installing twice would save EventFilter as its own previous filter, and the first event
    // passed on would recurse without end.
    if (!s.filterInstalled) {
        s.mainThread = std::this_thread::get_id();
        SDL_GetEventFilter(&s.previousFilter, &s.previousUserdata);
        SDL_SetEventFilter(&EventFilter, nullptr);
        s.filterInstalled = true;
    }
    // Init succeeds at once when the layer is already active, so calling again after a change of
    // world attaches the frame system to the new one.
    if (World* w = World::Current()) w->GetSystem<ImGuiFrameSystem>();
    return true;
}

bool ImGuiLayer::Init(SDL_Window* window, void* glContext, const char* glslVersion) {
    auto& s = State();
    if (s.active) return true;
    if (!window || !glContext) return false;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no imgui.ini next to the executable
    // Has to be set before the first frame, when the font atlas is built.
    ImGui::GetIO().Fonts->FontBuilderIO = SafeImGuiFontBuilder();
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init(glslVersion)) {
        platform_detail::LogError("ImGuiLayer: back ends failed to start; overlays are off");
        // active is still false here, so later events and frames are ignored.
        ImGui::DestroyContext();
        return false;
    }
    s.active = true;
    return true;
}

void ImGuiLayer::Shutdown() {
    auto& s = State();
    if (!s.active) return;
    // The filter goes first, so that no event is led to a context being torn down.
    if (s.filterInstalled) {
        SDL_SetEventFilter(s.previousFilter, s.previousUserdata);
        s.filterInstalled = false;
    }
    // The back ends keep their data in the ImGui context and must shut down before it is
    // destroyed.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    s.active = false;
    s.inFrame = false;
}

bool ImGuiLayer::IsActive() {
    return State().active;
}

bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
    if (!State().active) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    // ImGui works out the capture flags when a frame begins, so the answer reflects the latest
    // frame and not this event.
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        // Other events, such as window changes and quit, reach ImGui but are never withheld from
        // the game.
        default:
            return false;
    }
}

bool ImGuiLayer::WantsPointer() {
    return State().active && ImGui::GetIO().WantCaptureMouse;
}
bool ImGuiLayer::WantsKeyboard() {
    return State().active && ImGui::GetIO().WantCaptureKeyboard;
}

void ImGuiLayer::BeginFrame() {
    auto& s = State();
    if (!s.active || s.inFrame) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    s.inFrame = true;
}

void ImGuiLayer::EndFrame() {
    auto& s = State();
    if (!s.active || !s.inFrame) return;
    // A drawer may add or remove drawers: run over a copy.
    const auto drawers = s.drawers;
    // A drawer removed during this loop still runs this frame, and one added waits for the next.
    for (auto& d : drawers) {
        if (d.draw) d.draw();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    s.inFrame = false;
}

int ImGuiLayer::AddDrawer(std::function<void()> draw) {
    auto& s = State();
    s.drawers.push_back({s.nextToken, std::move(draw)});
    // Tokens start at 1, which leaves 0 free to mean "no drawer", as DebugPanel uses it.
    return s.nextToken++;
}

void ImGuiLayer::RemoveDrawer(int token) {
    auto& d = State().drawers;
    std::erase_if(d, [&](const Drawer& x) { return x.token == token; });
}

}  // namespace engine
