#pragma once
// The haptics switch of the settings screen, kept in the preference store as 1 or 0.

#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"

class HapticsWidget : public engine::Component {
public:
    engine::Ref<engine::ui::Toggle> toggle;

    void Awake() override;
    void OnChanged(bool on);
};
