#pragma once
// Dependencies against the order that are still to be turned into seams. The list only shrinks: the
// layering test fails on any breach not listed here, and on a listed one that is gone.

#include <vector>

#include "tests/layering/LayerCheck.h"

namespace layering {

inline const std::vector<Allowed>& KnownDebt() {
    static const std::vector<Allowed> debt = {};
    return debt;
}

}  // namespace layering
