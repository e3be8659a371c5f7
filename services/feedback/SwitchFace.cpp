/*
 * Shows one of two objects to match a toggle, read on enable and again in each LateUpdate.
 */
#include "services/feedback/SwitchFace.h"

#include "engine/core/Reflection.h"

void SwitchFace::Awake() {
    if (!toggle) toggle = GetComponent<engine::ui::Toggle>();
}

void SwitchFace::OnEnable() {
    if (toggle) Show(toggle->GetIsOn());
}

void SwitchFace::LateUpdate() {
    if (toggle) Show(toggle->GetIsOn());
}

void SwitchFace::Show(bool isOn) {
    // This runs each frame, so SetActive is called only on a change. Either face may be unset.
    if (engine::GameObject* g = on.Get(); g && g->IsActiveSelf() != isOn) g->SetActive(isOn);
    if (engine::GameObject* g = off.Get(); g && g->IsActiveSelf() == isOn) g->SetActive(!isOn);
}

ENGINE_TYPE(SwitchFace, "SwitchFace", engine::Component) {
    t.Field("toggle", &SwitchFace::toggle);
    t.Field("on", &SwitchFace::on);
    t.Field("off", &SwitchFace::off);
}
