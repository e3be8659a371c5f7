/*
 * Lets a click through only while a flag is up: it drops the flag, schedules ResetClickEnable to
 * raise it, then runs the base click, the sound and the handler in that order.
 */
#include "meta/OstrelButton.h"

#include "engine/audio/SoundLibrary.h"
#include "engine/core/Reflection.h"

void OstrelButton::OnPointerClick(engine::ui::PointerEventData& e) {
    if (!_isClickEnable || !IsInteractable()) return;
    _isClickEnable = false;
    // With the default of 0.3, a second tap 0.1 s after the first returns at the guard.
    Invoke("ResetClickEnable", m_limitClickIntervel);
    engine::ui::Button::OnPointerClick(e);
    AutoAudio(m_AudioId);
    if (OnButtonClick) {
        // The handler may destroy the button (a map closing); keep it alive for the call.
        auto handler = OnButtonClick;
        handler();
    }
}

void OstrelButton::AutoAudio(const std::string& audioId) {
    if (audioId.empty()) return;
    engine::SoundLibrary::Get().PlaySound(audioId);
}

ENGINE_TYPE(OstrelButton, "Game.OstrelButton", engine::ui::Button) {
    t.Field("m_AudioId", &OstrelButton::m_AudioId);
    t.Field("m_limitClickIntervel", &OstrelButton::m_limitClickIntervel);
    t.Method("ResetClickEnable", &OstrelButton::ResetClickEnable);
}
