/*
 * Adds and removes elements of a vector used like a fixed array. Adding moves everything into new
 * storage, so earlier pointers, references and iterators into the array no longer hold.
 */
#pragma once

#include <string>
#include <vector>

#include "foundation/core/FoundationLog.h"

// Grows and shrinks plain arrays, replacing the array each time.
struct ArrayHelper {
    template <class T>
    static T& AddArrayElement(std::vector<T>& array) {
        return AddArrayElement(array, T{});
    }
    template <class T>
    static T& AddArrayElement(std::vector<T>& array, T element) {
        // The element comes by value, so passing one of the array's own elements works: it is
        // copied before the old ones are moved out.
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
        // With three elements, 0 to 2 are valid; 3 or -1 only logs a warning and leaves the array
        // as it was.
        if (index < 0 || index >= static_cast<int>(array.size())) {
            Ostrel::Core::LogWarning("invalid index in DeleteArrayElement: " + std::to_string(index));
            return;
        }
        array.erase(array.begin() + index);
    }
};
