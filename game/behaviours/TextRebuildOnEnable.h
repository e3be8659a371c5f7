#pragma once
// Forces its text to lay itself out again when shown and when the app regains focus.

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

class TextRebuildOnEnable : public engine::Component {
public:
    bool onFocusToo = true;
    void Awake() override;
    void OnEnable() override { Rebuild(); }
    void OnApplicationFocus(bool focus) override {
        if (focus && onFocusToo) Rebuild();
    }

private:
    void Rebuild();
    engine::Ref<engine::ui::Text> text;
};
