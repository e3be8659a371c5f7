#pragma once
// Fixed-capacity ring of recent samples; adding to a full ring overwrites the oldest value.

#include <optional>
#include <string>
#include <vector>

#include "foundation/core/FoundationLog.h"

namespace Brae::Containers {

template <class T>
class CircularBuffer {
public:
    // A capacity below 1 is refused: the ring then holds nothing and every Add is dropped with an error.
    explicit CircularBuffer(int capacity) {
        if (capacity < 1) {
            Ostrel::Core::LogError("CircularBuffer: capacity must be at least 1, got " +
                                   std::to_string(capacity));
            return;
        }
        array_.assign(static_cast<size_t>(capacity), T{});
    }

    int GetCount() const { return count_; }
    int GetCapacity() const { return static_cast<int>(array_.size()); }
    int GetSize() const { return static_cast<int>(array_.size()); }
    bool isEmpty() const { return count_ == 0; }
    bool isFull() const { return count_ == GetCapacity(); }
    void Clear() { count_ = 0; }

    // Position 0 is the oldest value held. Outside 0..count-1: an error and the default value.
    T Get(int i) const {
        if (!InRange(i)) return T{};
        return array_[Slot(i)];
    }
    bool Set(int i, T value) {
        if (!InRange(i)) return false;
        array_[Slot(i)] = std::move(value);
        return true;
    }
    T operator[](int i) const { return Get(i); }

    void Add(T value) {
        const int cap = GetCapacity();
        if (cap == 0) {
            Ostrel::Core::LogError("CircularBuffer: cannot add to a ring of capacity 0");
            return;
        }
        if (count_ < cap) ++count_;
        const int slot = index_ == cap ? 0 : index_;
        array_[static_cast<size_t>(slot)] = std::move(value);
        index_ = slot + 1;
    }

    // Takes the newest value out.
    T Read() {
        if (count_ == 0) {
            Ostrel::Core::LogError("Circular buffer is empty");
            return T{};
        }
        --count_;
        --index_;
        if (index_ < 0) index_ = GetCapacity() - 1;
        return array_[static_cast<size_t>(index_)];
    }

    // The value in the slot before the write position (the newest), without taking it out.
    T Peek() const {
        const int cap = GetCapacity();
        if (cap == 0) return T{};
        const int slot = index_ == 0 ? cap - 1 : index_ - 1;
        return array_[static_cast<size_t>(slot)];
    }

    int GetLastIndex() const {
        if (count_ == 0) return -1;
        const int cap = GetCapacity();
        return (index_ + cap - 1) % cap;
    }

    // No array at all when empty.
    std::optional<std::vector<T>> ToArraySLOW() const {
        if (count_ == 0) return std::nullopt;
        std::vector<T> out;
        ToList(out);
        return out;
    }
    std::vector<T>& ToList(std::vector<T>& list) const {
        list.clear();
        for (int i = 0; i < count_; ++i)
            list.push_back(array_[Slot(i)]);
        return list;
    }
    bool Contains(const T& value) const {
        for (int i = 0; i < count_; ++i) {
            if (array_[Slot(i)] == value) return true;
        }
        return false;
    }

private:
    bool InRange(int i) const {
        if (i >= 0 && i < count_) return true;
        Ostrel::Core::LogError("CircularBuffer: position " + std::to_string(i) + " is outside 0.." +
                               std::to_string(count_ - 1));
        return false;
    }
    size_t Slot(int i) const {
        const int cap = GetCapacity();
        return static_cast<size_t>((i + index_ + cap - count_) % cap);
    }

    std::vector<T> array_;
    int index_ = 0;
    int count_ = 0;
};

}  // namespace Brae::Containers
