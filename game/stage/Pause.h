#pragma once
// The game's global pause: a count that freezes game time while anyone holds it. As a component it holds
// the pause while it is enabled (a popup, an advert).

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class Pause : public engine::Component {
public:
    static inline float timeScaleAtPause = 1.f;
    // Physics step before the first pause ever; -1 until then.
    static inline float defaultFixedDeltaTime = -1.f;
    static inline engine::Event<bool> OnPaused;

    // Calls come in pairs. An unpause with nothing held is refused (logged), so it cannot cancel a later
    // pause.
    static void DoPause(bool pause);
    static bool isPaused() { return pauseCount > 0; }
    static int GetPauseCount() { return pauseCount; }
    static void ResetForTests();

    void OnEnable() override { DoPause(true); }
    void OnDisable() override { DoPause(false); }

private:
    static inline int pauseCount = 0;
};
