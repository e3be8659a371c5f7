#pragma once
// Dictionary and hash set that mirror themselves into plain lists for saving and rebuild from them on load.

#include <string>
#include <vector>

#include "foundation/core/FoundationLog.h"
#include "foundation/core/OrderedMap.h"

namespace Ostrel::Core {

template <class TKey, class TValue>
class SerializableDictionary : public OrderedMap<TKey, TValue> {
public:
    void OnBeforeSerialize() {
        keys.clear();
        values.clear();
        keys.reserve(this->Count());
        values.reserve(this->Count());
        for (const auto& [k, v] : *this) {
            keys.push_back(k);
            values.push_back(v);
        }
    }

    // A repeated stored key stops the load there (entries before it stay) and is reported; false then.
    bool OnAfterDeserialize() {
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
};

template <class T>
class SerializableHashSet {
public:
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

    void OnBeforeSerialize() { values = Elements(); }
    void OnAfterDeserialize() {
        set_.Clear();
        for (const T& v : values)
            Add(v);
    }

    std::vector<T> values;

private:
    struct Unit {};
    OrderedMap<T, Unit> set_;
};

}  // namespace Ostrel::Core
