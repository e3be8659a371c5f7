#pragma once
// Named layers (0..31) and masks of them. Names are project settings: the built-in ones are preset and
// any other slot can be named by content or start-up code.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    static constexpr int32_t kEverything = -1;
    static constexpr int32_t kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);

    int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int32_t v) : value(v) {}
    constexpr operator int32_t() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (int32_t(1) << layer)) != 0;
    }

    // -1 for an unknown or empty name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing.
    static int32_t GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static int32_t GetMask(Names... names) {
        return GetMask({std::string_view(names)...});
    }
    // Names a layer (empty clears it). Returns false for a layer out of range.
    static bool SetLayerName(int layer, std::string name);
    // Back to the built-in names only.
    static void ResetLayerNames();
};

}  // namespace engine
