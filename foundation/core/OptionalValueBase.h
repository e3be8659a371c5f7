#pragma once
// The common root of the optional value holders, so they can be held without their type.

namespace Ostrel::Core {

class OptionalValueBase {
public:
    virtual ~OptionalValueBase() = default;
};

}  // namespace Ostrel::Core
