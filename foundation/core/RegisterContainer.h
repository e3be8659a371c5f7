#pragma once
// Registration shared by the saved containers.

#include <string>
#include <typeinfo>

#include "engine/core/Reflection.h"

namespace Ostrel::Core::detail {

// Each instantiation registers itself once, the first time one is made, so a field of it can be saved and
// loaded like any record.
template <class C>
bool RegisterContainer(const char* kind) {
    static const std::string name = std::string("Ostrel.Core.") + kind + "<" + typeid(C).name() + ">";
    return engine::Reflection::RegisterStruct<C>(name.c_str());
}

}  // namespace Ostrel::Core::detail
