/*
 * Draws ids from 0 to count - 1 by swapping each drawn id out of the next draw's range. The range
 * shrinks from the top, then from the bottom, and so on in turn.
 */
#include "foundation/core/NonRepeatRandom.h"

#include <cstddef>
#include <utility>

#include "foundation/core/RandomSource.h"

namespace Ostrel::Core {

NonRepeatRandom::NonRepeatRandom(int count) : count_(count) {
    if (count <= 0) return;
    ids_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        ids_[static_cast<size_t>(i)] = i;
    Reset();
}

void NonRepeatRandom::Reset() {
    backward_ = false;
    firstIndex_ = 0;
    lastIndex_ = count_;
}

int NonRepeatRandom::RandomId() {
    if (count_ <= 0) return -1;
    if (count_ == 1) return 0;
    const int r = SharedRandom().Range(firstIndex_, lastIndex_);
    const int result = ids_[static_cast<size_t>(r)];
    if (!backward_) {
        // With 3 ids the ranges run [0,3), [0,2), [0,1), then backward [1,3), [2,3), then forward
        // again from [0,2).
        const int last = --lastIndex_;
        if (last < 1) {
            backward_ = true;
            // Slot 0 was just drawn, so the backward pass starts past it.
            firstIndex_ = 1;
            lastIndex_ = count_;
        } else {
            std::swap(ids_[static_cast<size_t>(r)], ids_[static_cast<size_t>(last)]);
        }
    } else {
        if (firstIndex_ < count_ - 1) {
            std::swap(ids_[static_cast<size_t>(r)], ids_[static_cast<size_t>(firstIndex_)]);
            ++firstIndex_;
        } else {
            backward_ = false;
            firstIndex_ = 0;
            // Leaves out the last slot, which was just drawn.
            lastIndex_ = count_ - 1;
        }
    }
    return result;
}

}  // namespace Ostrel::Core
