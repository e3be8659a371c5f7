#include "foundation/core/TextForm.h"

#include <cmath>

#include <fmt/format.h>

namespace Ostrel::Core {

std::string ToText(bool v) {
    return v ? "True" : "False";
}
std::string ToText(int v) {
    return std::to_string(v);
}
std::string ToText(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    std::string s = fmt::format("{}", v);
    for (char& c : s) {
        if (c == 'e') c = 'E';
    }
    return s;
}
std::string ToText(const std::string& v) {
    return v;
}
std::string ToText(const std::optional<std::string>& v) {
    return v ? *v : std::string();
}
std::string ToText(const engine::Vec2& v) {
    return fmt::format("({:.1f}, {:.1f})", v.x, v.y);
}
std::string ToText(const engine::Vec3& v) {
    return fmt::format("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z);
}
std::string ToText(const engine::Color& v) {
    return fmt::format("RGBA({:.3f}, {:.3f}, {:.3f}, {:.3f})", v.r, v.g, v.b, v.a);
}

}  // namespace Ostrel::Core
