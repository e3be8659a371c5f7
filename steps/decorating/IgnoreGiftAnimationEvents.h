#pragma once
// Receives a gift box's open and close animation events, which need nothing done.

#include "engine/core/Component.h"

class IgnoreGiftAnimationEvents : public engine::Component {
public:
    void IsOpened() {}
    void IsClosed() {}
};
