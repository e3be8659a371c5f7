/*
 * Draws a model once with a temporary camera and light, and returns the pixels as a texture or
 * writes them as a PNG to the item's thumbnail path. Write instantiates the item, passes it to
 * Render and destroys the instance whether or not a picture came back. Render places the camera
 * from the combined renderer bounds, draws into an off-screen target and copies that into a
 * texture.
 */
#include "game/items/ThumbnailRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/File.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/items/ModelItem.h"

namespace {

constexpr float kFov = 30.f;

// Returns false and leaves out untouched when the model has no renderers. The first box is copied,
// not merged, so the caller's initial value never widens the result.
bool Frame(engine::GameObject* model, engine::Bounds& out) {
    bool any = false;
    for (engine::Renderer* r : model->GetComponentsInChildren<engine::Renderer>()) {
        const engine::Bounds b = r->GetBounds();
        if (!any)
            out = b;
        else
            out.Encapsulate(b);
        any = true;
    }
    return any;
}

}  // namespace

std::shared_ptr<engine::Texture2D> ThumbnailRenderer::Render(engine::GameObject* model, int size,
                                                             engine::RenderDevice& device) {
    engine::World* world = engine::World::Current();
    engine::Bounds bounds;
    if (!model || !world || size <= 0 || !Frame(model, bounds)) return nullptr;
    model->SetLayerRecursively(kLayer);

    // Far enough that the bounding sphere fits the view, with a little margin.
    const float radius = std::max(glm::length(bounds.extents), 1e-3f);
    // The sine is used because the edge of the view touches the sphere as a tangent. With radius 1
    // this is 1.12 / sin 15°, about 4.33.
    const float distance = radius * 1.12f / std::sin(glm::radians(kFov * 0.5f));
    const engine::Quat look = engine::Quaternion::Euler(18.f, -28.f, 0.f);
    engine::GameObject* camGo = engine::GameObject::Create("ThumbnailCamera");
    camGo->GetTransform()->SetRotation(look);
    // Stepping back from the centre along the view direction keeps the model in the middle of the
    // picture.
    camGo->GetTransform()->SetPosition(bounds.center - (look * engine::Vec3(0, 0, 1)) * distance);
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->SetEnabled(false);  // drawn here only, never by the frame loop
    cam->SetFieldOfView(kFov);
    // The planes lie two radii either side of the centre: radius 1 gives about 2.33 and 6.33. The
    // floor of 0.01 keeps the near plane positive for tiny models.
    cam->SetNearClipPlane(std::max(distance - radius * 2.f, 0.01f));
    cam->SetFarClipPlane(distance + radius * 2.f);
    cam->SetClearFlags(engine::CameraClearFlags::SolidColor);
    cam->SetBackgroundColor(engine::Color(0, 0, 0, 0));
    cam->SetCullingMask(1u << kLayer);
    auto* light = camGo->AddComponent<engine::Light>();
    light->SetType(engine::LightType::Directional);
    light->SetIntensity(1.1f);

    auto target = std::make_shared<engine::RenderTexture>(size, size, 24);
    target->Create();
    cam->SetTargetTexture(target);
    world->GetSystem<engine::RenderSystem>()->RenderCamera(*cam, device);
    cam->SetTargetTexture(nullptr);

    auto picture = std::make_shared<engine::Texture2D>(size, size);
    // ReadPixels copies from the active target, so the previous one is remembered and put back
    // afterwards.
    engine::RenderTexture* active = engine::RenderTexture::GetActive();
    engine::RenderTexture::SetActive(target.get());
    picture->ReadPixels({0, 0, size, size}, 0, 0);
    engine::RenderTexture::SetActive(active);
    picture->Apply();
    engine::DestroyImmediate(camGo);
    return picture;
}

bool ThumbnailRenderer::Write(const ModelItem& item, int size, engine::RenderDevice& device) {
    engine::GameObject* model = item.Instantiate(engine::Vec3(0.f));
    if (!model) return false;
    const std::shared_ptr<engine::Texture2D> picture = Render(model, size, device);
    // Destroyed before the result is checked, so the failure path leaves no instance in the scene.
    engine::DestroyImmediate(model);
    if (!picture) {
        engine::Log::Error("Thumbnail: nothing to draw for " + item.GetName());
        return false;
    }
    const std::vector<uint8_t> png = picture->EncodeToPNG();
    return !png.empty() && engine::File::WriteAtomic(item.GetThumbnailPath(), std::span<const uint8_t>(png));
}
