/*
 * Holds an int with its in-use switch, so a chosen 0 differs from a field left unset.
 */
#pragma once
// A designer-set int.

#include "foundation/core/OptionalValue.h"
#include "foundation/core/TwoFieldReflection.h"

namespace Ostrel::Core {

class OptionalInt : public OptionalValue<int> {
public:
    // Starts switched off with 0 stored.
    OptionalInt() = default;
    explicit OptionalInt(int v) : OptionalValue<int>(std::move(v)) {}
    std::string FullClassName() const override { return "Ostrel.Core.OptionalInt"; }
};

}  // namespace Ostrel::Core

OSTREL_REFLECT_TWO_FIELDS(OptionalInt, inUse, value)
