#pragma once
// The button of the level map: a click sound, then its handler, and no further clicks for a moment.

#include <functional>
#include <string>

#include "engine/ui/Selectable.h"

class OstrelButton : public engine::ui::Button {
public:
    std::string m_AudioId = "clic";
    std::function<void()> OnButtonClick;
    float m_limitClickIntervel = 0.3f;
    bool _isClickEnable = true;

    void OnPointerClick(engine::ui::PointerEventData& e) override;
    void AutoAudio(const std::string& audioId);
    void ResetClickEnable() { _isClickEnable = true; }
};
