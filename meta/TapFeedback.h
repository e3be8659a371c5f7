#pragma once
// Every tap on a meta screen answers at once: the pressed object punches and the click is announced (the
// sound service listens), whatever the tap then does.

#include "engine/core/Event.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}

class TapFeedback {
public:
    static inline engine::Event<> OnClick;
    static void Play(engine::GameObject* pressed);
    // Binds a button to an action with the feedback first; nothing when the button is missing.
    template <class Owner, class F>
    static void Bind(engine::ui::Button* button, Owner* owner, F action);
    // A tweened entrance for a popup's panel: it scales up from small with an overshoot.
    static void Enter(engine::GameObject* panel);
};

#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"

template <class Owner, class F>
void TapFeedback::Bind(engine::ui::Button* button, Owner* owner, F action) {
    if (!button) return;
    engine::GameObject* go = button->GetGameObject();
    button->onClick.Add(owner, [go, action] {
        Play(go);
        action();
    });
}
