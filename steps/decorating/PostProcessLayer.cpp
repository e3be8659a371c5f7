/*
 * Hands one volume's bloom to the glow settings kept under the camera's instance ID. Enabling and
 * each late update run the same refresh, which either sets or clears that entry, while disabling
 * and destroying only clear it.
 */
#include "steps/decorating/PostProcessLayer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraGlow.h"
#include "steps/decorating/BloomEffect.h"
#include "steps/decorating/PostProcessVolume.h"

PostProcessVolume* PostProcessLayer::ActiveVolume() {
    PostProcessVolume* best = nullptr;
    for (PostProcessVolume* v : engine::FindObjectsOfType<PostProcessVolume>()) {
        if (!v->IsActiveAndEnabled() || !v->isGlobal || v->weight <= 0.f || !v->GetBloom()) continue;
        // The comparison is strict, so on a tie the volume found first stays: with priorities 1,
        // 3, 3 the second one wins.
        if (!best || v->priority > best->priority) best = v;
    }
    return best;
}

void PostProcessLayer::Refresh() {
    engine::Camera* cam = GetComponent<engine::Camera>();
    if (!cam) return;
    // A disabled layer counts as having no volume, which leads to the clearing branch.
    PostProcessVolume* v = IsActiveAndEnabled() ? ActiveVolume() : nullptr;
    if (v)
        engine::CameraGlow::Set(cam->GetInstanceID(), v->GetBloom()->Settings(v->weight));
    else
        engine::CameraGlow::Clear(cam->GetInstanceID());
}

void PostProcessLayer::OnEnable() {
    Refresh();
}

// Volumes and their bloom are switched by others: follow them every frame.
void PostProcessLayer::LateUpdate() {
    Refresh();
}

void PostProcessLayer::OnDisable() {
    if (engine::Camera* cam = GetComponent<engine::Camera>()) engine::CameraGlow::Clear(cam->GetInstanceID());
}

void PostProcessLayer::OnDestroy() {
    OnDisable();
}

ENGINE_TYPE(PostProcessLayer, "PostProcessLayer", engine::Component) {}
