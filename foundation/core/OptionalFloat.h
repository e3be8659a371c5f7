/*
 * Holds a float with its in-use switch; equality is exact, without tolerance, except that NaN
 * equals NaN.
 */
#pragma once
// A designer-set float.

#include "foundation/core/OptionalValue.h"
#include "foundation/core/TwoFieldReflection.h"

namespace Ostrel::Core {

class OptionalFloat : public OptionalValue<float> {
public:
    OptionalFloat() = default;
    // Giving a value, even 0, switches the holder on.
    explicit OptionalFloat(float v) : OptionalValue<float>(std::move(v)) {}
    std::string FullClassName() const override { return "Ostrel.Core.OptionalFloat"; }
};

}  // namespace Ostrel::Core

OSTREL_REFLECT_TWO_FIELDS(OptionalFloat, inUse, value)
