#pragma once
// A white flash over the whole screen that hides a change of scene, fading out by itself.

#include "engine/core/Component.h"

namespace engine::ui {
class Graphic;
}

class ScreenFlash : public engine::Component {
public:
    static inline ScreenFlash* inst = nullptr;
    engine::Ref<engine::ui::Graphic> flash;
    float duration = 0.6f;

    static void Show();
    void Awake() override;
    void OnDestroy() override;
};
