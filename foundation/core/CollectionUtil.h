#pragma once
// List, map and array shortcuts, and a random id source that never repeats the previous id.

#include <functional>
#include <string>
#include <vector>

#include "foundation/core/FoundationLog.h"
#include "foundation/core/OrderedMap.h"
#include "foundation/core/RandomSource.h"

namespace Ostrel::Core {

class NonRepeatRandom {
public:
    explicit NonRepeatRandom(int count);
    int Count() const { return count_; }
    // The next id; -1 when there are no ids.
    int RandomId();
    void Reset();

private:
    std::vector<int> ids_;
    int count_ = 0;
    int firstIndex_ = 0;
    int lastIndex_ = 0;
    bool backward_ = false;
};

struct ListUtil {
    template <class T>
    static std::vector<T> Create(int count, const T& value) {
        return std::vector<T>(count > 0 ? static_cast<size_t>(count) : 0, value);
    }
    template <class T>
    static std::vector<T> CreateArray(int count, const T& value) {
        return Create(count, value);
    }
    template <class T>
    static T GetRandomItem(const std::vector<T>* list) {
        if (list == nullptr || list->empty()) return T{};
        return (*list)[static_cast<size_t>(SharedRandom().Range(0, static_cast<int>(list->size())))];
    }
};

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
            if (!map.ContainsKey(k)) map.TryAdd(k, value(item));
        }
        return map;
    }
    template <class K, class V>
    static V GetValue(const OrderedMap<K, V>* map, const K& key) {
        if (map == nullptr) return V{};
        const V* v = map->Find(key);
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
        return (*map)[key];
    }
    template <class K, class V>
    static void ForEach(const OrderedMap<K, V>* map, const std::function<void(const K&, const V&)>& action) {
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

struct MathUtil {
    static bool Approximately(float a, float b, float errorRange = 0.0001f);
    // Angle in degrees brought into [-180, 180]; a non-finite angle is refused with a warning and gives 0.
    static float WrapAngle(float angle);
};

}  // namespace Ostrel::Core

// Grows and shrinks plain arrays, replacing the array each time.
struct ArrayHelper {
    template <class T>
    static T& AddArrayElement(std::vector<T>& array) {
        return AddArrayElement(array, T{});
    }
    template <class T>
    static T& AddArrayElement(std::vector<T>& array, T element) {
        std::vector<T> grown;
        grown.reserve(array.size() + 1);
        for (auto& e : array)
            grown.push_back(std::move(e));
        grown.push_back(std::move(element));
        array = std::move(grown);
        return array.back();
    }
    template <class T>
    static void DeleteArrayElement(std::vector<T>& array, int index) {
        if (index < 0 || index >= static_cast<int>(array.size())) {
            Ostrel::Core::LogWarning("invalid index in DeleteArrayElement: " + std::to_string(index));
            return;
        }
        array.erase(array.begin() + index);
    }
};
