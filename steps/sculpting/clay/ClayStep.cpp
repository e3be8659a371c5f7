/*
 * Runs the carving stage from the first cut to the finished piece. Update copies the knife's
 * end-point value into Progression, and at kEndRatio (0.985) it sets stepEnd and starts
 * EndSequence. That coroutine stops the wheel, swaps the lump for a LevelPiece and then sets
 * canGoToNextStepNow, which opens the way to the next step. Complete can start the same sequence
 * early, while Reset cancels it and brings the lump and knife back. stepEnd keeps Update and
 * Complete from starting the sequence twice and freezes carved, the value GetScore works from.
 */
#include "steps/sculpting/clay/ClayStep.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Mathf.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "game/behaviours/AutoRotate.h"
#include "game/flow/GameManager.h"
#include "services/feedback/SoundManagerPlayer.h"
#include "steps/sculpting/clay/LevelPiece.h"
#include "steps/sculpting/clay/Test_Kinfe.h"
#include "steps/sculpting/core/ClayBarHooks.h"
#include "steps/sculpting/core/SculptableMesh.h"

void ClayStep::InitWith(Game::Level* lvl, const Game::Level::Override* over, engine::GameObject* r) {
    Step::InitWith(lvl, over, r);
    Progression = 0.f;
    carved = 0.f;
    stepEnd = false;
    canGoToNextStepNow = false;
    ClayBarHooks::sendClayBarFull = false;
    if (!cam.Get()) cam = engine::Camera::Main();
    if (engine::GameObject* c = clearAndNext.Get()) c->SetActive(true);
    if (Test_Kinfe* k = kinfe.Get()) {
        // The rest position is taken once. A later InitWith would otherwise record wherever the
        // player left the knife, and Reset would send it there.
        if (engine::Transform* kr = k->KnifeRoot.Get(); kr && !knifeStartTaken) {
            knifeStart = kr->GetLocalPosition();
            knifeStartTaken = true;
        }
    }
    // The dough step may have left its piece on the stand; the wheel works on its own lump meanwhile.
    if (r && !earlierPiece.Get()) {
        // Only the first active child with a SculptableMesh is put aside. It is hidden rather than
        // destroyed because BringInThePiece still reads its material.
        engine::Transform* rt = r->GetTransform();
        for (int i = 0; i < rt->GetChildCount(); ++i) {
            engine::GameObject* child = rt->GetChild(i)->GetGameObject();
            if (child->IsActiveSelf() && child->GetComponentInChildren<SculptableMesh>(false)) {
                earlierPiece = child;
                child->SetActive(false);
                break;
            }
        }
    }
}

void ClayStep::Update() {
    // Once the step may be left, Progression has been set to 1 and the knife's value must not
    // overwrite it.
    if (!canGoToNextStepNow) {
        if (Test_Kinfe* k = kinfe.Get()) Progression = k->GetEndPointValue();
    }
    // Runs before the end test, so the frame that crosses the threshold still records its value;
    // after that carved stays put.
    if (!stepEnd) carved = Progression;
    // Tested here rather than where the bar reads the progress, so the end comes without any screen.
    if (Progression >= kEndRatio && !stepEnd) {
        stepEnd = true;
        StartCoroutine(EndSequence());
    }
}

float ClayStep::GetProgression() {
    if (canGoToNextStepNow) {
        Progression = 1.f;
        return 1.f;
    }
    if (Test_Kinfe* k = kinfe.Get()) Progression = k->GetEndPointValue();
    // The reported value runs 0.01 ahead of the knife: 0.5 reads as 0.51, and the cap keeps 0.995
    // from passing 1.
    return std::min(1.f, Progression + 0.01f);
}

// Returns -1 when the step is not scored or was not enabled. Otherwise reaching the end ratio
// earns full marks: carved at 0.591 gives 0.591 / 0.985 = 0.6, so 60, and 0.985 or more is clamped
// to 100.
int ClayStep::GetScore() {
    Game::Level* lvl = level.Get();
    const int current = Game::GameManager::inst ? Game::GameManager::inst->GetCurrentLevel() : 0;
    const bool scored =
        scoringType != Game::ScoringType::None || (lvl && lvl->canBeDeformed && current >= CanDeformMinLevel);
    if (!scored || !wasEnabled) return -1;
    // Scored by how much of the shape was reached, not a flat 0 that only lowers the rating.
    return engine::Mathf::RoundToInt(100.f * engine::Mathf::Clamp01(carved / kEndRatio));
}

engine::Coroutine ClayStep::StopTheWheel() {
    if (engine::GameObject* c = clearAndNext.Get()) c->SetActive(false);
    if (AutoRotate* w = rotate.Get()) w->Stop();
    if (engine::Transform* t = Tip.Get()) t->GetGameObject()->SetActive(false);
    SoundManagerPlayer::StopLoopSFX();
    if (Test_Kinfe* k = kinfe.Get()) {
        k->EndMusic();
        k->GetGameObject()->SetActive(false);
    }
    co_await engine::WaitForSeconds(1.f);
    if (engine::Camera* c = cam.Get()) {
        // The tween outlives this block, so it holds a Ref and looks the camera up on each call
        // instead of keeping a raw pointer.
        engine::Ref<engine::Camera> camRef(c);
        engine::Tween::Float(c->GetFieldOfView(), 64.2f, 0.3f, [camRef](float v) {
            if (engine::Camera* cc = camRef.Get()) cc->SetFieldOfView(v);
        }).SetTarget(GetTransform());
    }
    // Matches the tween's 0.3 seconds, so the caller resumes when the zoom is due to end.
    co_await engine::WaitForSeconds(0.3f);
}

// The waits add up to about 2.5 seconds: 1.3 in StopTheWheel, 0.2 after the particles start and 1
// with the piece in view. The step cannot be left through this path before the last wait ends.
engine::Coroutine ClayStep::EndSequence() {
    co_await StopTheWheel();
    if (engine::ParticleSystem* p = particle.Get()) p->Play();
    co_await engine::WaitForSeconds(0.2f);
    BringInThePiece();
    co_await engine::WaitForSeconds(1.f);
    Progression = 1.f;
    canGoToNextStepNow = true;
    if (engine::GameObject* c = clearAndNext.Get()) c->SetActive(true);
}

void ClayStep::BringInThePiece() {
    if (engine::GameObject* h = HeadRoot.Get()) h->SetActive(true);
    engine::Transform* parent = cinematicRoot.Get() ? cinematicRoot->GetTransform() : nullptr;
    piece = LevelPiece::Create(level.Get(), parent, blendShapeIndex, defaultBlendShapeValue);
    if (engine::GameObject* go = piece.Get()) {
        // The carved piece keeps the dough an earlier step chose; else the wheel's own clay.
        engine::Material* chosen = nullptr;
        // The put-aside piece is inactive, so the search has to include inactive objects. Its
        // material is copied below before the piece is destroyed, and the copy keeps later changes
        // off the shared original.
        if (engine::GameObject* e = earlierPiece.Get())
            if (auto* er = e->GetComponentInChildren<engine::MeshRenderer>(true))
                chosen = er->GetSharedMaterial();
        if (!chosen) chosen = headMate.Get();
        if (chosen)
            if (auto* mr = go->GetComponentInChildren<engine::MeshRenderer>(true))
                mr->SetSharedMaterial(std::make_shared<engine::Material>(*chosen));
    }
    if (engine::GameObject* e = earlierPiece.Get()) engine::Destroy(e);
    earlierPiece = nullptr;
    if (engine::Transform* h = Head3.Get()) h->GetGameObject()->SetActive(false);
}

void ClayStep::Complete() {
    // Marked complete like every other step, so the sequencer and the rating see it finished.
    Step::Complete();
    // With the end already reached, nothing is left to play. If the sequence is still running,
    // neither branch applies and it carries on to its own end.
    if (canGoToNextStepNow) {
        StopAllCoroutines();
    } else if (!stepEnd) {
        // Next before the finished shape: the wheel still stops and hands over the piece, and the
        // sequencer waits for that; otherwise it would wait for an end that never comes.
        stepEnd = true;
        StartCoroutine(EndSequence());
    }
}

// Sets both values together, because GetProgression and Update stop reading the knife once
// canGoToNextStepNow is true.
void ClayStep::EndBtnClick() {
    Progression = 1.f;
    canGoToNextStepNow = true;
}

void ClayStep::Reset() {
    // Clear starts the carving again on this step rather than rebuilding the whole level.
    SoundManagerPlayer::StopLoopSFX();
    // Has to come before the flags are cleared for good: an end sequence still waiting would
    // otherwise bring in a piece and allow Next on the restarted step.
    StopAllCoroutines();
    Progression = 0.f;
    carved = 0.f;
    stepEnd = false;
    canGoToNextStepNow = false;
    if (engine::GameObject* p = piece.Get()) engine::Destroy(p);
    piece = nullptr;
    if (engine::Transform* h = Head3.Get()) h->GetGameObject()->SetActive(true);
    if (Test_Kinfe* k = kinfe.Get()) {
        // Undoes what StopTheWheel and BringInThePiece switched off, then restores the lump and
        // the knife's first position.
        k->GetGameObject()->SetActive(true);
        k->ResetLump();
        if (engine::Transform* kr = k->KnifeRoot.Get(); kr && knifeStartTaken)
            kr->SetLocalPosition(knifeStart);
    }
    if (engine::Transform* t = Tip.Get()) t->GetGameObject()->SetActive(true);
    if (engine::GameObject* c = clearAndNext.Get()) c->SetActive(true);
    CallResetCallback();
}

// Run state such as carved and stepEnd is not registered, since InitWith sets it afresh.
ENGINE_TYPE(ClayStep, "ClayStep", Game::Step) {
    t.Field("cam", &ClayStep::cam);
    t.Field("kinfe", &ClayStep::kinfe);
    t.Field("rotate", &ClayStep::rotate);
    t.Field("Tip", &ClayStep::Tip);
    t.Field("HeadRoot", &ClayStep::HeadRoot);
    t.Field("cinematicRoot", &ClayStep::cinematicRoot);
    t.Field("Head3", &ClayStep::Head3);
    t.Field("headMate", &ClayStep::headMate);
    t.Field("particle", &ClayStep::particle);
    t.Field("clearAndNext", &ClayStep::clearAndNext);
    t.Field("blendShapeIndex", &ClayStep::blendShapeIndex);
    t.Field("defaultBlendShapeValue", &ClayStep::defaultBlendShapeValue);
    t.Method("EndBtnClick", &ClayStep::EndBtnClick);
}
