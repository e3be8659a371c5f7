/*
 * Holds the settings of a style as plain public data with usable defaults; its one method only
 * reads them and changes nothing.
 */
#pragma once
// One style of floating text: where it appears, how it moves, grows and fades.

#include <string>

#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Types.h"
#include "engine/render/Sprite.h"

namespace engine::ui {
class Font;
}  // namespace engine::ui

struct ScriptableText {
    std::string textTypeName;
    bool useIcon = false;
    engine::Ref<engine::Sprite> icon;
    engine::Vec2 iconPosition{0.f, 0.f};
    engine::Vec2 iconSize{100.f, 100.f};
    engine::Vec2 offset{0.f, 0.f};
    engine::Vec2 min{0.f, 0.f};
    engine::Vec2 max{0.f, 0.f};
    bool onScreen = false;
    // Fractions of the screen's width and height, so the defaults of 0.5 mean its centre at any
    // resolution. Nothing here limits them to the range 0 to 1.
    float xAxis = 0.5f;
    float yAxis = 0.5f;
    engine::Vec2 animationDirection{0.f, 0.f};
    // By default the curve rises evenly from 0 at time 0 to 1 at time 1, so time 0.25 gives 0.25.
    engine::AnimationCurve animCurveX = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::AnimationCurve animCurveY = engine::AnimationCurve::Linear(0, 0, 1, 1);
    engine::Ref<engine::ui::Font> font;
    int fontSize = 20;
    int increaseAmount = 10;
    engine::AnimationCurve fontSizeAnimation = engine::AnimationCurve::Linear(0, 0, 1, 1);
    float fontAnimLength = 0.f;
    engine::Gradient colorGradient;
    bool useOutline = false;
    engine::Color outlineColor{0, 0, 0, 1};
    engine::Vec2 outlineEffectDistance{1.f, -1.f};

    // (xAxis x screen width, yAxis x screen height, 0).
    engine::Vec3 _screenPosition() const;
};
