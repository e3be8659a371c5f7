#pragma once
// The level map screen: the events it raises.

#include "engine/core/Event.h"

class LevelMainUIView {
public:
    static inline engine::Event<> OnItemUnlockEffect;
    static inline engine::Event<> OnPlayMusic;
    static inline engine::Event<> OnShowUnlockEffect;
    static inline engine::Event<int> OnStarEffect;
    static inline engine::Event<> OnStopMusic;
};
