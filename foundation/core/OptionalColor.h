/*
 * Holds a colour with its in-use switch; two colours in use are equal when all four channels
 * match.
 */
#pragma once
// A designer-set colour.

#include "foundation/core/OptionalValue.h"
#include "foundation/core/TwoFieldReflection.h"

namespace Ostrel::Core {

class OptionalColor : public OptionalValue<engine::Color> {
public:
    OptionalColor() = default;
    explicit OptionalColor(engine::Color v) : OptionalValue<engine::Color>(std::move(v)) {}
    // Printed when the colour is read or set while switched off.
    std::string FullClassName() const override { return "Ostrel.Core.OptionalColor"; }
};

}  // namespace Ostrel::Core

OSTREL_REFLECT_TWO_FIELDS(OptionalColor, inUse, value)
