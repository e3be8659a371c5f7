#pragma once
// The settings of a planned matcap capture tool: a camera, a preview material and whether to show the
// saved file. It does nothing yet.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Material;
}  // namespace engine

class MC_CreateMatCap : public engine::Component {
public:
    engine::Ref<engine::Camera> screenshotCamera;
    engine::Ref<engine::Material> previewMaterial;
    bool revealOnSave = true;
};
