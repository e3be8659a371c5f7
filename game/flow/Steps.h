/*
 * Declares the component that owns the ordered step list, the index of the active step and the
 * events raised as it moves along. The events are static, so a subscriber hears all instances and
 * must use the pointer passed along to tell them apart. InitWith supplies the level before Play
 * starts the first step, and GoToNextStep hands over to the private coroutines.
 */
#pragma once
// The step sequencer of a level's step scene.

#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"
#include "game/flow/Level.h"
#include "game/flow/Step.h"

namespace engine {
class Camera;
}

namespace Game {

class Steps : public engine::Component {
public:
    engine::Ref<engine::GameObject> root;
    engine::Ref<RotateOnDrag> rotateOnDrag;
    std::vector<engine::Ref<Step>> steps;
    float camerasBlendDuration = 1.f;
    float defaultRotationDuration = 0.2f;
    engine::Ease defaultRotationEase = engine::Ease::OutQuad;

    static inline engine::Event<Steps*> OnInit;
    static inline engine::Event<Steps*, int> OnStepActivated;
    static inline engine::Event<Steps*, int> OnStepDeactivated;
    // The bool tells whether the step being left had reached full progression, and the Step is the
    // next entry in the list.
    static inline engine::Event<bool, Step*> OnNextStep;
    static inline engine::Event<Step*> OnAutoMoveToNextStep;
    static inline engine::Event<Steps*> OnFinished;
    static inline engine::Event<Steps*> OnDisabled;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    void InitWith(Level* level, const Level::Override* levelOverride);
    void Play();
    void ActivateStep(int index, bool init);
    int GetCurrentStepIndex() const { return currentStep; }
    Step* GetCurrentStep() const;
    Level* GetCurrentLevel() const { return level.Get(); }
    // With five steps this is true at index 4. An empty list gives false, since index 0 is
    // compared with -1.
    bool isLastStep() const { return currentStep == static_cast<int>(steps.size()) - 1; }
    bool IsStarted() const { return started; }
    bool IsGoingToNextStep() const { return isGoingToNextStep; }
    void GoToNextStep() { GoToNextStep(0.f, true); }
    void GoToNextStep(float delay, bool callNextStepCallback);
    void TriggerOnStepActivated();
    void TriggerOnStepDeActivated();
    void FinishUp();

private:
    engine::Coroutine NextStepSequence(float delay);
    engine::Coroutine EndPopupSequence(Step* step);
    engine::Coroutine CameraBlend(engine::Camera* from, engine::Camera* to, float factor);
    // Out of range and destroyed entries both give null, so callers may ask for currentStep + 1 at
    // the end of the list.
    Step* StepAt(int i) const {
        return i >= 0 && i < static_cast<int>(steps.size()) ? steps[i].Get() : nullptr;
    }
    bool RaisesItsOwnActivation(Step* step) const;

    bool started = false;
    engine::Ref<Level> level;
    // Not owned, only passed on to each step as it is initialised.
    const Level::Override* levelOverride = nullptr;
    int currentStep = 0;
    // The identity rotation, which stands until Awake reads the real one from rotateOnDrag.
    engine::Quat defaultRotateOnDragRotation{1, 0, 0, 0};
    bool isGoingToNextStep = false;
};

}  // namespace Game
