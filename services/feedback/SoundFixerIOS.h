#pragma once
// Log-only helper kept for the phone build's advert audio; it changes no audio state.

class SoundFixerIOS {
public:
    static inline bool initialized = false;
    static inline bool iOS = false;
    static void Init();
    static void SetAdPlaying(bool playing);
};
