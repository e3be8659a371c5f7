#pragma once
// Asks for a pulse when its object is shown (or, with onEnable off, when it is hidden).

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class HapticEvent : public engine::Component {
public:
    bool onEnable = true;
    bool strong = false;
    static inline engine::Event<bool> OnHapticEvent;

    void OnEnable() override {
        if (onEnable) OnHapticEvent.Invoke(strong);
    }
    void OnDisable() override {
        if (!onEnable) OnHapticEvent.Invoke(strong);
    }
};
