/*
 * Turns a style's relative screen position into pixels and registers the style's fields with the
 * reflection system.
 */
#include "foundation/helpers/ScriptableText.h"

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

using engine::Vec3;

// The screen size is read on each call, so the result follows a resize. Axes of 0.5 and 0.25 on a
// 1920 by 1080 screen give (960, 270, 0).
Vec3 ScriptableText::_screenPosition() const {
    return Vec3(xAxis * static_cast<float>(engine::Screen::Width()),
                yAxis * static_cast<float>(engine::Screen::Height()), 0.f);
}

// Each entry ties a name to a member, and every data member of the struct has one. A member added
// to the struct needs its own entry here, or reflection will not know of it.
ENGINE_STRUCT(ScriptableText, "ScriptableText") {
    t.Field("textTypeName", &ScriptableText::textTypeName);
    t.Field("useIcon", &ScriptableText::useIcon);
    t.Field("icon", &ScriptableText::icon);
    t.Field("iconPosition", &ScriptableText::iconPosition);
    t.Field("iconSize", &ScriptableText::iconSize);
    t.Field("offset", &ScriptableText::offset);
    t.Field("min", &ScriptableText::min);
    t.Field("max", &ScriptableText::max);
    t.Field("onScreen", &ScriptableText::onScreen);
    t.Field("xAxis", &ScriptableText::xAxis);
    t.Field("yAxis", &ScriptableText::yAxis);
    t.Field("animationDirection", &ScriptableText::animationDirection);
    t.Field("animCurveX", &ScriptableText::animCurveX);
    t.Field("animCurveY", &ScriptableText::animCurveY);
    t.Field("font", &ScriptableText::font);
    t.Field("fontSize", &ScriptableText::fontSize);
    t.Field("increaseAmount", &ScriptableText::increaseAmount);
    t.Field("fontSizeAnimation", &ScriptableText::fontSizeAnimation);
    t.Field("fontAnimLength", &ScriptableText::fontAnimLength);
    t.Field("colorGradient", &ScriptableText::colorGradient);
    t.Field("useOutline", &ScriptableText::useOutline);
    t.Field("outlineColor", &ScriptableText::outlineColor);
    t.Field("outlineEffectDistance", &ScriptableText::outlineEffectDistance);
}
