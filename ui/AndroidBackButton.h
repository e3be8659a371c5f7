#pragma once
// The back key.

#include "engine/core/Event.h"

class AndroidBackButton {
public:
    static inline engine::Event<> OnBackButtonClick;
};
