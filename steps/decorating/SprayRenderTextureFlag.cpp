/*
 * Looks up the camera beside it and leaves its parent, both in Start; GetRenderTexture reads that
 * stored camera and gives null when there is none.
 */
#include "steps/decorating/SprayRenderTextureFlag.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

void SprayRenderTextureFlag::Start() {
    m_camera = GetComponent<engine::Camera>();
    GetTransform()->SetParent(nullptr);
}

engine::Texture* SprayRenderTextureFlag::GetRenderTexture() const {
    engine::Camera* c = m_camera.Get();
    return c ? c->GetTargetTexture().get() : nullptr;
}

ENGINE_TYPE(SprayRenderTextureFlag, "SprayRenderTextureFlag", engine::Component) {}
