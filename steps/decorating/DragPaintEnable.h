#pragma once
// Shows the spray effects of the brush while it paints (and the glitter ones on the glitter tab).

#include "engine/core/Component.h"

class DragPaint;

class DragPaintEnable : public engine::Component {
public:
    engine::Ref<engine::GameObject> toEnableOnPaint;
    engine::Ref<engine::GameObject> toEnableOnPaintGlitter;
    bool needSpray = false;

    void Awake() override;
    void OnEnable() override;
    void SetNeedSpray(bool value) { needSpray = value; }
    void OnPaintingReal(bool painting);
};
