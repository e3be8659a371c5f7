#pragma once
// One customer avatar.

class Customer {
public:
    static inline float SayingByeSpeedup = 2.f;
};
