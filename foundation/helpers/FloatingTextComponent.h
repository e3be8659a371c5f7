/*
 * Declares the component that holds one text's style values and animation state between frames.
 * Initialize must fill these fields before the private coroutine reads them.
 */
#pragma once
// One pooled floating text while it rises and fades.

#include <string>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Types.h"
#include "foundation/helpers/ScriptableText.h"

namespace engine {
class Camera;
namespace ui {
class Text;
class Image;
class Outline;
class RectTransform;
class Font;
}  // namespace ui
}  // namespace engine

class FloatingTextComponent : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::RectTransform> rectTransform;
    // The target font size, not the increase itself.
    float amount = 0.f;
    float fontSize = 0.f;
    // A screen point when onScreen is set, otherwise a world point that is projected again each
    // frame.
    engine::Vec3 startPosition{0.f};
    engine::AnimationCurve animCurveX, animCurveY, fontSizeAnimCurve;
    float animDuration = 0.f;
    engine::Gradient colorGradient;
    engine::Ref<engine::ui::Outline> outline;
    engine::Ref<engine::Camera> cam;
    // Offset from the start at which curve values of 1 put the text.
    engine::Vec2 animationDirection{0.f};
    bool onScreen = false;

    void Initialize(const ScriptableText& style, const engine::Vec3& position, const std::string& message,
                    engine::Camera* camera);
    void OnEnable() override;

private:
    engine::Coroutine AnimateCR();
};
