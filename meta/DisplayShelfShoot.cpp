/*
 * Takes a picture of a piece by borrowing it from its place for a moment. The factory clones the
 * rig prefab and calls Shoot, which notes the piece's parent and local pose, moves it under
 * modelsRoot, hides its extra children and sets the camera back far enough. A coroutine then
 * waits, renders the camera into a PNG, puts the piece back and destroys the rig. The old pose
 * kept in the fields ties Shoot to PutBack, so a rig serves one piece at a time.
 */
#include "meta/DisplayShelfShoot.h"

#include <cmath>
#include <filesystem>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/File.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "meta/BoundingBoxUtility.h"

// Returns before the picture exists, since the coroutine takes it later. The rig destroys itself
// at the end, so a caller must not hold on to the returned pointer. It is null when the prefab
// copy has no such component.
DisplayShelfShoot* DisplayShelfShoot::CreateDisplayShelfShoot(engine::GameObject* pieceRoot,
                                                              const std::string& path) {
    auto* tmpl = engine::Resources::Load<engine::GameObject>("DisplayShelf/DisplayShelfShoot");
    if (!tmpl || !pieceRoot) {
        engine::Log::Error("The shelf's photo rig is missing; the piece has no picture");
        return nullptr;
    }
    engine::GameObject* rig = engine::Instantiate(tmpl);
    rig->SetName("DisplayShelfShoot");
    rig->GetTransform()->SetPosition(engine::Vec3(0.f, 50.f, 0.f));
    auto* shoot = rig->GetComponent<DisplayShelfShoot>();
    if (shoot) shoot->Shoot(pieceRoot, path);
    return shoot;
}

void DisplayShelfShoot::Shoot(engine::GameObject* pieceRoot, const std::string& path) {
    engine::Camera* cam = mainCamera.Get();
    engine::Transform* models = modelsRoot.Get();
    if (!cam || !models || !pieceRoot) return;
    // The error code keeps create_directories from throwing. Its value is not looked at here: a
    // folder that could not be made shows up later, when the file write fails and is logged.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    engine::Transform* t = pieceRoot->GetTransform();
    headRoot = pieceRoot;
    oldParent = t->GetParent();
    oldPosition = t->GetLocalPosition();
    oldEur = t->GetLocalEulerAngles();
    oldSize = t->GetLocalScale();
    t->SetParent(models, false);
    t->SetLocalPosition(engine::Vec3(0.f));
    t->SetLocalRotation(engine::Quaternion::Identity());
    t->SetLocalScale(engine::Vec3(1.f));
    // Only the piece itself is in the picture (tools and helpers beside it are hidden, then shown again).
    children_.clear();
    // Starts at 1, so child 0 keeps its state. The child's own active flag is stored before hiding
    // it, so one that was already off stays off after PutBack.
    for (int i = 1; i < t->GetChildCount(); ++i) {
        engine::GameObject* c = t->GetChild(i)->GetGameObject();
        children_.emplace_back(c, c->IsActiveSelf());
        c->SetActive(false);
    }
    engine::Vec3 centre, half;
    if (BoundingBoxUtility::CalculateBoundingBox(models, centre, half)) {
        // The larger half side must fit in half the view angle, and half.z moves the camera clear
        // of the front face. With a 60 degree view and half sizes 1, 2 and 0.5 this gives 2 /
        // 0.577 + 0.5, about 3.96.
        const float halfFov = cam->GetFieldOfView() * 0.5f * 3.14159265f / 180.f;
        const float d = std::max(half.x, half.y) / std::tan(halfFov) + half.z;
        cam->GetTransform()->SetPosition(centre - cam->GetTransform()->Forward() * d);
    }
    GetTransform()->Rotate(engine::Vec3(0.f, 180.f, 0.f));
    StartCoroutine(ShootCR(path));
}

// The path is taken by value because the coroutine goes on after the caller's string may be gone.
engine::Coroutine DisplayShelfShoot::ShootCR(std::string path) {
    co_await engine::WaitForSeconds(0.2f);
    if (engine::Camera* cam = mainCamera.Get()) CaptureTransparentBackground(*cam, path);
    co_await engine::WaitForEndOfFrame();
    // The piece has to leave modelsRoot before the rig is destroyed, or it could go with it.
    PutBack();
    engine::DestroyImmediate(GetGameObject());
}

void DisplayShelfShoot::PutBack() {
    engine::GameObject* head = headRoot.Get();
    if (!head) return;
    engine::Transform* t = head->GetTransform();
    t->SetParent(oldParent.Get(), false);
    t->SetLocalPosition(oldPosition);
    t->SetLocalEulerAngles(oldEur);
    t->SetLocalScale(oldSize);
    for (auto& [child, wasActive] : children_)
        if (engine::GameObject* c = child.Get()) c->SetActive(wasActive);
    children_.clear();
}

bool DisplayShelfShoot::CaptureTransparentBackground(engine::Camera& camera, const std::string& path) {
    engine::RenderDevice* device = engine::GetRenderDevice();
    engine::World* world = engine::World::Current();
    engine::Texture2D picture(kSize, kSize);
    // Without a device (a headless run) the picture is the empty background.
    picture.Fill(engine::Color32{255, 255, 255, 0});
    if (device && world) {
        // A square target: the picture never reads outside what was drawn, whatever the window's shape.
        auto target = std::make_shared<engine::RenderTexture>(kSize, kSize, 32);
        target->Create();
        const auto flags = camera.GetClearFlags();
        const auto background = camera.GetBackgroundColor();
        camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
        camera.SetBackgroundColor(engine::Color(1.f, 1.f, 1.f, 0.f));
        camera.SetTargetTexture(target);
        world->GetSystem<engine::RenderSystem>()->RenderCamera(camera, *device);
        camera.SetTargetTexture(nullptr);
        camera.SetClearFlags(flags);
        camera.SetBackgroundColor(background);
        // The pixels are read from the active target, so the new one is made active just for the
        // read and the former one is set again.
        engine::RenderTexture* active = engine::RenderTexture::GetActive();
        engine::RenderTexture::SetActive(target.get());
        picture.ReadPixels({0, 0, kSize, kSize}, 0, 0);
        engine::RenderTexture::SetActive(active);
    }
    const std::vector<uint8_t> png = picture.EncodeToPNG();
    if (png.empty() || !engine::File::WriteAtomic(path, std::span<const uint8_t>(png))) {
        engine::Log::Error("The shelf picture could not be written to {}", path);
        return false;
    }
    return true;
}

ENGINE_TYPE(DisplayShelfShoot, "DisplayShelfShoot", engine::Component) {
    t.Field("modelsRoot", &DisplayShelfShoot::modelsRoot);
    t.Field("mainCamera", &DisplayShelfShoot::mainCamera);
}
