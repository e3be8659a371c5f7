// What the level flow's events sound and feel like.

#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/scenes/SceneLoader.h"
#include "services/feedback/AutoButtonsAudio.h"
#include "services/feedback/HapticEvents.h"
#include "services/feedback/MusicManager.h"
#include "services/feedback/SFXManager.h"

using engine::HapticPreset;
using Game::GameManager;
using Game::Steps;

GAME_FEEDBACK_BINDING(Flow, SFXManager) {
    // The sound is looked up on the manager when the event fires, not when the binding is made.
    // The lambda holds the manager by reference, so the manager must outlive the subscription.
    subs.On(Steps::OnFinished, [&m](Steps*) { m.PlaySFX(m.validateStep); });
}

GAME_FEEDBACK_BINDING(Flow, MusicManager) {
    subs.On(Steps::OnStepActivated, [&m](Steps*, int index) {
        // Only the first step starts the music; later activations leave it playing.
        if (index == 0) m.PlayMusic();
    });
    subs.On(Steps::OnFinished, [&m](Steps*) { m.StopMusic(); });
    // Covers steps that are disabled without finishing, which would otherwise leave the music on.
    // When both events fire, StopMusic is simply called twice.
    subs.On(Steps::OnDisabled, [&m](Steps*) { m.StopMusic(); });
}

GAME_FEEDBACK_BINDING(Flow, AutoButtonsAudio) {
    // Unlike the music, this reacts to every step index.
    subs.On(Steps::OnStepActivated, [&m](Steps*, int) { m.Refresh(); });
    subs.On(Game::SceneLoader::OnSceneLoaded, [&m] { m.Refresh(); });
    subs.On(Game::ClearAndNextUI::OnGlobalShow, [&m](Game::ClearAndNextUI*) { m.Refresh(); });
}

GAME_FEEDBACK_BINDING(Flow, HapticEvents) {
    subs.On(GameManager::OnLevelComplete, [&m](int) { m.Haptic(HapticPreset::HeavyImpact); });
    // The step events are handed on to the manager, which picks the response, while level
    // completion asks for a fixed preset here.
    subs.On(Steps::OnStepActivated, [&m](Steps*, int) { m.OnStepActivated(); });
    subs.On(Steps::OnFinished, [&m](Steps*) { m.OnStepsFinished(); });
    // The knife raises it with false to stop its buzz: only true asks for a pulse.
    subs.On(GameManager::OnHapEvent, [&m](bool flag) {
        if (flag)
            m.Haptic(HapticPreset::HeavyImpact);
        else
            m.Stop();
    });
}
