#pragma once
// The common root of the from-to pairs, so they can be held without their type.

namespace Ostrel::Core {

class RangeValueBase {
public:
    virtual ~RangeValueBase() = default;
};

}  // namespace Ostrel::Core
