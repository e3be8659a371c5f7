/*
 * Photographs the models under modelsRoot as a square picture on a fully transparent white
 * background. Start shapes the view on screen; CreateCube moves the camera to fit the models and
 * borrows its clear settings for the shot. The settings are restored afterwards, but the camera
 * stays where it was moved. An empty result means that nothing could be measured or the capture
 * failed.
 */
#include "devtools/tools/BoundingBoxUtilityTest.h"

#include <cmath>
#include <string>

#include "devtools/tools/ScreenCaptureUtility.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/io/Paths.h"
#include "engine/render/Camera.h"
#include "meta/BoundingBoxUtility.h"

void BoundingBoxUtilityTest::Start() {
    engine::Camera* cam = mainCamera.Get();
    if (!cam) return;
    // On a 1000 by 2000 screen the band is half the height and starts a quarter of the way along
    // it.
    const float w = static_cast<float>(engine::Screen::Width()),
                h = static_cast<float>(engine::Screen::Height());
    // A square band across the middle of a tall screen.
    cam->SetRect(engine::Rect(0.f, (1.f - w / h) / 2.f, 1.f, w / h));
}

std::string BoundingBoxUtilityTest::CreateCube() {
    engine::Camera* cam = mainCamera.Get();
    engine::Vec3 centre, half;
    if (!cam || !modelsRoot || !BoundingBoxUtility::CalculateBoundingBox(modelsRoot.Get(), centre, half))
        return {};
    engine::Transform* t = cam->GetTransform();
    // The distance from the centre at which the box's height just fills the field of view; the
    // factor turns degrees into radians. A half height of 1 at 60 degrees gives about 1.73.
    const float back = half.y / std::tan(cam->GetFieldOfView() * 0.017453292f / 2.f);
    t->SetPosition(centre - t->Forward() * back);
    const auto flags = cam->GetClearFlags();
    const auto background = cam->GetBackgroundColor();
    cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(engine::Color(1.f, 1.f, 1.f, 0.f));
    // The picture keeps the screen's proportions at a width of kSize, so a screen twice as tall as
    // wide gives 2 * kSize.
    const int height = static_cast<int>(static_cast<float>(engine::Screen::Height()) /
                                        static_cast<float>(engine::Screen::Width()) * kSize);
    const std::string path = engine::Paths::PersistentDataPath() + "/test.png";
    // Takes the middle square; in that example half of kSize is left over at each end.
    const engine::Rect square(0.f, static_cast<float>(height - kSize) / 2.f, kSize, kSize);
    const bool ok = ScreenCaptureUtility::Capture(*cam, kSize, height, 32, square, path, true);
    // Put back before the result is looked at, so a failed capture restores them too.
    cam->SetClearFlags(flags);
    cam->SetBackgroundColor(background);
    return ok ? path : std::string();
}

ENGINE_TYPE(BoundingBoxUtilityTest, "BoundingBoxUtilityTest", engine::Component) {
    t.Field("modelsRoot", &BoundingBoxUtilityTest::modelsRoot);
    t.Field("mainCamera", &BoundingBoxUtilityTest::mainCamera);
    t.Field("size", &BoundingBoxUtilityTest::size);
}
