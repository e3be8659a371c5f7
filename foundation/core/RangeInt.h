/*
 * Gives a pair of ints a reflectable concrete type; RangeInt(1, 5) prints as "(1 <-> 5)".
 */
#pragma once
// A designer-set int range.

#include "foundation/core/RangeValue.h"
#include "foundation/core/TwoFieldReflection.h"

namespace Ostrel::Core {

class RangeInt : public RangeValue<int> {
public:
    RangeInt(int f, int t) : RangeValue<int>(f, t) {}
};

}  // namespace Ostrel::Core

OSTREL_REFLECT_TWO_FIELDS(RangeInt, from, to)
