#pragma once
// A random id source that never repeats the previous id.

#include <vector>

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

}  // namespace Ostrel::Core
