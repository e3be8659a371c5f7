#pragma once
// A designer-set layer set, also given as a plain int mask.

#include "foundation/core/LayerMask.h"
#include "foundation/core/OptionalValue.h"
#include "foundation/core/TwoFieldReflection.h"

namespace Ostrel::Core {

class OptionalLayerMask : public OptionalValue<LayerMask> {
public:
    OptionalLayerMask() = default;
    explicit OptionalLayerMask(LayerMask v) : OptionalValue<LayerMask>(v) {}
    explicit OptionalLayerMask(int mask) : OptionalValue<LayerMask>(LayerMask(mask)) {}
    std::string FullClassName() const override { return "Ostrel.Core.OptionalLayerMask"; }
};

}  // namespace Ostrel::Core

OSTREL_REFLECT_TWO_FIELDS(OptionalLayerMask, inUse, value)
