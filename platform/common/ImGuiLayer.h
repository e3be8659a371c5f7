#pragma once
// The one Dear ImGui layer of the desktop game (SDL2 + OpenGL3 back ends). The app starts it once a window
// exists (InitForCurrentWindow); from then on the current world draws it after the scene each frame and
// SDL events that an overlay takes no longer reach the game. Platform stand-ins add drawers that run
// inside the frame. Without a window nothing is started and no drawer ever runs.

#include <functional>

union SDL_Event;
struct SDL_Window;

namespace engine {

class ImGuiLayer {
public:
    // Uses the window and GL context current on this thread; false (nothing started) when there is none.
    static bool InitForCurrentWindow();
    static bool Init(SDL_Window* window, void* glContext, const char* glslVersion = "#version 330");
    static void Shutdown();
    static bool IsActive();

    // Returns true when ImGui takes the event (a click on an overlay must not reach the game).
    static bool ProcessEvent(const SDL_Event& event);
    static bool WantsPointer();
    static bool WantsKeyboard();

    static void BeginFrame();
    // Runs every drawer, then renders the frame's draw data into the current framebuffer.
    static void EndFrame();

    // Drawers run in the order they were added; the returned token removes one.
    static int AddDrawer(std::function<void()> draw);
    static void RemoveDrawer(int token);
};

}  // namespace engine
