/*
 * Keeps its elements in an ordered map and copies them to and from a plain list around saving and
 * loading. The map is the live set and the list is only its saved form, so changes to the set
 * reach the list at the next OnBeforeSerialize.
 */
#pragma once
// Hash set that mirrors itself into a value list for saving and rebuilds from it on load.

#include <vector>

#include "engine/core/Reflection.h"
#include "foundation/core/OrderedMap.h"
#include "foundation/core/RegisterContainer.h"

namespace Ostrel::Core {

template <class T>
class SerializableHashSet : public engine::SerializationCallbackReceiver {
public:
    // A static member of a class template is instantiated only if something uses it; without this
    // mention the type would not be registered.
    SerializableHashSet() { (void)registered_; }
    SerializableHashSet(const SerializableHashSet&) = default;
    SerializableHashSet& operator=(const SerializableHashSet&) = default;

    bool Add(const T& v) { return set_.TryAdd(v, Unit{}); }
    bool Remove(const T& v) { return set_.Remove(v); }
    bool Contains(const T& v) const { return set_.ContainsKey(v); }
    size_t Count() const { return set_.Count(); }
    void Clear() { set_.Clear(); }
    // Elements in enumeration (insertion) order.
    std::vector<T> Elements() const {
        std::vector<T> out;
        out.reserve(set_.Count());
        for (const auto& e : set_)
            out.push_back(e.first);
        return out;
    }

    void OnBeforeSerialize() override { values = Elements(); }
    // Add's result is ignored, so repeats collapse without a report: a stored [3, 1, 3] loads as
    // 3, 1.
    void OnAfterDeserialize() override {
        set_.Clear();
        for (const T& v : values)
            Add(v);
    }

    // Public because the reflection code below takes its address.
    std::vector<T> values;

private:
    // Empty value type that lets the map serve as a set.
    struct Unit {};
    OrderedMap<T, Unit> set_;
    static inline const bool registered_ =
        detail::RegisterContainer<SerializableHashSet>("SerializableHashSet");
};

}  // namespace Ostrel::Core

// Saved as its list: {"values": [..]}.
template <class T>
struct engine::Reflect<Ostrel::Core::SerializableHashSet<T>> {
    using C = Ostrel::Core::SerializableHashSet<T>;
    static void Build(engine::TypeBuilder<C>& t) { t.Field("values", &C::values); }
};
