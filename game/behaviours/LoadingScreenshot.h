/*
 * Shows a captured still during scene loading, driven by the busy count passed to OnBusy. The
 * component owns the capture from Capture until DestroyCapture, which OnDisable also calls.
 */
#pragma once
// Freezes the last rendered image over the screen while scenes load, then blends it out.

#include <memory>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/Texture2D.h"

namespace engine::ui {
class Canvas;
class RawImage;
}  // namespace engine::ui

class LoadingScreenshot : public engine::Component {
public:
    engine::Ref<engine::ui::Canvas> loadingCanvas;
    engine::Ref<engine::ui::RawImage> loadingImage;
    bool ignoreFirstLoading = false;
    engine::Color temporaryCameraClearColor{0.f, 0.f, 0.f, 1.f};
    float blendDuration = 0.2f;

    void Awake() override;
    void OnDisable() override { DestroyCapture(); }
    void OnBusy(int busyCount);
    static std::shared_ptr<engine::Texture2D> TakeScreenshot(const engine::Color& fallback);
    void Capture();
    void DestroyCapture();
    // Null when no capture is held. The component keeps ownership, so the pointer must not be used
    // after DestroyCapture.
    engine::Texture2D* GetCapture() const { return loadingCapture.get(); }

private:
    engine::Coroutine BlendOut();
    std::shared_ptr<engine::Texture2D> loadingCapture;
    bool firstLoadingDone = false;
    engine::Color defaultLoadingImageColor{1.f, 1.f, 1.f, 1.f};
    // Set while BlendOut runs, so DestroyCapture can stop it.
    engine::CoroutineHandle blend;
};
