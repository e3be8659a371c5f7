#pragma once
// Gives its renderers a colour that steps along the hue circle from one object to the next.

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class RandomHSV : public engine::Component {
public:
    std::string colorName = "_Color";
    std::string secondaryColorName = "_EmissionColor";
    float secondaryColorFactor = 0.3f;
    float minH = 0.f, maxH = 1.f, minS = 0.f, maxS = 1.f, minV = 0.f, maxV = 1.f;
    static inline float minHueChange = 0.1f;
    static inline float maxHueChange = 0.25f;

    void Awake() override;
    engine::Color GetColor() const { return color; }
    static void ResetHueForTests() { currentHue = 0.f; }
    static float CurrentHue() { return currentHue; }

private:
    static inline float currentHue = 0.f;
    engine::Color color{1.f, 1.f, 1.f, 1.f};
};
