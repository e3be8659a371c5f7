/*
 * Gives a pair of floats a concrete type whose two ends can be reflected by name.
 */
#pragma once
// A designer-set float range.

#include "foundation/core/RangeValue.h"
#include "foundation/core/TwoFieldReflection.h"

namespace Ostrel::Core {

class RangeFloat : public RangeValue<float> {
public:
    RangeFloat(float f, float t) : RangeValue<float>(f, t) {}
};

}  // namespace Ostrel::Core

OSTREL_REFLECT_TWO_FIELDS(RangeFloat, from, to)
