/*
 * Runs the show of the finished piece. InitWith chooses between squishing the piece, playing with
 * the night light, and a plain run of effects that waits for a press. Outside squishing, the end
 * is signalled by m_targetProgression, which FixedUpdate copies into progression. Squishing works
 * on deformableMeshes, whose front entry is the piece itself, and on captures, the parts that ride
 * on its surface; Complete puts both back to the finished shape. Delayed work runs through Invoke
 * and coroutines, which Complete, Reset and OnDisable all cancel.
 */
#include "steps/sculpting/clay/ShowStep.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/RatingEvaluator.h"
#include "game/flow/Steps.h"
#include "game/input/GameUIUtils.h"
#include "game/input/Pointer.h"
#include "game/stage/Pause.h"
#include "game/stage/SnapReceiver.h"
#include "services/startup/switches/ABTest_3_2_0.h"
#include "steps/sculpting/clay/RepairSculptureUtility.h"
#include "steps/sculpting/clay/ShowGlowHooks.h"
#include "steps/sculpting/core/DeformableBrush.h"
#include "steps/sculpting/core/DeformableMesh.h"
#include "steps/sculpting/core/SculptableMesh.h"

namespace Game {

namespace {
// An unassigned or destroyed reference is skipped, so callers need not test the optional interface
// objects.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
}  // namespace

ShowStep::ShowStep() {
    useRotateOnDrag = true;
    showProgress = true;
    camBlendDurationMult = 1.f;
}

// Each early test can only forbid squishing; the level number decides last. Without a game manager
// the level counts as 0.
bool ShowStep::isDeformEnabled() {
    GameManager* gm = GameManager::inst;
    if (ABTest_3_2_0::NewLevelIsList && gm && gm->IsIgnoreAdjustLevel()) return false;
    if (Level* lvl = level.Get(); lvl && !lvl->canBeDeformed) return false;
    if (!canDeform) return false;
    return (gm ? gm->GetCurrentLevel() : 0) >= DeformMinLevel;
}

void ShowStep::InitWith(Level* lvl, const Level::Override* over, engine::GameObject* r) {
    Step::InitWith(lvl, over, r);
    // SetUp has to come before the ChangeLight call further down, which writes the light value
    // into whatever material the piece wears by then.
    glowView = ShowGlowHooks::IsNeeded();
    if (glowView) ShowGlowHooks::SetUp(r);
    // Both go back to 0, or a step entered again would still count as finished from its last run.
    m_targetProgression = 0.f;
    progression = 0.f;
    SetActive(deformInformation, false);
    SetActive(clearAndNext, false);
    // Decided once and remembered: Complete and Reset test squishOn, so they undo what was really
    // set up even if the conditions change meanwhile.
    squishOn = isDeformEnabled();
    if (squishOn) {
        StartCoroutine(CompletionEffects());
        SetActive(tapToContinue, false);
        SetActive(deformTutorial, false);
        Invoke("EnableDeformUIInvoke", deformTutorialDelay);
        SetUpSquish();
    } else {
        if (RotateOnDrag* rod = rotateOnDrag.Get()) rod->SetEnabled(false);
        if (DeformableBrush* b = deformableBrush.Get()) b->GetGameObject()->SetActive(false);
        // The tap hint shows only when the step does not move on by timer: a delay of 3 with
        // AutoNext on hides it, a delay of 0 shows it.
        SetActive(tapToContinue, autoNextDelay <= 0.f || !AutoNext);
        SetActive(deformTutorial, false);
        if (glowView) {
            // The player plays with the light, so only Next ends the show.
            StartCoroutine(CompletionEffects());
            if (engine::GameObject* cn = clearAndNext.Get()) {
                cn->SetActive(true);
                if (auto* ui = cn->GetComponent<ClearAndNextUI>()) ui->OnlyShowNext();
            }
            SetActive(tapToContinue, false);
        } else {
            StartCoroutine(CompletionSequence());
            // This timer runs beside CompletionSequence; whichever gets there first raises the
            // target to 1.
            if (autoNextDelay > 0.f && AutoNext) Invoke("GoToNextStep", autoNextDelay);
        }
    }
    if (glowView) ChangeLight(0);
    StartCoroutine(AnnounceShow());
}

// Reuses a DeformableMesh already on the object, so none is added twice. The rebuild mode is set
// before Init, and the mesh is appended to deformableMeshes, which makes the order of calls
// matter.
DeformableMesh* ShowStep::AddSquishable(engine::GameObject* go) {
    DeformableMesh* d = go->GetComponent<DeformableMesh>();
    if (!d) d = go->AddComponent<DeformableMesh>();
    d->backgroundRebuild = deformableMeshBackgroundRebuild;
    d->Init();
    d->CaptureTarget();
    deformableMeshes.emplace_back(d);
    return d;
}

void ShowStep::SetUpSquish() {
    engine::GameObject* r = root.Get();
    SculptableMesh* piece = r ? r->GetComponentInChildren<SculptableMesh>() : nullptr;
    // Cleared before the early return, so a level without a piece leaves an empty list, which the
    // later code tests for.
    deformableMeshes.clear();
    if (!piece) return;
    auto* mf = piece->GetComponent<engine::MeshFilter>();
    // Taken before any squish, while the parts still sit on the finished surface.
    captures =
        SnapsMeshMover::CaptureAll(r, nullptr, mf ? mf->GetSharedMesh() : nullptr, piece->GetTransform());
    // The piece must be added first: OnPieceDeformed and Reset take the front entry as the surface
    // the captures are pinned to.
    DeformableMesh* main = AddSquishable(piece->GetGameObject());
    // Only the piece's own mesh is listened to; squishing a tagged part alone does not move the
    // captures.
    pieceToken = main->OnDeformed.Add(this, &ShowStep::OnPieceDeformed);
    for (const std::string& tag : additionalDeformTags) {
        SnapReceiver* receiver = nullptr;
        for (SnapReceiver* s : r->GetComponentsInChildren<SnapReceiver>(false))
            if (s->snapTag == tag) {
                receiver = s;
                break;
            }
        if (!receiver) continue;
        for (auto* rend : receiver->GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>(false))
            AddSquishable(rend->GetGameObject());
        for (auto* rend :
             receiver->GetGameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(false))
            AddSquishable(rend->GetGameObject());
        // Those parts are squished with the piece rather than pinned to it.
        std::erase_if(captures, [&](const SnapsMeshMover::Capture& c) {
            // A capture with no transform, or with no receiver above it, has no owner and stays
            // pinned to the piece.
            engine::Transform* t = c.transform.Get();
            SnapReceiver* owner = t ? t->GetGameObject()->GetComponentInParent<SnapReceiver>() : nullptr;
            return owner && owner->snapTag == tag;
        });
    }
    if (DeformableBrush* b = deformableBrush.Get()) {
        // Handed over after the tag loop, so the brush gets the tagged parts as well as the piece.
        b->deformableMeshes = deformableMeshes;
        b->dragCenter =
            piece->center.Get() ? piece->center : engine::Ref<engine::Transform>(piece->GetTransform());
        b->GetGameObject()->SetActive(true);
        b->SetEnabled(true);
    }
}

void ShowStep::OnPieceDeformed(float amount) {
    // A call without real movement leaves the hints on screen and the parts where they are.
    if (amount <= 0.f || deformableMeshes.empty()) return;
    if (DeformableMesh* d = deformableMeshes.front().Get())
        SnapsMeshMover::RestoreAll(captures, d->GetVertices(false), d->GetTransform());
    SetActive(tapToContinue, false);
    SetActive(deformInformation, false);
}

// Starts a chain of timers. With a tutorial delay of 1, information delay of 2, tutorial duration
// of 3 and information duration of 4 seconds, the tutorial shows at 1, the information at 3, the
// tutorial hides at 4 and the information at 8. The information's duration thus counts from the
// end of the tutorial, not from when it appeared.
void ShowStep::EnableDeformUIInvoke() {
    SetActive(clearAndNext, true);
    SetActive(deformTutorial, true);
    if (deformInformation.Get()) Invoke("EnableDeformInformationInvoke", deformInformationDelay);
    Invoke("DisableDeformTutorialInvoke", deformTutorialDuration);
}

void ShowStep::DisableDeformTutorialInvoke() {
    SetActive(deformTutorial, false);
    if (deformInformation.Get()) Invoke("DisableDeformInformationInvoke", deformInformationDuration);
}

void ShowStep::EnableDeformInformationInvoke() {
    SetActive(deformInformation, true);
}

void ShowStep::DisableDeformInformationInvoke() {
    SetActive(deformInformation, false);
}

void ShowStep::HideCompletionEffects() {
    for (auto& e : completionEffects)
        SetActive(e.effect, false);
}

engine::Coroutine ShowStep::CompletionEffects() {
    HideCompletionEffects();
    for (size_t i = 0; i < completionEffects.size(); ++i) {
        // The delays add up: 0.5 and then 1 show the effects at 0.5 and 1.5 seconds.
        co_await engine::WaitForSeconds(completionEffects[i].delay);
        SetActive(completionEffects[i].effect, true);
        if (OnEffect.HasSubscribers()) OnEffect.Invoke();
    }
}

engine::Coroutine ShowStep::CompletionSequence() {
    co_await CompletionEffects();
    // On a repair visit the buttons end the show. Progression may reach 1 here because
    // GoesAutomaticallyToNextStep returns false for such visits.
    if (GameManager::isRepairSculptures && clearAndNext.Get()) {
        SetActive(clearAndNext, true);
        m_targetProgression = 1.f;
        co_return;
    }
    // The clock starts after the last effect, so the whole wait is the sum of the delays plus
    // completionEffectsDuration, unless a press cuts it short.
    const float start = engine::Time::GetTime();
    // A press on the interface keeps waiting.
    while (engine::Time::GetTime() - start < completionEffectsDuration &&
           !(Pointer::Down() && !GameUIUtils::HitsUI(Pointer::Position())))
        co_await engine::NextFrame();
    // The press that ended the wait must be released first, so the step does not finish while it
    // is still held.
    while (Pointer::Held())
        co_await engine::NextFrame();
    m_targetProgression = 1.f;
}

engine::Coroutine ShowStep::AnnounceShow() {
    // The quarter second also passes while the game's clock is stopped; the loop then holds the
    // announcement until the pause ends.
    co_await engine::WaitForSecondsRealtime(0.25f);
    while (Pause::isPaused())
        co_await engine::NextFrame();
    if (OnShow.HasSubscribers()) OnShow.Invoke();
}

void ShowStep::GoToNextStep() {
    // An offer that returns true takes over: the effects are hidden and this call leaves the
    // progression alone.
    if (OnSpecialOffer && OnSpecialOffer(this)) {
        HideCompletionEffects();
        return;
    }
    m_targetProgression = 1.f;
}

void ShowStep::WantToFinishUp() {
    if (OnSpecialOffer && OnSpecialOffer(this)) return;
    FinishUp();
}

// Asks for no offer and moves Steps on directly, without waiting for FixedUpdate to pass the
// progression along.
void ShowStep::FinishUp() {
    m_targetProgression = 1.f;
    if (GameManager::inst)
        if (Steps* s = GameManager::inst->GetSteps()) s->GoToNextStep(0.f, true);
}

void ShowStep::FixedUpdate() {
    // While the rating prompt is up the target is kept but not copied, so the step finishes on the
    // first tick after it closes.
    if (RateUsShowing && RateUsShowing()) return;
    if (m_targetProgression >= 1.f) progression = m_targetProgression;
}

// A squish has no goal to reach, so it counts as complete from the start. This relies on
// GoesAutomaticallyToNextStep returning false while squishOn is set, or the step could be left at
// once.
float ShowStep::GetProgression() {
    return squishOn ? 1.f : progression;
}

bool ShowStep::GoesAutomaticallyToNextStep() {
    if (GameManager::isRepairSculptures) return false;
    return !squishOn;
}

void ShowStep::EndSculpture() {
    // Done before the game manager is tested, so the stored piece is dropped even without one.
    RepairSculptureUtility::FinishRepeatCustomer();
    GameManager* gm = GameManager::inst;
    Steps* steps = gm ? gm->GetSteps() : nullptr;
    if (steps) steps->TriggerOnStepDeActivated();
    if (!gm) return;
    // The visit is rated like any level, not reported as a 0-star finish.
    float resemblance = 0.f, art = 0.f, colour = 0.f;
    // Rated before CreateLevelAndGoToMenu, while this level's steps are still the current ones.
    // The three floats are outputs Evaluate requires; only the stars are used.
    const int stars = steps ? RatingEvaluator::Evaluate(steps, resemblance, art, colour) : 0;
    gm->LevelCompleted(stars);
    gm->CreateLevelAndGoToMenu();
}

// Mode 0 is day with the night button offered, 1 is night with the day button, and 2 is day with
// neither; other values are ignored. Mode 1, for example, sets _LightOn to 0 and enables the three
// post-process components, which stay off in the other two modes.
void ShowStep::ChangeLight(int mode) {
    if (mode < 0 || mode > 2) return;
    const bool on = mode != 1;
    ShowGlowHooks::Light(on);
    engine::GameObject* r = root.Get();
    if (SculptableMesh* piece = r ? r->GetComponentInChildren<SculptableMesh>() : nullptr)
        if (auto* mr = piece->GetComponent<engine::MeshRenderer>())
            if (engine::Material* m = mr->GetSharedMaterial()) m->SetFloat("_LightOn", on ? 1.f : 0.f);
    SetActive(night_btn, mode == 0);
    SetActive(day_btn, mode == 1);
    for (engine::Component* c : {glowPostEffect.Get(), postProcessVolume.Get(), postProcessLayer.Get()})
        if (c) c->SetEnabled(!on);
}

void ShowStep::Complete() {
    Step::Complete();
    // Timers and coroutines stop first, so none can bring back a hint or effect after the clean-up
    // below.
    CancelInvoke();
    StopAllCoroutines();
    if (squishOn) {
        if (DeformableBrush* b = deformableBrush.Get()) b->GetGameObject()->SetActive(false);
        // The finished shape goes back, so what is saved and rated is what the player made, not a squish.
        for (auto& d : deformableMeshes)
            if (DeformableMesh* m = d.Get()) {
                m->RestoreOriginalMesh();
                engine::Destroy(m);
            }
        // The parts follow once the mesh is back. The vertices come from the MeshFilter, as the
        // DeformableMesh components have just been given up for destruction.
        if (!deformableMeshes.empty()) {
            engine::GameObject* r = root.Get();
            if (SculptableMesh* piece = r ? r->GetComponentInChildren<SculptableMesh>() : nullptr)
                if (auto* mf = piece->GetComponent<engine::MeshFilter>())
                    SnapsMeshMover::RestoreAll(captures, mf->GetSharedMesh(), piece->GetTransform());
        }
        deformableMeshes.clear();
    }
    SetActive(deformTutorial, false);
    HideCompletionEffects();
}

void ShowStep::Reset() {
    CancelInvoke();
    StopAllCoroutines();
    SetActive(deformTutorial, false);
    SetActive(deformInformation, false);
    // Unlike Complete, this keeps the DeformableMesh components and the list, so the piece can be
    // squished again. The meshes are set up anew before the parts are pinned to them.
    if (squishOn) {
        for (auto& d : deformableMeshes)
            if (DeformableMesh* m = d.Get()) m->Init();
        if (!deformableMeshes.empty())
            if (DeformableMesh* m = deformableMeshes.front().Get())
                SnapsMeshMover::RestoreAll(captures, m->GetVertices(true), m->GetTransform());
    }
    CallResetCallback();
}

void ShowStep::DisableUI() {
    if (glowView && GameManager::isAuctionLevel) ChangeLight(0);
}

void ShowStep::OnDisable() {
    Step::OnDisable();
    // Only pending work is stopped here; putting the squished shape back is left to Complete.
    StopAllCoroutines();
    CancelInvoke();
}

}  // namespace Game

ENGINE_STRUCT(Game::ShowStep::CompletionEffect, "Game.ShowStep.CompletionEffect") {
    t.Field("delay", &Game::ShowStep::CompletionEffect::delay);
    t.Field("effect", &Game::ShowStep::CompletionEffect::effect);
}

ENGINE_TYPE(Game::ShowStep, "Game.ShowStep", Game::Step) {
    using S = Game::ShowStep;
    t.Field("completionEffects", &S::completionEffects);
    t.Field("completionEffectsDuration", &S::completionEffectsDuration);
    t.Field("autoNextDelay", &S::autoNextDelay);
    t.Field("deformableBrush", &S::deformableBrush);
    t.Field("deformInformation", &S::deformInformation);
    t.Field("tapToContinue", &S::tapToContinue);
    t.Field("deformInformationDelay", &S::deformInformationDelay);
    t.Field("deformInformationDuration", &S::deformInformationDuration);
    t.Field("clearAndNext", &S::clearAndNext);
    t.Field("deformTutorial", &S::deformTutorial);
    t.Field("deformTutorialDelay", &S::deformTutorialDelay);
    t.Field("deformTutorialDuration", &S::deformTutorialDuration);
    t.Field("deformableMeshBackgroundRebuild", &S::deformableMeshBackgroundRebuild);
    t.Field("additionalDeformTags", &S::additionalDeformTags);
    t.Field("canDeform", &S::canDeform);
    t.Field("day_btn", &S::day_btn);
    t.Field("night_btn", &S::night_btn);
    t.Field("glowPostEffect", &S::glowPostEffect);
    t.Field("postProcessVolume", &S::postProcessVolume);
    t.Field("postProcessLayer", &S::postProcessLayer);
    // The names this step passes to Invoke are all registered here as strings, so renaming one of
    // those methods means changing both places.
    t.Method("WantToFinishUp", &S::WantToFinishUp);
    t.Method("EndSculpture", &S::EndSculpture);
    t.Method("FinishUp", &S::FinishUp);
    t.Method("SetProgress", &S::SetProgress);
    t.Method("ChangeLight", &S::ChangeLight);
    t.Method("GoToNextStep", &S::GoToNextStep);
    t.Method("EnableDeformUIInvoke", &S::EnableDeformUIInvoke);
    t.Method("DisableDeformTutorialInvoke", &S::DisableDeformTutorialInvoke);
    t.Method("EnableDeformInformationInvoke", &S::EnableDeformInformationInvoke);
    t.Method("DisableDeformInformationInvoke", &S::DisableDeformInformationInvoke);
}
