/*
 * Applies a style record to a button, its label and its skip option each time the component is
 * enabled. The records are static and shared by all instances, so a style stored by
 * SetDynamicButtonStr shows at the next OnEnable, not on a button already enabled.
 */
#include "ui/DynamicButton.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/behaviours/EnableInClaimReward.h"

void DynamicButton::SetDynamicButtonStr(const std::string& json) {
    DynamicButtonStr = json;
    // An empty string leaves an earlier style in place, while unreadable text replaces it with
    // none.
    if (!json.empty()) m_dynamicButtonData = DynamicButtonData::FromJson(json);
    const DynamicButtonData fresh;
    DynamicButtonData d;
    using P = engine::PlayerPrefs;
    // Each preference that is not set falls back to the value of a fresh record.
    d.buttonText = P::GetString("dynamic_button_button_text", fresh.buttonText);
    d.buttonTextColor = P::GetString("dynamic_button_button_text_color", fresh.buttonTextColor);
    d.buttonSize = P::GetFloat("dynamic_button_button_size", fresh.buttonSize);
    d.buttonColor = P::GetString("dynamic_button_button_color", fresh.buttonColor);
    d.skipButtonDelay = P::GetFloat("dynamic_button_skip_button_delay", fresh.skipButtonDelay);
    d.skipButtonText = P::GetString("dynamic_button_skip_button_text", fresh.skipButtonText);
    m_debugButtonData = d;
}

void DynamicButton::OnEnable() {
    const std::optional<DynamicButtonData>& d =
        DynamicButtonDebugMode ? m_debugButtonData : m_dynamicButtonData;
    if (d) Apply(*d);
}

void DynamicButton::Apply(const DynamicButtonData& d) {
    engine::Color c;
    if (engine::ui::Text* t = m_buttonText.Get()) {
        t->SetText(d.buttonText);
        // A colour that does not parse leaves the current one.
        if (engine::Colors::TryParseHtml(d.buttonTextColor.c_str(), c)) t->SetColor(c);
    }
    if (engine::ui::Button* b = m_button.Get())
        b->GetTransform()->SetLocalScale(engine::Vec3(1.f, 1.f, 1.f) * d.buttonSize);
    if (engine::ui::Image* img = m_buttonImg.Get())
        if (engine::Colors::TryParseHtml(d.buttonColor.c_str(), c)) img->SetColor(c);
    // The shared delay is set even when this button has no m_claimReward; the linked component
    // gets its own copy as well.
    EnableInClaimReward::Delay = d.skipButtonDelay;
    if (EnableInClaimReward* e = m_claimReward.Get()) e->delay = d.skipButtonDelay;
    if (engine::ui::Text* t = m_noNeedText.Get()) t->SetText(d.skipButtonText);
}

ENGINE_TYPE(DynamicButton, "DynamicButton", engine::Component) {
    t.Field("m_buttonText", &DynamicButton::m_buttonText);
    t.Field("m_button", &DynamicButton::m_button);
    t.Field("m_buttonImg", &DynamicButton::m_buttonImg);
    t.Field("m_claimReward", &DynamicButton::m_claimReward);
    t.Field("m_noNeedText", &DynamicButton::m_noNeedText);
}
