/*
 * Builds filled vectors and draws random items; a null or empty list yields a default-made T.
 */
#pragma once
// List shortcuts.

#include <cstddef>
#include <vector>

#include "foundation/core/RandomSource.h"

namespace Ostrel::Core {

struct ListUtil {
    template <class T>
    static std::vector<T> Create(int count, const T& value) {
        // Tested before the cast, because a negative int would turn into a huge size_t.
        return std::vector<T>(count > 0 ? static_cast<size_t>(count) : 0, value);
    }
    template <class T>
    static std::vector<T> CreateArray(int count, const T& value) {
        return Create(count, value);
    }
    template <class T>
    static T GetRandomItem(const std::vector<T>* list) {
        if (list == nullptr || list->empty()) return T{};
        // A list of 4 asks for Range(0, 4), where 4 is one past the last index.
        return (*list)[static_cast<size_t>(SharedRandom().Range(0, static_cast<int>(list->size())))];
    }
};

}  // namespace Ostrel::Core
