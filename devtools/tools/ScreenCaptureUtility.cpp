/*
 * Renders a camera into an offscreen texture, reads the pixels back and writes them out as a PNG.
 * The overload taking fractions turns them into a screen rectangle, the rectangle overload turns
 * that into a target size, and Capture does the rendering. The camera's target and the active
 * render texture are put back afterwards, so a capture does not disturb normal drawing.
 */
#include "devtools/tools/ScreenCaptureUtility.h"

#include <memory>
#include <span>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/File.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

bool ScreenCaptureUtility::CaptureScreen(engine::Camera* camera, float widthFraction, float heightFraction,
                                         const std::string& path) {
    // On a 1920 x 1080 screen, fractions of 0.5 give a 960 x 540 rectangle at (480, 270).
    const float w = static_cast<float>(engine::Screen::Width()) * widthFraction;
    const float h = static_cast<float>(engine::Screen::Height()) * heightFraction;
    const engine::Rect rect((static_cast<float>(engine::Screen::Width()) - w) * 0.5f,
                            (static_cast<float>(engine::Screen::Height()) - h) * 0.5f, w, h);
    return CaptureScreen(camera, rect, path);
}

// A target of the rectangle's own size, read from the origin: the rectangle's screen offset would read
// outside a target that small.
bool ScreenCaptureUtility::CaptureScreen(engine::Camera* camera, const engine::Rect& rect,
                                         const std::string& path) {
    if (!camera) return false;
    // Fractional sizes are cut down to whole pixels, so a side below one pixel becomes 0 and
    // Capture rejects it.
    const int w = static_cast<int>(rect.width), h = static_cast<int>(rect.height);
    return Capture(*camera, w, h, 24, engine::Rect(0, 0, rect.width, rect.height), path);
}

bool ScreenCaptureUtility::Capture(engine::Camera& camera, int targetWidth, int targetHeight, int depth,
                                   const engine::Rect& source, const std::string& path, bool withAlpha) {
    const int sw = static_cast<int>(source.width), sh = static_cast<int>(source.height);
    // Checked before the texture and the target are created, as neither can have an empty side.
    if (targetWidth <= 0 || targetHeight <= 0 || sw <= 0 || sh <= 0) {
        engine::Log::Error("Nothing to capture for {}: the picture would be {}x{}", path, sw, sh);
        return false;
    }
    engine::Texture2D picture(sw, sh,
                              withAlpha ? engine::TextureFormat::ARGB32 : engine::TextureFormat::RGB24);
    engine::RenderDevice* device = engine::GetRenderDevice();
    engine::World* world = engine::World::Current();
    if (device && world) {
        auto target = std::make_shared<engine::RenderTexture>(targetWidth, targetHeight, depth);
        target->Create();
        // Kept so that the camera can return to its former target; otherwise it would go on
        // drawing into the capture texture.
        const std::shared_ptr<engine::RenderTexture> oldTarget = camera.GetTargetTexture();
        camera.SetTargetTexture(target);
        world->GetSystem<engine::RenderSystem>()->RenderCamera(camera, *device);
        camera.SetTargetTexture(oldTarget);
        engine::RenderTexture* active = engine::RenderTexture::GetActive();
        // ReadPixels reads from the active render texture, so the target has to be active during
        // the read. The former one is restored before the local target goes out of scope.
        engine::RenderTexture::SetActive(target.get());
        picture.ReadPixels({static_cast<int>(source.x), static_cast<int>(source.y), sw, sh}, 0, 0);
        engine::RenderTexture::SetActive(active);
    }
    const std::vector<uint8_t> png = picture.EncodeToPNG();
    // An encoding that yields no bytes counts as a failure too, so no empty file is written.
    if (png.empty() || !engine::File::WriteAtomic(path, std::span<const uint8_t>(png))) {
        engine::Log::Error("The capture could not be written to {}", path);
        return false;
    }
    return true;
}
