#pragma once
// A white flash over the whole screen that hides a change of scene: in, out, and gone.

#include "engine/core/Component.h"
#include "engine/tween/Ease.h"

namespace engine::ui {
class Image;
}

class GameSceneFlash : public engine::Component {
public:
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kCloseSeconds = 1.f;

    engine::Ref<engine::ui::Image> flashImage;

    void OnEnable() override;
    // The same flash with linear fades.
    void Show();
    void Close();

private:
    void Flash(engine::Ease in, engine::Ease out);
};
