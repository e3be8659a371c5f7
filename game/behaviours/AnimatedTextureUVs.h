#pragma once
// Plays a sprite sheet on its renderer's material: frames left to right, top row first.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Renderer;
}

class AnimatedTextureUVs : public engine::Component {
public:
    int _uvTieX = 1;
    int _uvTieY = 1;
    int _fps = 10;

    void Start() override;
    void LateUpdate() override;
    // Frame shown at a time since the scene loaded.
    int FrameAt(float seconds) const;
    engine::Vec2 OffsetOf(int frame) const;

private:
    engine::Vec2 _size{1.f, 1.f};
    engine::Ref<engine::Renderer> _myRenderer;
    int _lastIndex = -1;
};
