#pragma once
// Pauses the game and the music while the SDK shows an advert.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class VantorGamePauser : public engine::Component {
public:
    engine::Ref<engine::GameObject> toEnableOnPause;
    // The music listens here (pause flag).
    static inline engine::Event<bool> OnMusicPause;

    void Start() override;
    void OnDestroy() override;
    void OnPaused(bool pause);
    void HideLater();
    // Pauses this pauser holds and has not given back yet.
    int HeldPauses() const { return held_; }

private:
    int held_ = 0;
    engine::EventToken token_ = 0;
};
