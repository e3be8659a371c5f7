#pragma once
// Dictionary and hash set that mirror themselves into plain lists for saving and rebuild from them on load.

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Reflection.h"
#include "foundation/core/FoundationLog.h"
#include "foundation/core/OrderedMap.h"

namespace Ostrel::Core {

namespace detail {
// Each instantiation registers itself once, the first time one is made, so a field of it can be saved and
// loaded like any record.
template <class C>
bool RegisterContainer(const char* kind) {
    static const std::string name = std::string("Ostrel.Core.") + kind + "<" + typeid(C).name() + ">";
    return engine::Reflection::RegisterStruct<C>(name.c_str());
}
}  // namespace detail

template <class TKey, class TValue>
class SerializableDictionary : public OrderedMap<TKey, TValue>, public engine::SerializationCallbackReceiver {
public:
    SerializableDictionary() { (void)registered_; }
    SerializableDictionary(const SerializableDictionary&) = default;
    SerializableDictionary& operator=(const SerializableDictionary&) = default;

    void OnBeforeSerialize() override {
        keys.clear();
        values.clear();
        keys.reserve(this->Count());
        values.reserve(this->Count());
        for (const auto& [k, v] : *this) {
            keys.push_back(k);
            values.push_back(v);
        }
    }

    void OnAfterDeserialize() override { (void)Rebuild(); }

    // A repeated stored key stops the load there (entries before it stay) and is reported; false then.
    bool Rebuild() {
        this->Clear();
        const size_t n = keys.size() < values.size() ? keys.size() : values.size();
        for (size_t i = 0; i < n; ++i) {
            if (!this->TryAdd(keys[i], values[i])) {
                LogError("SerializableDictionary->OnAfterDeserialize: duplicate key at position " +
                         std::to_string(i));
                return false;
            }
        }
        return true;
    }

    std::vector<TKey> keys;
    std::vector<TValue> values;

private:
    static inline const bool registered_ =
        detail::RegisterContainer<SerializableDictionary>("SerializableDictionary");
};

template <class T>
class SerializableHashSet : public engine::SerializationCallbackReceiver {
public:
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
    void OnAfterDeserialize() override {
        set_.Clear();
        for (const T& v : values)
            Add(v);
    }

    std::vector<T> values;

private:
    struct Unit {};
    OrderedMap<T, Unit> set_;
    static inline const bool registered_ =
        detail::RegisterContainer<SerializableHashSet>("SerializableHashSet");
};

}  // namespace Ostrel::Core

// Saved as their lists: {"keys": [..], "values": [..]} and {"values": [..]}.
template <class TKey, class TValue>
struct engine::Reflect<Ostrel::Core::SerializableDictionary<TKey, TValue>> {
    using C = Ostrel::Core::SerializableDictionary<TKey, TValue>;
    static void Build(engine::TypeBuilder<C>& t) {
        t.Field("keys", &C::keys);
        t.Field("values", &C::values);
    }
};
template <class T>
struct engine::Reflect<Ostrel::Core::SerializableHashSet<T>> {
    using C = Ostrel::Core::SerializableHashSet<T>;
    static void Build(engine::TypeBuilder<C>& t) { t.Field("values", &C::values); }
};
