#pragma once
// Puts the chosen tool skin on the sculpting tool: when a skin other than the default is in use, the
// default look is hidden and the skin's model takes its place. Applied when the tool is created.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Renderer;
}

class ToolSkinModelControl : public engine::Component {
public:
    engine::Ref<engine::Renderer> defaultModel;
    // Where the skin's model sits under the default look; set to fit the tool's models.
    engine::Vec3 loadPosition{0.f, 6.7f, 0.f};
    engine::Vec3 loadScale{27.4f, 2.f, 27.4f};

    void Awake() override;
    void ReplaceModel();
    engine::GameObject* LoadedModel() const { return loadModel.Get(); }

private:
    engine::Ref<engine::GameObject> loadModel;
};
