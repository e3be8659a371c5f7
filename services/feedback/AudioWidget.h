#pragma once
// The sound or the music switch of the settings screen, kept in the preference store as 1 or 0.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/Selectable.h"

class AudioWidget : public engine::Component {
public:
    bool sfx = true;  // true: the sound-effect switch; false: the music switch
    engine::Ref<engine::AudioListener> audioListener;
    engine::Ref<engine::ui::Toggle> toggle;

    static inline bool defaultSfxEnabled = true;
    static inline bool DefaultMusicEnabled = false;
    // The live sound-effect switch every player reads.
    static inline bool EnableSfx = true;

    static constexpr const char* kSfxKey = "sfx";
    static constexpr const char* kMusicKey = "music";

    void Awake() override;
    void OnEnable() override;
    void Refresh(bool enable);
    std::string GetSaveKey() const { return sfx ? kSfxKey : kMusicKey; }

    static bool StoredSfx();
    static bool StoredMusic();
    // The stored choices applied to the players and the listener, so a relaunch keeps them before the
    // settings screen was ever opened.
    static void ApplyStored(engine::AudioListener* listener = nullptr);
};
