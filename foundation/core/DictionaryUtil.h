/*
 * Builds, reads and walks insertion-ordered maps through free-standing helpers. Those that take a
 * map pointer accept null and then return an empty result or do nothing. Lookups come in two
 * kinds: GetValue leaves the map alone, while the GetOrAdd pair stores an entry when the key is
 * missing.
 */
#pragma once
// Map shortcuts over the insertion-ordered map.

#include <functional>
#include <vector>

#include "foundation/core/OrderedMap.h"

namespace Ostrel::Core {

struct DictionaryUtil {
    // First item with a key wins; later ones are skipped silently.
    template <class K, class Item, class KeyFn>
    static OrderedMap<K, Item> Create(const std::vector<Item>& items, KeyFn key) {
        OrderedMap<K, Item> map(items.size());
        for (const Item& item : items)
            map.TryAdd(key(item), item);
        return map;
    }
    template <class K, class V, class Item, class KeyFn, class ValueFn>
    static OrderedMap<K, V> Create(const std::vector<Item>& items, KeyFn key, ValueFn value) {
        OrderedMap<K, V> map(items.size());
        for (const Item& item : items) {
            K k = key(item);
            // Checked first so that the value function runs only for items that are kept. Keys 1,
            // 1, 2 call it twice, for the first and the third item.
            if (!map.ContainsKey(k)) map.TryAdd(k, value(item));
        }
        return map;
    }
    template <class K, class V>
    static V GetValue(const OrderedMap<K, V>* map, const K& key) {
        if (map == nullptr) return V{};
        const V* v = map->Find(key);
        // A missing key and a stored V{} look the same to the caller.
        return v ? *v : V{};
    }
    // Present value, else a fresh one stored under the key. Null map: none.
    template <class K, class V>
    static V* GetOrAddNewValue(OrderedMap<K, V>* map, const K& key) {
        if (map == nullptr) return nullptr;
        return &(*map)[key];
    }
    template <class K, class V>
    static V GetOrAddDefaultValue(OrderedMap<K, V>* map, const K& key) {
        if (map == nullptr) return V{};
        // Inserts like GetOrAddNewValue but returns a copy, so changing the result does not change
        // the map.
        return (*map)[key];
    }
    template <class K, class V>
    static void ForEach(const OrderedMap<K, V>* map, const std::function<void(const K&, const V&)>& action) {
        // A lambda does not let the compiler deduce K and V for the action; pass a std::function
        // or name both types in the call.
        if (map == nullptr || !action) return;
        for (const auto& [k, v] : *map)
            action(k, v);
    }
    template <class K, class V>
    static void ForEachValue(const OrderedMap<K, V>* map, const std::function<void(const V&)>& action) {
        if (map == nullptr || !action) return;
        for (const auto& [k, v] : *map)
            action(v);
    }
};

using DictionaryExtensions = DictionaryUtil;

}  // namespace Ostrel::Core
