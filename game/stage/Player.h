#pragma once
// A holder of a playing flag.

#include "engine/core/Component.h"

namespace Game {

class Player : public engine::Component {
public:
    void SetPlaying(bool p, bool force) {
        if (p != playing || force) playing = p;
    }
    bool IsPlaying() const { return playing; }

private:
    bool playing = false;
};

}  // namespace Game
