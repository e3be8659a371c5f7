#pragma once
// Dictionary that mirrors itself into key and value lists for saving and rebuilds from them on load.

#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "foundation/core/FoundationLog.h"
#include "foundation/core/OrderedMap.h"
#include "foundation/core/RegisterContainer.h"

namespace Ostrel::Core {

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

}  // namespace Ostrel::Core

// Saved as its lists: {"keys": [..], "values": [..]}.
template <class TKey, class TValue>
struct engine::Reflect<Ostrel::Core::SerializableDictionary<TKey, TValue>> {
    using C = Ostrel::Core::SerializableDictionary<TKey, TValue>;
    static void Build(engine::TypeBuilder<C>& t) {
        t.Field("keys", &C::keys);
        t.Field("values", &C::values);
    }
};
