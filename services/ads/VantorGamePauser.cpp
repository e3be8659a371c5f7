#include "services/ads/VantorGamePauser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/hooks/GameHooks.h"

void VantorGamePauser::Start() {
    token_ = engine::PublisherSdk::Instance().OnPauseMusic.Add(this, &VantorGamePauser::OnPaused);
}

void VantorGamePauser::OnDestroy() {
    engine::PublisherSdk::Instance().OnPauseMusic.Remove(token_);
    // Pauses still held go back with the pauser, so the game never stays paused by a pauser that is gone.
    for (; held_ > 0; --held_)
        if (GameHooks::Get().pauseGame) GameHooks::Get().pauseGame(false);
}

void VantorGamePauser::OnPaused(bool pause) {
    auto& hook = GameHooks::Get().pauseGame;
    if (pause) {
        if (hook) hook(true);
        ++held_;
    } else {
        // Only the pauses this pauser took are released: a popup's own pause stays.
        for (; held_ > 0; --held_)
            if (hook) hook(false);
    }
    if (OnMusicPause.HasSubscribers()) OnMusicPause.Invoke(pause);
    if (engine::GameObject* g = toEnableOnPause.Get()) {
        CancelInvoke("HideLater");
        if (pause)
            g->SetActive(true);
        else
            Invoke("HideLater", engine::Time::DeltaTime());
    }
}

void VantorGamePauser::HideLater() {
    if (engine::GameObject* g = toEnableOnPause.Get()) g->SetActive(false);
}

ENGINE_TYPE(VantorGamePauser, "VantorGamePauser", engine::Component) {
    t.Field("toEnableOnPause", &VantorGamePauser::toEnableOnPause);
    t.Method("HideLater", &VantorGamePauser::HideLater);
}
