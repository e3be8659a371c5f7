#pragma once
// The melt of the small ice bits.

struct IceMeltTuning {
    // Scale lost per second on every axis, shared by all bits.
    static inline float m_meltSpeed = 3.f;
};
