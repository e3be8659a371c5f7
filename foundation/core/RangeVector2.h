/*
 * Gives a pair of 2D vectors a reflectable concrete type, printed like "((0.0, 1.0) <-> (2.0,
 * 3.0))".
 */
#pragma once
// A designer-set 2D vector range.

#include "engine/math/Types.h"
#include "foundation/core/RangeValue.h"
#include "foundation/core/TwoFieldReflection.h"

namespace Ostrel::Core {

class RangeVector2 : public RangeValue<engine::Vec2> {
public:
    RangeVector2(engine::Vec2 f, engine::Vec2 t) : RangeValue<engine::Vec2>(f, t) {}
};

}  // namespace Ostrel::Core

OSTREL_REFLECT_TWO_FIELDS(RangeVector2, from, to)
