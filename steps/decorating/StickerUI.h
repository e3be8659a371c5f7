#pragma once
// The sticker step's start panel: start at once, or after a rewarded video with a later way to skip.

#include <functional>

#include "engine/core/Component.h"

namespace engine::ui {
class Button;
}

class StickerUI : public engine::Component {
public:
    engine::Ref<engine::ui::Button> rvButton;
    engine::Ref<engine::ui::Button> continueButton;
    engine::Ref<engine::ui::Button> noThanksButton;
    std::function<void()> startSticker;
    std::function<void()> skipSticker;

    void Start() override;
    void OnEnable() override;
    void HideUI();
    void ShowThanks();
    void OnClickRVButton();
    void OnClickNoNeed();
    void OnClickContinueButton();
};
