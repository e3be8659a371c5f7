#pragma once
// Where frames go: a desktop window (SDL2 + OpenGL 3.3 core) or a headless off-screen frame
// (EGL surfaceless on Mesa; the null device with a warning when no EGL is there).
// Creating a display installs its device as the current render device and sets Screen's size.
//
//   auto display = engine::Display::CreateHeadless(540, 960);
//   ... world.Step(dt) ...            // the RenderSystem draws into the display's back buffer
//   display->SaveScreenshot("shot.png");

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/RenderDevice.h"
#include "engine/render/Texture2D.h"

namespace engine {

class InputFeed;

class Display {
public:
    enum class Kind { Window, Headless, Null };

    // Portrait by default; resizable; scaled down (keeping its aspect) to fit the screen it opens on.
    // Returns null (logged) when no window can be opened.
    static std::unique_ptr<Display> CreateWindow(int width = 540, int height = 960,
                                                 std::string_view title = "Game");
    // Off-screen GL through EGL; falls back to the null device (warning) when EGL is unavailable.
    static std::unique_ptr<Display> CreateHeadless(int width = 540, int height = 960);
    // Always the null device (tests).
    static std::unique_ptr<Display> CreateNull(int width = 540, int height = 960);

    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // The display made last and still alive, or null.
    static Display* Current();

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    int GetWidth() const;
    int GetHeight() const;
    // The window's size in screen coordinates (what to ask for next time); the frame's size otherwise.
    Vec2i GetWindowSize() const;
    RenderDevice& GetDevice() { return *device_; }

    // Swaps the window (or flushes the headless frame).
    void Present();
    // Copies the back buffer into a new texture (bottom row first); null when reading fails.
    std::shared_ptr<Texture2D> ReadPixels();
    // Writes the back buffer as PNG (atomically: temporary file, then rename). False on failure (logged).
    bool SaveScreenshot(const std::string& path);

    // Window only: moves SDL events into `feed` (mouse acts as the finger; y flipped to bottom-left
    // origin), follows resizes. Returns false once the window was asked to close.
    bool PumpEvents(InputFeed& feed);

private:
    Display() = default;
    struct Native;

    Kind kind_ = Kind::Null;
    std::unique_ptr<Native> native_;
    std::unique_ptr<RenderDevice> device_;
};

}  // namespace engine
