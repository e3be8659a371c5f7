/*
 * Holds a rectangle with its in-use switch; equality compares position and size field by field,
 * without tolerance.
 */
#pragma once
// A designer-set rectangle.

#include "foundation/core/OptionalValue.h"
#include "foundation/core/TwoFieldReflection.h"

namespace Ostrel::Core {

class OptionalRect : public OptionalValue<engine::Rect> {
public:
    OptionalRect() = default;
    // Switches the holder on, even for an empty rectangle.
    explicit OptionalRect(engine::Rect v) : OptionalValue<engine::Rect>(std::move(v)) {}
    std::string FullClassName() const override { return "Ostrel.Core.OptionalRect"; }
};

}  // namespace Ostrel::Core

OSTREL_REFLECT_TWO_FIELDS(OptionalRect, inUse, value)
