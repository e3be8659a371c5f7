/*
 * Links the settings toggle to the stored haptics choice and to the live switch in HapticEvents,
 * so a change takes effect at once and is still there at the next launch.
 */
#include "services/feedback/HapticsWidget.h"

#include "engine/core/Reflection.h"
#include "engine/io/PlayerPrefs.h"
#include "platform/haptics/Haptics.h"
#include "services/feedback/HapticEvents.h"

void HapticsWidget::Awake() {
    if (!toggle) toggle = GetComponent<engine::ui::Toggle>();
    // Loaded before the toggle check, so the live switch is right even without a toggle.
    HapticEvents::hapticsEnabled = HapticEvents::StoredHaptics();
    if (!toggle) return;
    // Set silently and before the handler is added, so opening the screen neither saves nor plays
    // the sample pulse.
    toggle->SetIsOnWithoutNotify(HapticEvents::hapticsEnabled);
    toggle->onValueChanged.Add(this, &HapticsWidget::OnChanged);
}

void HapticsWidget::OnChanged(bool on) {
    engine::PlayerPrefs::SetInt(HapticEvents::kHapticsKey, on ? 1 : 0);
    engine::PlayerPrefs::Save();
    HapticEvents::hapticsEnabled = on;
    // Ends any pattern still playing, which switching the flag off would not do by itself.
    engine::Haptics::Instance().Stop();
    // A sample of what was switched on.
    if (on) engine::Haptics::Instance().PlayPreset(engine::HapticPreset::Success);
}

ENGINE_TYPE(HapticsWidget, "HapticsWidget", engine::Component) {
    t.Field("toggle", &HapticsWidget::toggle);
}
