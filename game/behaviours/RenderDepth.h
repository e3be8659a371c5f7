#pragma once
// A camera effect that shows the depth buffer (a developer view).

#include <string>

#include "engine/core/Component.h"

class RenderDepth : public engine::Component {
public:
    float depthLevel = 0.5f;
    static constexpr const char* kShaderName = "Custom/RenderDepth";
    void Awake() override;
    bool IsSupported() const { return supported; }

private:
    bool supported = false;
};
