#pragma once
// Designer-set values with an "in use" switch, so an unset field can be told from one set to the default.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Rect.h"
#include "engine/math/Types.h"
#include "engine/render/Sprite.h"
#include "foundation/core/FoundationLog.h"
#include "foundation/core/TextForm.h"

namespace Ostrel::Core {

// Layers as a 32-bit set.
struct LayerMask {
    int32_t value = 0;
    constexpr LayerMask() = default;
    constexpr explicit LayerMask(int32_t v) : value(v) {}
    bool operator==(const LayerMask&) const = default;
};
inline std::string ToText(const LayerMask& m) {
    return std::to_string(m.value);
}
template <class T>
std::string ToText(const engine::Ref<T>& r) {
    return r ? r->GetName() : std::string("null");
}

namespace detail {
inline bool SameFloat(float a, float b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}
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
template <class T>
bool ValueEquals(const T* a, const T* b) {
    return a == b;
}
}  // namespace detail

class OptionalValueBase {
public:
    virtual ~OptionalValueBase() = default;
};

// T is a value type, or std::optional<...> for a reference type whose null must be told apart.
template <class T>
class OptionalValue : public OptionalValueBase {
public:
    OptionalValue() = default;
    explicit OptionalValue(T v) : inUse(true), value(std::move(v)) {}

    bool InUse() const { return inUse; }
    void SetInUse(bool v) { inUse = v; }

    T Value() const {
        if (!inUse) {
            WarnNotInUse();
            return T{};
        }
        return value;
    }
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
        if (!inUse) return true;
        if constexpr (detail::IsNullable<T>::value) {
            const bool mine = detail::HasValue(value), theirs = detail::HasValue(other->value);
            if (!mine && !theirs) return true;
            if (mine != theirs) return false;
            return ValueNonNullIsEquals(detail::Deref(other->value));
        } else {
            return ValueNonNullIsEquals(other->value);
        }
    }
    static bool ValueIsEquals(const OptionalValue* p1, const OptionalValue* p2) {
        if (p1 == nullptr) return p2 == nullptr;
        return p1->ValueIsEquals(p2);
    }

    virtual std::string ToString() const { return "InUse: " + ToText(inUse) + ", Value: " + ToText(value); }

    // Full class name with namespace, as the warnings print it.
    virtual std::string FullClassName() const = 0;

protected:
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

#define OSTREL_OPTIONAL_CLASS(Name, T)                                              \
    class Name : public OptionalValue<T> {                                          \
    public:                                                                         \
        Name() = default;                                                           \
        explicit Name(T v) : OptionalValue<T>(std::move(v)) {}                      \
        std::string FullClassName() const override { return "Ostrel.Core." #Name; } \
    }

OSTREL_OPTIONAL_CLASS(OptionalInt, int);
OSTREL_OPTIONAL_CLASS(OptionalFloat, float);
OSTREL_OPTIONAL_CLASS(OptionalString, std::optional<std::string>);
OSTREL_OPTIONAL_CLASS(OptionalVector2, engine::Vec2);
OSTREL_OPTIONAL_CLASS(OptionalVector3, engine::Vec3);
OSTREL_OPTIONAL_CLASS(OptionalColor, engine::Color);
OSTREL_OPTIONAL_CLASS(OptionalRect, engine::Rect);
OSTREL_OPTIONAL_CLASS(OptionalSprite, engine::Ref<engine::Sprite>);

class OptionalLayerMask : public OptionalValue<LayerMask> {
public:
    OptionalLayerMask() = default;
    explicit OptionalLayerMask(LayerMask v) : OptionalValue<LayerMask>(v) {}
    explicit OptionalLayerMask(int mask) : OptionalValue<LayerMask>(LayerMask(mask)) {}
    std::string FullClassName() const override { return "Ostrel.Core.OptionalLayerMask"; }
};

#undef OSTREL_OPTIONAL_CLASS

class RangeValueBase {
public:
    virtual ~RangeValueBase() = default;
};

// A from-to pair held as given: nothing orders, clamps or samples the ends.
template <class T>
class RangeValue : public RangeValueBase {
public:
    RangeValue(T from_, T to_) : from(std::move(from_)), to(std::move(to_)) {}
    virtual std::string ToString() const { return "(" + ToText(from) + " <-> " + ToText(to) + ")"; }

    T from;
    T to;
};

class RangeInt : public RangeValue<int> {
public:
    RangeInt(int f, int t) : RangeValue<int>(f, t) {}
};
class RangeFloat : public RangeValue<float> {
public:
    RangeFloat(float f, float t) : RangeValue<float>(f, t) {}
};
class RangeVector2 : public RangeValue<engine::Vec2> {
public:
    RangeVector2(engine::Vec2 f, engine::Vec2 t) : RangeValue<engine::Vec2>(f, t) {}
};
class RangeVector3 : public RangeValue<engine::Vec3> {
public:
    RangeVector3(engine::Vec3 f, engine::Vec3 t) : RangeValue<engine::Vec3>(f, t) {}
};
class RangeColor : public RangeValue<engine::Color> {
public:
    RangeColor(engine::Color f, engine::Color t) : RangeValue<engine::Color>(f, t) {}
};

// Editor display markers; they change nothing at run time.
struct EnumFlagAttribute {
    EnumFlagAttribute() = default;
    explicit EnumFlagAttribute(std::string name) : DisplayName(std::move(name)) {}
    std::string DisplayName;
};
struct ReadOnlyAttribute {
    ReadOnlyAttribute() = default;
    explicit ReadOnlyAttribute(bool onlyOnPlayMode) : OnlyOnPlayMode(onlyOnPlayMode) {}
    bool OnlyOnPlayMode = false;
};

}  // namespace Ostrel::Core

// Registered for reflection, so that content can author these as fields ({"inUse": .., "value": ..} and
// {"from": .., "to": ..}). Inline variables: registered once by whichever file uses them.
#define OSTREL_REFLECT_TWO_FIELDS_(Name, first, second)                                                  \
    template <>                                                                                          \
    struct engine::Reflect<Ostrel::Core::Name> {                                                         \
        using C = Ostrel::Core::Name;                                                                    \
        static void Build(engine::TypeBuilder<C>& t) {                                                   \
            t.Field(#first, static_cast<decltype(C::first) C::*>(&C::first));                            \
            t.Field(#second, static_cast<decltype(C::second) C::*>(&C::second));                         \
        }                                                                                                \
    };                                                                                                   \
    namespace Ostrel::Core::detail {                                                                     \
    inline const bool registered##Name = engine::Reflection::RegisterStruct<Name>("Ostrel.Core." #Name); \
    }

template <>
struct engine::Reflect<Ostrel::Core::LayerMask> {
    static void Build(engine::TypeBuilder<Ostrel::Core::LayerMask>& t) {
        t.Field("value", &Ostrel::Core::LayerMask::value);
    }
};
namespace Ostrel::Core::detail {
inline const bool registeredLayerMask =
    engine::Reflection::RegisterStruct<LayerMask>("Ostrel.Core.LayerMask");
}

OSTREL_REFLECT_TWO_FIELDS_(OptionalInt, inUse, value)
OSTREL_REFLECT_TWO_FIELDS_(OptionalFloat, inUse, value)
OSTREL_REFLECT_TWO_FIELDS_(OptionalString, inUse, value)
OSTREL_REFLECT_TWO_FIELDS_(OptionalVector2, inUse, value)
OSTREL_REFLECT_TWO_FIELDS_(OptionalVector3, inUse, value)
OSTREL_REFLECT_TWO_FIELDS_(OptionalColor, inUse, value)
OSTREL_REFLECT_TWO_FIELDS_(OptionalLayerMask, inUse, value)
OSTREL_REFLECT_TWO_FIELDS_(OptionalRect, inUse, value)
OSTREL_REFLECT_TWO_FIELDS_(OptionalSprite, inUse, value)
OSTREL_REFLECT_TWO_FIELDS_(RangeInt, from, to)
OSTREL_REFLECT_TWO_FIELDS_(RangeFloat, from, to)
OSTREL_REFLECT_TWO_FIELDS_(RangeVector2, from, to)
OSTREL_REFLECT_TWO_FIELDS_(RangeVector3, from, to)
OSTREL_REFLECT_TWO_FIELDS_(RangeColor, from, to)
#undef OSTREL_REFLECT_TWO_FIELDS_
