/*
 * Holds a 3D vector with its in-use switch; equality needs x, y and z to match exactly, or be NaN
 * on both sides.
 */
#pragma once
// A designer-set 3D vector.

#include "foundation/core/OptionalValue.h"
#include "foundation/core/TwoFieldReflection.h"

namespace Ostrel::Core {

class OptionalVector3 : public OptionalValue<engine::Vec3> {
public:
    // Starts switched off, unlike the constructor below.
    OptionalVector3() = default;
    explicit OptionalVector3(engine::Vec3 v) : OptionalValue<engine::Vec3>(std::move(v)) {}
    std::string FullClassName() const override { return "Ostrel.Core.OptionalVector3"; }
};

}  // namespace Ostrel::Core

OSTREL_REFLECT_TWO_FIELDS(OptionalVector3, inUse, value)
