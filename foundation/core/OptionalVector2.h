/*
 * Holds a 2D vector with its in-use switch; equality compares x and y exactly, taking NaN as equal
 * to NaN.
 */
#pragma once
// A designer-set 2D vector.

#include "foundation/core/OptionalValue.h"
#include "foundation/core/TwoFieldReflection.h"

namespace Ostrel::Core {

class OptionalVector2 : public OptionalValue<engine::Vec2> {
public:
    OptionalVector2() = default;
    // A zero vector passed here still counts as set.
    explicit OptionalVector2(engine::Vec2 v) : OptionalValue<engine::Vec2>(std::move(v)) {}
    std::string FullClassName() const override { return "Ostrel.Core.OptionalVector2"; }
};

}  // namespace Ostrel::Core

OSTREL_REFLECT_TWO_FIELDS(OptionalVector2, inUse, value)
