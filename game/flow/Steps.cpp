/*
 * Runs a level's steps one at a time. Awake trims or extends the list, ActivateStep switches one
 * step object on and the others off, and NextStepSequence waits, completes the step, raises its
 * end event and picks the one to follow. Awake has to come before Play, because it stores the
 * resting rotation and settles the list that currentStep indexes. LateUpdate, GoToNextStep and the
 * coroutine share isGoingToNextStep, which keeps a second advance from starting while one is under
 * way. After the last step the sequence ends in FinishUp, which disables the component.
 */
#include "game/flow/Steps.h"
#include "game/flow/ClayHooks.h"
#include "game/flow/FlowHooks.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "game/flow/GameManager.h"
#include "game/flow/Level.h"
#include "game/flow/LevelData.h"
#include "game/flow/Step.h"
#include "game/stage/CameraBlender.h"
#include "game/stage/CameraSettings.h"
#include "game/stage/Pause.h"
#include "services/startup/gate/WaitForRemoteConfigReady.h"
#include "services/startup/switches/ABTest2_4_0DataManager.h"
#include "services/startup/switches/ABTest2_8_0.h"
#include "services/startup/switches/ABTest3_0_0.h"

namespace Game {

namespace {
// Also asked about the coming step while its object is still switched off. A null step gives a
// null camera, so callers need no check of their own first.
engine::Camera* CameraOf(Step* step) {
    return step ? step->GetGameObject()->GetComponentInChildren<engine::Camera>(true) : nullptr;
}
// In these two modes the step named stepfacefiller is left out of both the activation and the
// deactivation event that the sequencer would otherwise raise.
bool IsLipFillerOwnEvents() {
    return GameManager::NeedLipFiller == ELipFillerLogicType::LipFiller_RV ||
           GameManager::NeedLipFiller == ELipFillerLogicType::LipFiller_FullScreen;
}
}  // namespace

void Steps::Awake() {
    if (RotateOnDrag* r = rotateOnDrag.Get())
        defaultRotateOnDragRotation = r->GetTransform()->GetLocalRotation();
    FlowHooks::ResetLevel();
    // Everything starts switched off, so ActivateStep alone decides which step shows.
    for (auto& s : steps)
        if (Step* step = s.Get()) step->GetGameObject()->SetActive(false);

    const LevelData* building = GameManager::inst ? GameManager::inst->GetLevelData() : nullptr;
    // The sticker step stays only when the switch is on and the level data marks a sticker level.
    // A missing GameManager or missing level data counts as no sticker level, so the step is
    // removed.
    if (!(ABTest2_4_0DataManager::IsStickersStep() && building && building->isSticker)) {
        for (size_t i = 0; i < steps.size(); ++i) {
            Step* step = steps[i].Get();
            if (step && step->StickerLevelsOnly()) {
                engine::GameObject* go = step->GetGameObject();
                steps.erase(steps.begin() + static_cast<long>(i));
                engine::Destroy(go);
                // Erasing shifts the later entries down by one, so the loop stops here, and at
                // most one such step is removed.
                break;
            }
        }
    }

    // A scene that bakes carries its own oven; the switch only adds one where there is none.
    const bool hasBakeStep = std::any_of(steps.begin(), steps.end(), [](const engine::Ref<Step>& s) {
        return s.Get() && s->GetGameObject()->GetComponent("BakeClayStep");
    });
    // On day 0 no baking step is added, whatever the switch says.
    if (!hasBakeStep && ABTest3_0_0::Bake_clay() && GameManager::inst && GameManager::inst->GetDay() != 0) {
        for (size_t i = 0; i < steps.size(); ++i) {
            Step* step = steps[i].Get();
            if (!step || !step->GetGameObject()->GetComponent("MoldingStep")) continue;
            engine::GameObject* tmpl = engine::Resources::Load<engine::GameObject>("BakeClayStep");
            if (!tmpl) {
                engine::Log::Error("Couldn't load the BakeClayStep template");
                break;
            }
            // Made in the step scene, so it goes with the level instead of piling up elsewhere.
            engine::GameObject* go = engine::InstantiateInScene(tmpl, GetGameObject()->GetScene());
            go->SetName("BakeClayStep");
            go->SetActive(false);
            if (auto* bake = dynamic_cast<Step*>(go->GetComponent("BakeClayStep"))) {
                // The hook gets the step before it joins the list, while its object is still
                // inactive.
                if (ClayHooks::Get().prepareAddedBake) ClayHooks::Get().prepareAddedBake(bake);
                // The new step goes right behind the first molding step: with molding at index 2,
                // baking becomes 3 and the old 3 becomes 4. The insertion moves entries, so the
                // loop ends straight after it.
                steps.insert(steps.begin() + static_cast<long>(i) + 1, engine::Ref<Step>(bake));
            } else {
                engine::Log::Error("The BakeClayStep template has no baking step");
                engine::Destroy(go);
            }
            break;
        }
    }
}

// The override is kept as a plain pointer and handed to each step when it is activated, so it must
// stay valid for as long as steps are still being started.
void Steps::InitWith(Level* lvl, const Level::Override* over) {
    level = lvl;
    levelOverride = over;
    if (OnInit.HasSubscribers()) OnInit.Invoke(this);
}

void Steps::Play() {
    ActivateStep(currentStep, true);
    // Set only after the first activation, so LateUpdate does not look at progression before a
    // step has been initialised.
    started = true;
}

Step* Steps::GetCurrentStep() const {
    return StepAt(currentStep);
}

// For these steps ActivateStep stays silent, and TriggerOnStepActivated can raise the event later.
bool Steps::RaisesItsOwnActivation(Step* step) const {
    if (!step) return false;
    const std::string name = step->GetReadableName();
    return (name == "stepfacefiller" && IsLipFillerOwnEvents()) || name == "stepstickers";
}

// Walks the whole list, so the previous step is switched off without being tracked. With init
// false the step is shown again without its InitWith being called. currentStep changes only when
// the entry at the index exists.
void Steps::ActivateStep(int index, bool init) {
    for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
        Step* step = steps[i].Get();
        if (!step) continue;
        if (i != index) {
            step->GetGameObject()->SetActive(false);
            continue;
        }
        // The index moves before the object is switched on, so code that runs during activation
        // already reads the new step from GetCurrentStep.
        currentStep = index;
        step->GetGameObject()->SetActive(true);
        if (RotateOnDrag* rod = rotateOnDrag.Get()) {
            rod->SetEnabled(step->useRotateOnDrag);
            rod->InvalidateDrag();
            if (step->useRotateOnDrag) {
                rod->SetSettings(step->rotateSettings);
                rod->sphericalDrag = step->GetGameObject()->GetComponentInChildren<SphericalDrag>(true);
                // The screen drag is only looked up when the step has no spherical drag, so a
                // spherical one takes precedence.
                if (!rod->sphericalDrag.Get())
                    rod->screenDrag = step->GetGameObject()->GetComponentInChildren<DragOnScreen>(true);
                rod->Init(defaultRotateOnDragRotation);
            } else {
                // A step without drag rotation eases the object back to the rotation stored in
                // Awake, undoing what an earlier step left behind.
                engine::DOLocalRotateQuaternion(rod->GetTransform(), defaultRotateOnDragRotation,
                                                defaultRotationDuration)
                    .SetEase(defaultRotationEase);
            }
        }
        if (init) step->InitWith(level.Get(), levelOverride, root.Get());
    }
    // Raised after the loop, when the other steps are off and this one is initialised, so
    // subscribers see the finished state.
    if (RaisesItsOwnActivation(GetCurrentStep())) return;
    if (OnStepActivated.HasSubscribers()) OnStepActivated.Invoke(this, currentStep);
}

// Polls the active step and moves on once its progression reaches 1, if that step allows it. The
// checks on started and isGoingToNextStep keep a completed step from asking again on later frames.
void Steps::LateUpdate() {
    if (!started || currentStep < 0 || isGoingToNextStep) return;
    Step* step = GetCurrentStep();
    if (!step || !step->GoesAutomaticallyToNextStep() || step->GetProgression() < 1.f) return;
    // Read before the sequence starts, so the event names the neighbour of the finished step even
    // if currentStep moves in the meantime. Passing false below keeps OnNextStep silent, since
    // this path has its own event.
    Step* next = StepAt(currentStep + 1);
    GoToNextStep(step->autoMoveToNextStepDelay, false);
    if (next && OnAutoMoveToNextStep.HasSubscribers()) OnAutoMoveToNextStep.Invoke(next);
}

void Steps::GoToNextStep(float delay, bool callNextStepCallback) {
    if (isGoingToNextStep) {
        engine::Log::Warning("Already going to next step for: " + GetGameObject()->GetName() + " ignoring");
        return;
    }
    Step* current = GetCurrentStep();
    Step* next = StepAt(currentStep + 1);
    // The flag passed along says whether the step was really finished: a progression of 0.6 sends
    // false, 1 sends true. On the last step there is no next one, so nothing is raised.
    if (callNextStepCallback && OnNextStep.HasSubscribers() && next)
        OnNextStep.Invoke(current && current->GetProgression() >= 1.f, next);
    // This also cuts off a camera blend still running from the previous change, which would
    // otherwise go on writing to its camera.
    StopAllCoroutines();
    StartCoroutine(NextStepSequence(delay));
}

// Carries one change of step from start to end. Each exit has to clear isGoingToNextStep, or
// LateUpdate and GoToNextStep would go on refusing to advance.
engine::Coroutine Steps::NextStepSequence(float delay) {
    isGoingToNextStep = true;
    Step* current = GetCurrentStep();
    if (!current) {
        isGoingToNextStep = false;
        co_return;
    }
    // The step may be destroyed during the waits below, so it is held through a Ref and checked
    // again after them instead of trusting the raw pointer.
    engine::Ref<Step> currentRef(current);
    current->DisableUI();
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    // Looked up before the step completes and is switched off, because the blend starts from this
    // camera's settings.
    engine::Ref<engine::Camera> previousCamera(CameraOf(currentRef.Get()));
    if (currentRef.Get()) currentRef->Complete();
    // A pause holds the change here as well, even when the step itself is ready to let go.
    while (currentRef.Get() && (!currentRef->CanGoToNextStepNow() || Pause::isPaused()))
        co_await engine::NextFrame();
    current = currentRef.Get();
    if (!current) {
        isGoingToNextStep = false;
        co_return;
    }

    const bool ownEnd = current->GetReadableName() == "stepfacefiller" && IsLipFillerOwnEvents();
    if (!ownEnd && OnStepDeactivated.HasSubscribers()) {
        // EndPopupSequence raises the deactivation event itself, so exactly one of the two
        // branches does it. Without a subscriber to that event the popup is not shown either.
        if (current->CanShowEndEmoji() &&
            (ABTest2_8_0::IsStepCompleteEmoji() || ABTest2_8_0::IsStepCompleteWordAnim())) {
            co_await EndPopupSequence(current);
        } else {
            OnStepDeactivated.Invoke(this, currentStep);
        }
    }
    // Taken before the wait, so the wait and the finishing branch further down act on the same
    // answer.
    const bool wasLast = isLastStep();
    if (wasLast) co_await engine::WaitForSeconds(0.2f);
    if (Step* s = GetCurrentStep()) s->GetGameObject()->SetActive(false);

    if (wasLast) {
        FinishUp();
        isGoingToNextStep = false;
        co_return;
    }
    const int last = static_cast<int>(steps.size()) - 1;
    int index = currentStep + 1;
    // Passes over steps that refuse activation but stops at the final one, which is activated
    // without being asked. With five steps, currentStep 1 and refusals from 2 and 3, index ends at
    // 4.
    while (index < last && StepAt(index) && !StepAt(index)->AcceptsActivation(root.Get()))
        ++index;
    Step* nextStep = StepAt(index);
    Step* before = StepAt(index - 1);
    engine::Camera* nextCamera = CameraOf(nextStep);
    // Without both cameras, or with a snap flag set or a blend duration of zero, the view cuts to
    // the new camera.
    if (camerasBlendDuration > 0 && previousCamera.Get() && nextCamera && nextStep && !nextStep->camSnapIn &&
        !(before && before->camSnapOut)) {
        // The blend is not awaited, so the next step is activated at once and can be played while
        // the camera still moves.
        StartCoroutine(CameraBlend(previousCamera.Get(), nextCamera, nextStep->camBlendDurationMult));
    }
    ActivateStep(index, true);
    isGoingToNextStep = false;
}

engine::Coroutine Steps::EndPopupSequence(Step* /*step*/) {
    // Kept from before the wait, so the event names the step that ended.
    const int index = currentStep;
    // Without a popup (none chosen, or a missing template) the step still ends.
    auto done = std::make_shared<bool>(false);
    const auto& show = FlowHooks::Get().showStepEndPopup;
    // The callback shares ownership of the flag, so it can still be called after this coroutine is
    // gone.
    if (engine::Component* popup = show ? show([done] { *done = true; }) : nullptr) {
        engine::Ref<engine::Component> ref(popup);
        // Ends when the callback reports back or when the popup is destroyed, so a popup closed
        // some other way cannot hold up the level.
        while (!*done && ref.Get())
            co_await engine::NextFrame();
    }
    if (OnStepDeactivated.HasSubscribers()) OnStepDeactivated.Invoke(this, index);
}

// Moves the new camera from the old camera's settings to its own. Both sets are captured first,
// because the loop overwrites the target camera on every frame.
engine::Coroutine Steps::CameraBlend(engine::Camera* fromCam, engine::Camera* toCam, float factor) {
    engine::Ref<engine::Camera> to(toCam);
    const CameraSettings from = CameraBlender::CaptureSettings(fromCam);
    const CameraSettings target = CameraBlender::CaptureSettings(toCam);
    const float start = engine::Time::GetTime();
    // The step's multiplier scales the shared duration: 1 second with a factor of 0.5 blends in
    // half a second.
    const float duration = camerasBlendDuration * factor;
    while (to.Get()) {
        float u =
            1.f - (duration > 0 ? std::clamp((engine::Time::GetTime() - start) / duration, 0.f, 1.f) : 1.f);
        // Starts fast and settles softly: halfway through, u is 0.5 and t is already 0.75. A
        // duration of zero gives u = 0 and t = 1, so the blend finishes on its first pass.
        float t = 1.f - u * u;
        CameraBlender::LerpSettings(from, target, to.Get(), t);
        if (t >= 1.f) {
            if (Step* s = GetCurrentStep()) s->CameraBlendDone();
            co_return;
        }
        co_await engine::NextFrame();
    }
}

void Steps::TriggerOnStepActivated() {
    if (OnStepActivated.HasSubscribers()) OnStepActivated.Invoke(this, currentStep);
}

void Steps::TriggerOnStepDeActivated() {
    if (OnStepDeactivated.HasSubscribers()) OnStepDeactivated.Invoke(this, currentStep);
}

// Steps are told first, then subscribers. Disabling the component comes last, when both have been
// notified.
void Steps::FinishUp() {
    for (auto& s : steps)
        if (Step* step = s.Get()) step->AllStepsFinished();
    if (OnFinished.HasSubscribers()) OnFinished.Invoke(this);
    if (RotateOnDrag* r = rotateOnDrag.Get()) r->SetEnabled(false);
    SetEnabled(false);
}

void Steps::OnDisable() {
    // A stopped coroutine does not reach its own reset, so the flag is cleared here. Otherwise the
    // sequencer would still refuse to advance after being enabled again.
    isGoingToNextStep = false;
    StopAllCoroutines();
    if (OnDisabled.HasSubscribers()) OnDisabled.Invoke(this);
}

namespace {
// The start scene's developer listing of step scenes asks the sequencer of each for its step types.
[[maybe_unused]] const bool kStepNamesInstalled = [] {
    // Joins the type names with a comma after each, as in "A,B,", using the first sequencer found
    // in the given scene. A scene without one gives an empty text.
    WaitForRemoteConfigReady::StepNamesOf = [](engine::Scene* scene) {
        std::string text;
        for (Steps* steps : engine::FindObjectsOfType<Steps>(true)) {
            if (steps->GetGameObject()->GetScene() != scene) continue;
            for (auto& step : steps->steps)
                if (const auto* type = step.Get() ? engine::Reflection::TypeOf(step.Get()) : nullptr)
                    text += type->name + ",";
            break;
        }
        return text;
    };
    return true;
}();
}  // namespace

}  // namespace Game

ENGINE_TYPE(Game::Steps, "Game.Steps", engine::Component) {
    t.Field("root", &Game::Steps::root);
    t.Field("rotateOnDrag", &Game::Steps::rotateOnDrag);
    t.Field("steps", &Game::Steps::steps);
    t.Field("camerasBlendDuration", &Game::Steps::camerasBlendDuration);
    t.Field("defaultRotationDuration", &Game::Steps::defaultRotationDuration);
    t.Field("defaultRotationEase", &Game::Steps::defaultRotationEase);
}
