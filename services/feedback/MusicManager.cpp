/*
 * Plays one entry of a track list per request and advances an index, so the next request gets the
 * following track. Awake picks a random start and connects the event handlers, which OnDestroy
 * clears. Playing, stopping and pausing do nothing without a current world.
 */
#include "services/feedback/MusicManager.h"
#include "services/feedback/SFXManager.h"

#include "engine/audio/SoundLibrary.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "foundation/core/RandomSource.h"
#include "services/ads/VantorGamePauser.h"

void MusicManager::Awake() {
    if (musics.empty()) {
        // Leaves before subscribing, so a component without tracks gets no events.
        SetEnabled(false);
        return;
    }
    subs_.On(VantorGamePauser::OnMusicPause, [this](bool pause) { Pause(pause); });
    FeedbackBindings<MusicManager>::BindAll(*this, subs_);
    currentMusicIndex = Ostrel::Core::SharedRandom().Range(0, static_cast<int>(musics.size()));
}

void MusicManager::OnDestroy() {
    subs_.Clear();
}

void MusicManager::PlayMusic() {
    if (musics.empty() || !engine::World::Current()) return;
    SFXManager::RouteThroughMixer();
    engine::SoundLibrary& lib = engine::SoundLibrary::Get();
    // Returning here keeps the index, so a request made while music is off does not skip a track.
    if (!lib.IsMusicOn() || lib.IsMuted() || lib.GetGlobalVolume() <= 0) return;
    const int count = static_cast<int>(musics.size());
    // Wraps the index into the list, negative values included: with 3 tracks, 4 gives 1 and -1
    // gives 2.
    const int i = ((currentMusicIndex % count) + count) % count;
    lib.PlayMusic(musics[static_cast<size_t>(i)], 1.f, 0.f, delay);
    ++currentMusicIndex;
}

void MusicManager::StopMusic() {
    if (engine::World::Current()) engine::SoundLibrary::Get().StopMusic(fadeOut);
}

void MusicManager::Pause(bool pause) {
    if (!engine::World::Current()) return;
    if (pause)
        engine::SoundLibrary::Get().PauseMusic();
    else
        engine::SoundLibrary::Get().ResumeMusic();
}

ENGINE_TYPE(MusicManager, "MusicManager", engine::Component) {
    t.Field("musics", &MusicManager::musics);
    t.Field("delay", &MusicManager::delay);
    t.Field("fadeOut", &MusicManager::fadeOut);
    t.Field("currentMusicIndex", &MusicManager::currentMusicIndex);
}
