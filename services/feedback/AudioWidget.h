#pragma once
// The sound and music toggles: the music default.

class AudioWidget {
public:
    static inline bool DefaultMusicEnabled = false;
};
