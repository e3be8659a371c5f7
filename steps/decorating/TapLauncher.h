#pragma once
// The hold-to-fire launcher of the gift-wrap step.

#include "engine/core/Event.h"

class TapLauncher {
public:
    static inline engine::Event<> OnLaunched;
};
