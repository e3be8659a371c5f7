#pragma once
// The gift box: opened and taken.

#include "engine/core/Event.h"

class GiftDistribution {
public:
    static inline engine::Event<> OnOpenGift;
    static inline engine::Event<> OnTakeGift;
};
