/*
 * Keeps the sound and music choices in the preference store and applies them to the listener and
 * the sound library. A toggle change goes through Refresh, which saves first because ApplyStored
 * reads both choices back from the store.
 */
#include "services/feedback/AudioWidget.h"

#include "engine/audio/SoundLibrary.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"

bool AudioWidget::StoredSfx() {
    // A missing key takes the default; a stored value other than 1 counts as off.
    return engine::PlayerPrefs::GetInt(kSfxKey, defaultSfxEnabled ? 1 : 0) == 1;
}

bool AudioWidget::StoredMusic() {
    return engine::PlayerPrefs::GetInt(kMusicKey, DefaultMusicEnabled ? 1 : 0) == 1;
}

void AudioWidget::ApplyStored(engine::AudioListener* listener) {
    EnableSfx = StoredSfx();
    const bool music = StoredMusic();
    // The listener is silenced only when both are off: with effects off and music on, it stays
    // enabled at volume 1 and only the library's sounds go off.
    const bool allOff = !EnableSfx && !music;
    if (listener) listener->SetEnabled(!allOff);
    engine::AudioListener::SetVolume(allOff ? 0.f : 1.f);
    // Without a world the library is left alone, but EnableSfx and the listener volume are already
    // set.
    if (!engine::World::Current()) return;
    engine::SoundLibrary& lib = engine::SoundLibrary::Get();
    lib.SetSoundsOn(EnableSfx);
    lib.SetMusicOn(music);
    lib.SetMute(allOff);
}

void AudioWidget::Awake() {
    if (!toggle) toggle = GetComponent<engine::ui::Toggle>();
    if (toggle) toggle->onValueChanged.Add(this, &AudioWidget::Refresh);
}

void AudioWidget::OnEnable() {
    if (!toggle) return;
    // Set without notifying, so that Refresh runs once, from the next line. That call also writes
    // a default into the store the first time.
    toggle->SetIsOnWithoutNotify(sfx ? StoredSfx() : StoredMusic());
    Refresh(toggle->GetIsOn());
}

void AudioWidget::Refresh(bool enable) {
    engine::PlayerPrefs::SetInt(GetSaveKey(), enable ? 1 : 0);
    engine::PlayerPrefs::Save();
    ApplyStored(audioListener.Get());
}

ENGINE_TYPE(AudioWidget, "AudioWidget", engine::Component) {
    t.Field("sfx", &AudioWidget::sfx);
    t.Field("audioListener", &AudioWidget::audioListener);
    t.Field("toggle", &AudioWidget::toggle);
}
