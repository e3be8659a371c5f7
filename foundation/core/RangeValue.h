#pragma once
// A from-to pair held as given: nothing orders, clamps or samples the ends.

#include <string>
#include <utility>

#include "foundation/core/RangeValueBase.h"
#include "foundation/core/TextForm.h"

namespace Ostrel::Core {

template <class T>
class RangeValue : public RangeValueBase {
public:
    RangeValue(T from_, T to_) : from(std::move(from_)), to(std::move(to_)) {}
    virtual std::string ToString() const { return "(" + ToText(from) + " <-> " + ToText(to) + ")"; }

    T from;
    T to;
};

}  // namespace Ostrel::Core
