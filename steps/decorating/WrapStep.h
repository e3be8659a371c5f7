#pragma once
// The gift-wrap step: the events it raises.

#include "engine/core/Event.h"

class WrapStep {
public:
    static inline engine::Event<> OnSelected;
    static inline engine::Event<> OnSlide;
    static inline engine::Event<> OnWrap;
};
