#pragma once
// An oscillating position, with a sine whose plateaus widen with the flatness.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class SinMove : public engine::Component {
public:
    engine::Vec3 amount{0.f}, speed{0.f}, offset{0.f}, factorOffset{0.f};
    float timeOffset = 0.f;
    bool randomStartTime = false;
    bool rotateMove = false;
    bool addToCurrentPosition = false;
    engine::Vec3 valueOffset{0.f};
    int flatness = 2;
    static inline float globalTimeScale = 1.f;
    static inline float globalTimeOffset = 0.f;

    // sin x with the peaks and zero crossings kept; f = 0 is the plain sine.
    static float FlatSin(float x, float f);
    void OnEnable() override;
    void LateUpdate() override { Evaluate(); }

private:
    void Evaluate();
    engine::Vec3 ReadPosition() const;
    void WritePosition(const engine::Vec3& p);
    engine::Vec3 startPos{0.f};
    bool firstEnable = true;
};
