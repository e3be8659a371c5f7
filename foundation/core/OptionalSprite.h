/*
 * Holds a sprite reference with its in-use switch. In use, two null references are equal and
 * others must point to the same sprite object.
 */
#pragma once
// A designer-set sprite; none is told apart from unset.

#include "engine/render/Sprite.h"
#include "foundation/core/OptionalValue.h"
#include "foundation/core/TwoFieldReflection.h"

namespace Ostrel::Core {

class OptionalSprite : public OptionalValue<engine::Ref<engine::Sprite>> {
public:
    OptionalSprite() = default;
    // Passing a null reference still switches the holder on.
    explicit OptionalSprite(engine::Ref<engine::Sprite> v)
        : OptionalValue<engine::Ref<engine::Sprite>>(std::move(v)) {}
    std::string FullClassName() const override { return "Ostrel.Core.OptionalSprite"; }
};

}  // namespace Ostrel::Core

OSTREL_REFLECT_TWO_FIELDS(OptionalSprite, inUse, value)
