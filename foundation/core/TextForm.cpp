/*
 * Formats values as text through overloads, which lets templates such as RangeValue print an end
 * without knowing its type.
 */
#include "foundation/core/TextForm.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/io/Format.h"

namespace Ostrel::Core {

std::string ToText(bool v) {
    return v ? "True" : "False";
}
std::string ToText(int v) {
    return std::to_string(v);
}
// std::to_string would force six decimals, turning 0.5 into "0.500000".
std::string ToText(float v) {
    return engine::Format::CSharp("{0}", v);
}
std::string ToText(const std::string& v) {
    return v;
}
// An absent string and an empty one both print as nothing.
std::string ToText(const std::optional<std::string>& v) {
    return v ? *v : std::string();
}
std::string ToText(const engine::Vec2& v) {
    return fmt::format("({:.1f}, {:.1f})", v.x, v.y);
}
std::string ToText(const engine::Vec3& v) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z);
}
// Components print as stored, not scaled to 255: (1, 0.5, 0, 1) gives "RGBA(1.000, 0.500, 0.000,
// 1.000)".
std::string ToText(const engine::Color& v) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", v.r, v.g, v.b, v.a);
}

}  // namespace Ostrel::Core

namespace Ostrel::Core {
std::string ToText(const engine::Rect& v) {
    return fmt::format("(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", v.x, v.y, v.width, v.height);
}
}  // namespace Ostrel::Core
