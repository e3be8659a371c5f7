/*
 * Pairs a stored value with a switch and guards access through it: reading or setting while
 * switched off logs a warning and does nothing else of use to the caller. Equality looks at the
 * switch first, then at null for nullable types, and last at the contents through the ValueEquals
 * overloads. Concrete holders supply the class name for the warnings.
 */
#pragma once
// Designer-set values with an "in use" switch, so an unset field can be told from one set to the default.

#include <cmath>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Rect.h"
#include "engine/math/Types.h"
#include "foundation/core/FoundationLog.h"
#include "foundation/core/LayerMask.h"
#include "foundation/core/NullableTraits.h"
#include "foundation/core/OptionalValueBase.h"
#include "foundation/core/TextForm.h"

namespace Ostrel::Core {

// Must stay above OptionalValue, whose ToString would not find it for engine types if it were
// declared later.
template <class T>
std::string ToText(const engine::Ref<T>& r) {
    return r ? r->GetName() : std::string("null");
}

namespace detail {
// Plain == is false for two NaNs, which would make a holder unequal to its own copy.
inline bool SameFloat(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
// A new held type needs its overload above OptionalValue, because the qualified calls there see
// only earlier declarations.
inline bool ValueEquals(int a, int b) {
    return a == b;
}
inline bool ValueEquals(float a, float b) {
    return SameFloat(a, b);
}
inline bool ValueEquals(const std::string& a, const std::string& b) {
    return a == b;
}
inline bool ValueEquals(const engine::Vec2& a, const engine::Vec2& b) {
    return SameFloat(a.x, b.x) && SameFloat(a.y, b.y);
}
inline bool ValueEquals(const engine::Vec3& a, const engine::Vec3& b) {
    return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z);
}
inline bool ValueEquals(const engine::Color& a, const engine::Color& b) {
    return SameFloat(a.r, b.r) && SameFloat(a.g, b.g) && SameFloat(a.b, b.b) && SameFloat(a.a, b.a);
}
inline bool ValueEquals(const LayerMask& a, const LayerMask& b) {
    return a.value == b.value;
}
inline bool ValueEquals(const engine::Rect& a, const engine::Rect& b) {
    return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.width, b.width) &&
           SameFloat(a.height, b.height);
}

// Compares identity: two objects with the same contents are still different.
template <class T>
bool ValueEquals(const T* a, const T* b) {
    return a == b;
}
}  // namespace detail

// T is a value type, or std::optional<...> for a reference type whose null must be told apart.
template <class T>
class OptionalValue : public OptionalValueBase {
public:
    OptionalValue() = default;
    explicit OptionalValue(T v) : inUse(true), value(std::move(v)) {}

    bool InUse() const { return inUse; }
    // Leaves the stored value alone, so switching off and on again brings it back.
    void SetInUse(bool v) { inUse = v; }

    T Value() const {
        if (!inUse) {
            WarnNotInUse();
            // Gives a default-made T, not the stored value: a switched-off holder storing 5 reads
            // as 0.
            return T{};
        }
        return value;
    }
    // Does not switch the holder on; call SetInUse(true) first or the new value is dropped.
    void SetValue(T v) {
        if (!inUse) {
            WarnNotInUse();
            return;
        }
        value = std::move(v);
    }

    bool ValueIsEquals(const OptionalValue* other) const {
        if (other == nullptr) return false;
        if (inUse != other->inUse) return false;
        // Stored values don't count while both are off: an unused 3 equals an unused 5, but a used
        // 3 differs from an unused 3.
        if (!inUse) return true;
        if constexpr (detail::IsNullable<T>::value) {
            const bool mine = detail::HasValue(value), theirs = detail::HasValue(other->value);
            if (!mine && !theirs) return true;
            // One side is null here, so both can be looked through safely after this line.
            if (mine != theirs) return false;
            return ValueNonNullIsEquals(detail::Deref(other->value));
        } else {
            return ValueNonNullIsEquals(other->value);
        }
    }
    // Accepts null on either side; two null holders are equal.
    static bool ValueIsEquals(const OptionalValue* p1, const OptionalValue* p2) {
        if (p1 == nullptr) return p2 == nullptr;
        return p1->ValueIsEquals(p2);
    }

    // Prints the stored value even when switched off, and without a warning, unlike Value().
    virtual std::string ToString() const { return "InUse: " + ToText(inUse) + ", Value: " + ToText(value); }

    // Full class name with namespace, as the warnings print it.
    virtual std::string FullClassName() const = 0;

protected:
    // For nullable types the caller must have ruled out null on both sides, since value is looked
    // through unchecked.
    template <class U>
    bool ValueNonNullIsEquals(const U& other) const {
        if constexpr (detail::IsNullable<T>::value) {
            return detail::ValueEquals(detail::Deref(value), other);
        } else {
            return detail::ValueEquals(value, other);
        }
    }

    bool inUse = false;
    T value{};

private:
    ENGINE_REFLECTED;
    void WarnNotInUse() const { LogWarning(FullClassName() + ": NOT in use!"); }
};

}  // namespace Ostrel::Core
