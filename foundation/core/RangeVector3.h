/*
 * Gives a pair of 3D vectors a concrete type whose ends are reflected as two whole vectors, not
 * six numbers.
 */
#pragma once
// A designer-set 3D vector range.

#include "engine/math/Types.h"
#include "foundation/core/RangeValue.h"
#include "foundation/core/TwoFieldReflection.h"

namespace Ostrel::Core {

class RangeVector3 : public RangeValue<engine::Vec3> {
public:
    RangeVector3(engine::Vec3 f, engine::Vec3 t) : RangeValue<engine::Vec3>(f, t) {}
};

}  // namespace Ostrel::Core

OSTREL_REFLECT_TWO_FIELDS(RangeVector3, from, to)
