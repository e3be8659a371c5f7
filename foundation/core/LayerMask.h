/*
 * Wraps an int bit set in its own type, gives it a text form and reflects its one field. Including
 * the header is enough to register it.
 */
#pragma once
// Layers as a 32-bit set.

#include <cstdint>
#include <string>

#include "engine/core/Reflection.h"

namespace Ostrel::Core {

struct LayerMask {
    int32_t value = 0;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(int32_t v) : value(v) {}
    bool operator==(const LayerMask&) const = default;
};
inline std::string ToText(const LayerMask& m) {
    return std::to_string(m.value);
}

}  // namespace Ostrel::Core

template <>
struct engine::Reflect<Ostrel::Core::LayerMask> {
    static void Build(engine::TypeBuilder<Ostrel::Core::LayerMask>& t) {
        t.Field("value", &Ostrel::Core::LayerMask::value);
    }
};
namespace Ostrel::Core::detail {
// An inline variable is one object however many sources include it, so registration runs once.
inline const bool registeredLayerMask =
    engine::Reflection::RegisterStruct<LayerMask>("Ostrel.Core.LayerMask");
}
