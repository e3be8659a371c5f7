#pragma once
// The rating bars of the end-of-level screen.

#include "engine/core/Event.h"

class RatingWidget {
public:
    static inline engine::Event<> OnFull;
};
