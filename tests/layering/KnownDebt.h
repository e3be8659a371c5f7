#pragma once
// Dependencies against the order that are still to be turned into seams. The list only shrinks: the
// layering test fails on any breach not listed here, and on a listed one that is gone.

#include <vector>

#include "tests/layering/LayerCheck.h"

namespace layering {

inline const std::vector<Allowed>& KnownDebt() {
    static const std::vector<Allowed> debt = {
        // The game controller still names meta records and the clay steps.
        {"game/flow", "meta"},
        {"game/flow", "steps/sculpting/clay"},
        // The stage reads the game controller back.
        {"game/stage", "game/flow"},
    };
    return debt;
}

}  // namespace layering
