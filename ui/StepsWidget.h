#pragma once
// The row of step icons over the level: one icon per level step, each validated, active or coming.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"

class Step;

class StepsWidget : public engine::Component {
public:
    engine::Ref<Step> iconTemplate;
    // At or past the last icon, every icon shows validated.
    int activeStep = 0;
    engine::Vec3 bouncePunch{0.1f, 0.1f, 0.1f};
    float bouncePunchDuration = 0.25f;
    int bouncePunchVibrato = 5;
    float bouncePunchElasticity = 0.5f;

    void InitWith(int numSteps);
    void Clear();
    int GetNumSteps() const { return static_cast<int>(steps.size()); }
    void Bounce(int step);
    Step* GetIcon(int i) const;

    void OnEnable() override { lastActiveStep = -1; }
    void Update() override;

private:
    std::vector<engine::Ref<Step>> steps;
    int lastActiveStep = -1;
};
