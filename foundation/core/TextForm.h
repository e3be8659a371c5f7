#pragma once
// Text forms of plain values as the game prints them: "True"/"False", floats in their general form,
// vectors as "(x.x, y.y)" and colours as "RGBA(r, g, b, a)" with three decimals.

#include <optional>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Types.h"

namespace Ostrel::Core {

std::string ToText(bool v);
std::string ToText(int v);
std::string ToText(float v);
std::string ToText(const std::string& v);
std::string ToText(const std::optional<std::string>& v);
std::string ToText(const engine::Vec2& v);
std::string ToText(const engine::Vec3& v);
std::string ToText(const engine::Color& v);
std::string ToText(const engine::Rect& v);

}  // namespace Ostrel::Core
