/*
 * Covers scene loading with a still of the main camera's view. Awake subscribes to the scene
 * loader's busy count; OnBusy takes and shows the still when loading starts, and at a count of 0
 * removes it at once or through BlendOut. DestroyCapture is the common way out, used before a new
 * capture, after a blend and on disable, and it keeps canvas, image, texture and blend handle in
 * step.
 */
#include "game/behaviours/LoadingScreenshot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "game/scenes/SceneLoader.h"

void LoadingScreenshot::Awake() {
    // Read before any blend has lowered the alpha, so it can serve as the colour to return to.
    if (auto* im = loadingImage.Get()) defaultLoadingImageColor = im->GetColor();
    Game::SceneLoader::OnBusy.Add(this, &LoadingScreenshot::OnBusy);
}

void LoadingScreenshot::OnBusy(int busyCount) {
    // The whole first load is ignored, including the 0 that ends it. Counts 1, 2, 1, 0 do nothing,
    // and the next 1 takes a capture.
    if (ignoreFirstLoading && !firstLoadingDone) {
        if (busyCount == 0) firstLoadingDone = true;
        return;
    }
    // The count can pass 1 again on its way down, as in 1, 2, 1, 0; the check for an existing
    // capture keeps the first picture.
    if (busyCount == 1 && !loadingCapture) {
        DestroyCapture();
        Capture();
    } else if (busyCount == 0) {
        if (blendDuration <= 0.f)
            DestroyCapture();
        else
            blend = StartCoroutine(BlendOut());
    }
}

std::shared_ptr<engine::Texture2D> LoadingScreenshot::TakeScreenshot(const engine::Color& fallback) {
    engine::Camera* main = engine::Camera::Main();
    engine::RenderDevice* device = engine::GetRenderDevice();
    engine::World* world = engine::World::Current();
    // Without a camera, device or world there is nothing to render, so a small plain texture in
    // the fallback colour stands in and the caller still gets a picture.
    if (!main || !device || !world) {
        auto tex = std::make_shared<engine::Texture2D>(8, 8);
        tex->Fill(engine::Colors::ToColor32(fallback));
        tex->Apply();
        return tex;
    }
    const int w = engine::Screen::Width(), h = engine::Screen::Height();
    auto rt = engine::RenderTexture::GetTemporary(w, h, 32);
    // The camera's own target and the active target are remembered here and put back after the
    // read.
    auto own = main->GetTargetTexture();
    engine::RenderTexture* active = engine::RenderTexture::GetActive();
    main->SetTargetTexture(rt);
    world->GetSystem<engine::RenderSystem>()->RenderCamera(*main, *device);
    // ReadPixels takes its data from the active target, so this has to come before it.
    engine::RenderTexture::SetActive(rt.get());
    auto tex = std::make_shared<engine::Texture2D>(w, h, engine::TextureFormat::RGB24, false);
    tex->ReadPixels({0, 0, w, h}, 0, 0);
    tex->Apply();
    // The camera must let go of the temporary target before it is released.
    main->SetTargetTexture(own);
    engine::RenderTexture::SetActive(active);
    engine::RenderTexture::ReleaseTemporary(rt);
    return tex;
}

void LoadingScreenshot::Capture() {
    loadingCapture = TakeScreenshot(temporaryCameraClearColor);
    if (auto* im = loadingImage.Get()) {
        im->SetTexture(loadingCapture.get());
        // An earlier blend left the image nearly transparent; without this the next capture would
        // start faded.
        im->SetColor(defaultLoadingImageColor);
    }
    if (auto* c = loadingCanvas.Get(); c && loadingCapture) c->GetGameObject()->SetActive(true);
}

void LoadingScreenshot::DestroyCapture() {
    if (blend) StopCoroutine(blend);
    blend.Reset();
    if (auto* c = loadingCanvas.Get()) c->GetGameObject()->SetActive(false);
    // The image holds a plain pointer to the capture, so it is cleared before the texture is
    // released, and only if it still shows that texture.
    if (auto* im = loadingImage.Get(); im && im->GetTexture() == loadingCapture.get())
        im->SetTexture(nullptr);
    loadingCapture.reset();
}

// Fades on real time, so a changed time scale does not affect it. OnBusy starts it only for a
// positive blendDuration, which keeps the division valid. With 0.2 seconds, 0.05 seconds in gives
// k 0.25 and alpha 0.75.
engine::Coroutine LoadingScreenshot::BlendOut() {
    const float start = engine::Time::RealtimeSinceStartup();
    while (engine::Time::RealtimeSinceStartup() - start <= blendDuration) {
        const float k =
            engine::Mathf::Clamp01((engine::Time::RealtimeSinceStartup() - start) / blendDuration);
        if (auto* im = loadingImage.Get()) {
            engine::Color c = defaultLoadingImageColor;
            c.a = 1.f - k;
            im->SetColor(c);
        }
        co_await engine::NextFrame();
    }
    // The handle is dropped first, so that DestroyCapture does not try to stop the coroutine that
    // is calling it.
    blend.Reset();
    DestroyCapture();
}

ENGINE_TYPE(LoadingScreenshot, "LoadingScreenshot", engine::Component) {
    using L = LoadingScreenshot;
    t.Field("loadingCanvas", &L::loadingCanvas)
        .Field("loadingImage", &L::loadingImage)
        .Field("ignoreFirstLoading", &L::ignoreFirstLoading)
        .Field("temporaryCameraClearColor", &L::temporaryCameraClearColor)
        .Field("blendDuration", &L::blendDuration);
}
