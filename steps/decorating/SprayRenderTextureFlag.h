#pragma once
// Marks a camera that renders into a texture; it stands at the top of the hierarchy.

#include "engine/core/Component.h"

namespace engine {
class Camera;
class Texture;
}  // namespace engine

class SprayRenderTextureFlag : public engine::Component {
public:
    engine::Ref<engine::Camera> m_camera;
    void Start() override;
    engine::Texture* GetRenderTexture() const;
};
