/*
 * Gives a pair of colours a concrete, non-template type, so that its two ends can be reflected by
 * name.
 */
#pragma once
// A designer-set colour range.

#include "engine/math/Types.h"
#include "foundation/core/RangeValue.h"
#include "foundation/core/TwoFieldReflection.h"

namespace Ostrel::Core {

class RangeColor : public RangeValue<engine::Color> {
public:
    RangeColor(engine::Color f, engine::Color t) : RangeValue<engine::Color>(f, t) {}
};

}  // namespace Ostrel::Core

OSTREL_REFLECT_TWO_FIELDS(RangeColor, from, to)
