// Sound clips from WAV bytes.
#include "engine/audio/AudioClip.h"
#include "tests/fuzz/FuzzSupport.h"

// Parses the input as a WAV clip and asks for its length only when a clip came back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Env& env = fuzz::Get();
    std::string error;
    auto clip = engine::AudioClip::FromWav(fuzz::Text(data, size), "fuzz", &error);
    if (clip) (void)clip->GetLength();
    env.EndInput();
    return 0;
}
