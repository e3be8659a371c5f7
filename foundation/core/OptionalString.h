#pragma once
// A designer-set text; a null text is told apart from an empty one.

#include <optional>
#include <string>

#include "foundation/core/OptionalValue.h"
#include "foundation/core/TwoFieldReflection.h"

namespace Ostrel::Core {

class OptionalString : public OptionalValue<std::optional<std::string>> {
public:
    OptionalString() = default;
    explicit OptionalString(std::optional<std::string> v)
        : OptionalValue<std::optional<std::string>>(std::move(v)) {}
    std::string FullClassName() const override { return "Ostrel.Core.OptionalString"; }
};

}  // namespace Ostrel::Core

OSTREL_REFLECT_TWO_FIELDS(OptionalString, inUse, value)
