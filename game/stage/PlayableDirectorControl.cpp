/*
 * Keeps a timeline at timeScale by setting its speed when the director is found and again on each
 * played event. The control methods only forward to the director and do nothing when there is
 * none.
 */
#include "game/stage/PlayableDirectorControl.h"

#include "engine/core/Reflection.h"

void PlayableDirectorControl::Awake() {
    playableDirector = GetComponent<engine::PlayableDirector>();
    if (engine::PlayableDirector* d = playableDirector.Get()) {
        d->played.Add(this, &PlayableDirectorControl::SetSpeed);
        // Covers a director that was already playing before the subscription was made.
        SetSpeed(d);
    }
}

void PlayableDirectorControl::Play() {
    if (auto* d = playableDirector.Get()) d->Play();
}
void PlayableDirectorControl::Pause() {
    if (auto* d = playableDirector.Get()) d->Pause();
}
void PlayableDirectorControl::Resume() {
    if (auto* d = playableDirector.Get()) d->Resume();
}
void PlayableDirectorControl::Stop() {
    if (auto* d = playableDirector.Get()) d->Stop();
}

void PlayableDirectorControl::SetSpeed(engine::PlayableDirector* director) {
    // A director without an asset is skipped; its speed is set by a later played event.
    if (director && director->playableAsset.Get()) director->SetSpeed(timeScale);
}

ENGINE_TYPE(PlayableDirectorControl, "PlayableDirectorControl", engine::Component) {
    t.Field("timeScale", &PlayableDirectorControl::timeScale);
    t.Method("Play", &PlayableDirectorControl::Play)
        .Method("Pause", &PlayableDirectorControl::Pause)
        .Method("Resume", &PlayableDirectorControl::Resume)
        .Method("Stop", &PlayableDirectorControl::Stop);
}
