#pragma once
// Readable class names from C++ types: the full name with namespaces joined by "."
// ("Ostrel.Core.OptionalInt") and the short name without them ("OptionalInt"). Template arguments are
// dropped.

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Ostrel::Core {

std::string FullTypeName(const std::type_info& type);
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}
template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}
// The runtime class of an object (its most derived type when it is polymorphic).
template <class T>
std::string RuntimeShortTypeName(const T* object) {
    if constexpr (std::is_polymorphic_v<T>) {
        if (object != nullptr) return ShortTypeName(typeid(*object));
    }
    return ShortTypeName(typeid(T));
}

}  // namespace Ostrel::Core
