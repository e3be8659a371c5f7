/*
 * Logs advert sound changes; initialized is set only while iOS is true, so otherwise each
 * SetAdPlaying logs Init again.
 */
#include "services/feedback/SoundFixerIOS.h"

#include "engine/core/Log.h"

void SoundFixerIOS::Init() {
    engine::Log::Info("SoundFixer: Init");
    if (iOS) initialized = true;
}

void SoundFixerIOS::SetAdPlaying(bool playing) {
    if (!initialized) Init();
    engine::Log::Info("SoundFixer: SetAdPlaying: {}", playing ? "True" : "False");
}
