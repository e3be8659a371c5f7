#pragma once
// The unlock progress of the end-of-level screen.

#include "engine/core/Event.h"

class UnlockUI {
public:
    static inline engine::Event<> OnBounceGift;
};
