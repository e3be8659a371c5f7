/*
 * Update does nothing but call Evaluate, once per frame. The static time scale and offset are
 * shared by all instances, while the other settings belong to each one.
 */
#pragma once
// An oscillating scale.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class SinScale : public engine::Component {
public:
    engine::Vec3 amount{0.f}, speed{0.f}, offset{0.f};
    float timeOffset = 0.f;
    bool randomStartTime = false;
    engine::Vec3 valueOffset{1.f};
    int flatness = 1;
    bool ignorePause = false;
    static inline float globalTimeScale = 1.f;
    static inline float globalTimeOffset = 0.f;

    void OnEnable() override;
    void Update() override { Evaluate(); }

private:
    float Now() const;
    void Evaluate();
    bool firstEnable = true;
    float startTime = 0.f;
};
