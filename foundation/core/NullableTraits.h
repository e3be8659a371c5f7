#pragma once
// Which held types can be null, and how to look through them, for the optional value holders' equality.

#include <optional>
#include <type_traits>

#include "engine/core/Object.h"

namespace Ostrel::Core::detail {

template <class T>
struct IsNullable : std::false_type {};
template <class T>
struct IsNullable<std::optional<T>> : std::true_type {};
template <class T>
struct IsNullable<engine::Ref<T>> : std::true_type {};

template <class T>
bool HasValue(const std::optional<T>& v) {
    return v.has_value();
}
template <class T>
bool HasValue(const engine::Ref<T>& v) {
    return v.Get() != nullptr;
}
template <class T>
const T& Deref(const std::optional<T>& v) {
    return *v;
}
template <class T>
const T* Deref(const engine::Ref<T>& v) {
    return v.Get();
}
}  // namespace Ostrel::Core::detail
