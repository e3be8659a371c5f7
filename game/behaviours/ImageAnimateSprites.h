#pragma once
// Flip-book of sprites on a UI image, indexed through a curve.

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Sprite.h"

namespace engine::ui {
class Image;
}

class ImageAnimateSprites : public engine::Component {
public:
    std::vector<engine::Ref<engine::Sprite>> sprites;
    float speed = 1.f;
    engine::AnimationCurve indexing = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    bool ignoreTimeScale = false;

    void Awake() override;
    void OnEnable() override { imageIndex = 0.f; }
    void Update() override;
    // The sprite shown at a point of the animation.
    int IndexAt(float a) const;

private:
    engine::Ref<engine::ui::Image> image;
    float imageIndex = 0.f;
};
