#pragma once
// An in-step hint: fades in when the player hesitates, goes on the first touch of the scene or when
// the step is done.

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"

namespace engine::ui {
class CanvasGroup;
}

namespace Game {

class Tutorial : public engine::Component {
public:
    bool waitForInitialRelease = true;
    float delay = 1.f;  // scaled seconds
    float fadeDuration = 0.5f;
    bool disableIfStepComplete = true;
    engine::Ref<engine::ui::CanvasGroup> group;

    void OnEnable() override { StartCoroutine(Hint()); }
    void OnDisable() override { StopAllCoroutines(); }

private:
    engine::Coroutine Hint();
    void ShowGroup(bool on, float alpha);
    // True (and the hint's object is off) once the step it points at is finished.
    bool StopsForFinishedStep();
    void Dismiss();
};

}  // namespace Game
