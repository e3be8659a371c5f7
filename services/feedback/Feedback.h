#pragma once
// Sound switches and the looping-effects stop the level flow uses.

class AudioWidget {
public:
    static inline bool DefaultMusicEnabled = false;
};

class SoundManagerPlayer {
public:
    static void StopLoopSFX() { ++stopLoopCalls; }
    static inline int stopLoopCalls = 0;
};
