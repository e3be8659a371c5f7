#pragma once
// The sound player: the looping-effects stop the level flow uses.

class SoundManagerPlayer {
public:
    static void StopLoopSFX() { ++stopLoopCalls; }
    static inline int stopLoopCalls = 0;
};
