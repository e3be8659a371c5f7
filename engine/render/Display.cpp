/*
 * Creates the place the engine draws to, as a window, a headless GL context or a null device, and
 * owns the native handles together with the render device. Each successful creation installs its
 * device as the global render device, sets the Screen size from the back buffer and becomes the
 * current display, so the latest one wins. A headless display that cannot get GL falls back to the
 * null device, while a failed window returns null. The device needs the GL context, so it is made
 * after the context and destroyed before it.
 */
#include "engine/render/Display.h"

#include <SDL.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/input/Input.h"
#include "engine/io/File.h"
#include "engine/render/GlDevice.h"
#include "engine/render/NullDevice.h"
#include "engine/render/WindowFit.h"
#include "engine/render/detail/RenderLog.h"
#include "engine/render/detail/SdlInput.h"

namespace engine {

namespace {

// Not owned: the creator holds the unique_ptr, and the destructor clears this when it points to
// the display going away.
Display* gCurrent = nullptr;

}  // namespace

// Window system handles, for either SDL or EGL. The destructor copes with a half-built set, so the
// creation functions can return early and leave the cleaning up to it.
struct Display::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext glContext = nullptr;
    EGLDisplay eglDisplay = EGL_NO_DISPLAY;
    EGLContext eglContext = EGL_NO_CONTEXT;

    ~Native() {
        if (glContext) SDL_GL_DeleteContext(glContext);
        // The window stands for one successful SDL_InitSubSystem call, which SDL counts, so the
        // quit is tied to it.
        if (window) {
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        if (eglDisplay != EGL_NO_DISPLAY) {
            // A context that is still current would only be marked for deletion, so it is released
            // first.
            eglMakeCurrent(eglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (eglContext != EGL_NO_CONTEXT) eglDestroyContext(eglDisplay, eglContext);
            // The EGL display stays initialised for the process: terminating unloads the driver,
            // and the next headless display would pay for loading it again.
        }
    }
};

std::unique_ptr<Display> Display::CreateNull(int width, int height) {
    std::unique_ptr<Display> d(new Display());
    d->kind_ = Kind::Null;
    d->device_ = std::make_unique<NullDevice>(width, height);
    SetRenderDevice(d->device_.get());
    Screen::SetSize(d->GetWidth(), d->GetHeight());
    gCurrent = d.get();
    return d;
}

std::unique_ptr<Display> Display::CreateHeadless(int width, int height) {
    auto native = std::make_unique<Native>();
    // Reports the reason and hands back a null display of the same size. Whatever EGL context was
    // made by then is released when native goes out of scope.
    auto fallback = [&](const char* why) {
        RENDER_WARN("Headless display: {}; drawing with the null device", why);
        return CreateNull(width, height);
    };
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fallback("EGL has no platform displays");
    static EGLDisplay dpy = EGL_NO_DISPLAY;
    if (dpy == EGL_NO_DISPLAY) {
        EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d == EGL_NO_DISPLAY) return fallback("no surfaceless EGL display");
        EGLint major = 0, minor = 0;
        if (!eglInitialize(d, &major, &minor)) return fallback("EGL failed to initialise");
        // Remembered only after eglInitialize succeeds, so a failed attempt is tried afresh by the
        // next call.
        dpy = d;
    }
    native->eglDisplay = dpy;
    if (!eglBindAPI(EGL_OPENGL_API)) return fallback("EGL has no desktop OpenGL");
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_BIT,
                                    EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Having no matching config is not fatal: no EGL surface is created here, and the context is
    // then requested without a config.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count == 0) config = nullptr;
    const EGLint ctxAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ctxAttribs);
    if (ctx == EGL_NO_CONTEXT) return fallback("no OpenGL 3.3 core context");
    native->eglContext = ctx;
    if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) return fallback("context not current");

    // Needs the context made current just above. Declared after native, so on an early return it
    // is destroyed first, with its context still there.
    auto device = std::make_unique<GlDevice>(width, height, true);
    if (!device->IsReady()) return fallback("shaders did not build");
    RENDER_INFO("Headless display {}x{} on {}", width, height, device->GetRendererString());
    std::unique_ptr<Display> d(new Display());
    d->kind_ = Kind::Headless;
    d->native_ = std::move(native);
    d->device_ = std::move(device);
    SetRenderDevice(d->device_.get());
    Screen::SetSize(d->GetWidth(), d->GetHeight());
    gCurrent = d.get();
    return d;
}

std::unique_ptr<Display> Display::CreateWindow(int width, int height, std::string_view title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        RENDER_ERROR("Window: SDL video failed to start: {}", SDL_GetError());
        return nullptr;
    }
    auto native = std::make_unique<Native>();
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // A string_view need not end in a zero, which SDL's C string needs.
    const std::string t(title);
    SDL_Rect usable{0, 0, 0, 0};
    // Usable bounds leave out areas such as task bars. If they cannot be read, the requested size
    // stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const Vec2i fitted = FitWindowSize(Vec2i(width, height), Vec2i(usable.w, usable.h));
        width = fitted.x;
        height = fitted.y;
    }
    native->window =
        SDL_CreateWindow(t.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!native->window) {
        RENDER_ERROR("Window: could not be created: {}", SDL_GetError());
        // Native quits the video subsystem only when it has a window, so the count is given back
        // by hand here. The later failures leave it to Native.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    native->glContext = SDL_GL_CreateContext(native->window);
    if (!native->glContext) {
        RENDER_ERROR("Window: no OpenGL 3.3 core context: {}", SDL_GetError());
        return nullptr;
    }
    // Asks for buffer swaps in step with the screen's refresh.
    SDL_GL_SetSwapInterval(1);
    int dw = width, dh = height;
    // The device is sized in pixels, not window units: on a screen with scale 2, a 1280x720 window
    // has a 2560x1440 drawable.
    SDL_GL_GetDrawableSize(native->window, &dw, &dh);
    auto device = std::make_unique<GlDevice>(dw, dh, false);
    if (!device->IsReady()) {
        RENDER_ERROR("Window: shaders did not build");
        return nullptr;
    }
    std::unique_ptr<Display> d(new Display());
    d->kind_ = Kind::Window;
    d->native_ = std::move(native);
    d->device_ = std::move(device);
    SetRenderDevice(d->device_.get());
    Screen::SetSize(d->GetWidth(), d->GetHeight());
    gCurrent = d.get();
    return d;
}

Display::~Display() {
    // Both globals are cleared only if they still refer to this display, so destroying an older
    // one leaves a newer one in place. An earlier display is not made current again.
    if (GetRenderDevice() == device_.get()) SetRenderDevice(nullptr);
    if (gCurrent == this) gCurrent = nullptr;
    device_.reset();  // GL objects go while the context is still alive
    native_.reset();
}

Display* Display::Current() {
    return gCurrent;
}

int Display::GetWidth() const {
    return device_->GetBackBufferWidth();
}
int Display::GetHeight() const {
    return device_->GetBackBufferHeight();
}

void Display::Present() {
    device_->Present();
    // Only a window has buffers to swap; for the other kinds the device's own Present is all there
    // is.
    if (kind_ == Kind::Window && native_ && native_->window) SDL_GL_SwapWindow(native_->window);
}

// Copies the whole back buffer into a new texture that the caller shares, or returns null when the
// device cannot read it.
std::shared_ptr<Texture2D> Display::ReadPixels() {
    std::vector<Color32> px;
    const int w = GetWidth(), h = GetHeight();
    if (!device_->ReadPixels(nullptr, {0, 0, w, h}, px)) {
        RENDER_ERROR("Display: reading the back buffer failed");
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>(w, h);
    tex->SetName("Screenshot");
    tex->SetPixels32(px);
    tex->Apply();
    return tex;
}

bool Display::SaveScreenshot(const std::string& path) {
    auto tex = ReadPixels();
    if (!tex) return false;
    const std::vector<uint8_t> png = tex->EncodeToPNG();
    // An encoder that yields nothing counts as failure, so no empty file is written.
    if (png.empty()) return false;
    if (!File::WriteAtomic(path, std::span<const uint8_t>(png))) {
        RENDER_ERROR("Display: screenshot '{}' could not be written", path);
        return false;
    }
    return true;
}

// In window units, which can be smaller than the pixels of GetWidth and GetHeight. Without a
// window the back buffer size stands in.
Vec2i Display::GetWindowSize() const {
    if (kind_ != Kind::Window || !native_ || !native_->window) return Vec2i(GetWidth(), GetHeight());
    int w = 0, h = 0;
    SDL_GetWindowSize(native_->window, &w, &h);
    return Vec2i(w, h);
}

// Drains the SDL queue into the feed and returns false once an event asks to close; the remaining
// events are still handled. Without a window it returns true, so a headless loop must end by other
// means.
bool Display::PumpEvents(InputFeed& feed) {
    if (kind_ != Kind::Window || !native_ || !native_->window) return true;
    bool open = true;
    // Window coordinates may differ from drawable pixels on high-density screens.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(native_->window, &ww, &wh);
    // Scale from window units to pixels: 2560 pixels over 1280 units gives 2. The max guards
    // against dividing by a zero window size.
    const render_detail::PointerMapping map{
        static_cast<float>(GetWidth()) / static_cast<float>(std::max(ww, 1)),
        static_cast<float>(GetHeight()) / static_cast<float>(std::max(wh, 1)), GetHeight()};
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Sent for resizes by the user and by code alike. The back buffer is resized first because
        // Screen takes its size from it.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int dw = 0, dh = 0;
            SDL_GL_GetDrawableSize(native_->window, &dw, &dh);
            device_->ResizeBackBuffer(dw, dh);
            Screen::SetSize(GetWidth(), GetHeight());
            continue;
        }
        if (!render_detail::FeedSdlEvent(e, feed, map)) open = false;
    }
    return open;
}

}  // namespace engine
