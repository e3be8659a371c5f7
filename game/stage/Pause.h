#pragma once
// Counted global pause.

class Pause {
public:
    static bool isPaused() { return count_ > 0; }
    static void DoPause(bool pause) {
        count_ += pause ? 1 : -1;
        if (count_ < 0) count_ = 0;
    }
    static void ResetForTests() { count_ = 0; }

private:
    static inline int count_ = 0;
};
