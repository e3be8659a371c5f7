#pragma once
// Timeline playback driven by swipes: its speed.

class PlayableDirectorSwipeControl {
public:
    static inline float SpeedMultiplier = 1.15f;
};
