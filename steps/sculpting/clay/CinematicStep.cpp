/*
 * Turns a dough piece from a driven timeline into a scored reshaping game. InitWith builds the
 * piece, remembers its intact shape and knocks it out of form, then either offers doughs or starts
 * the timeline at once. Update waits for the timeline to reach its end and starts the mini-game,
 * whose camera coroutine must measure the starting outline before any release can be scored.
 * Complete ends either phase, and Finish copies the result back to the sculpted mesh and drops the
 * deformable one. The flags deforming, pickingDough and finishing decide which phase Update may
 * act in.
 */
#include "steps/sculpting/clay/CinematicStep.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "engine/content/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/StringCase.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "foundation/helpers/FloatingText.h"
#include "foundation/text/TextManager.h"
#include "game/flow/GameManager.h"
#include "game/input/GameUIUtils.h"
#include "game/input/Pointer.h"
#include "game/items/ImageItem.h"
#include "game/items/ItemWidget.h"
#include "game/items/ItemsFiller.h"
#include "game/scenes/BundlesShadersPatcher.h"
#include "game/stage/CameraBlender.h"
#include "game/stage/PlayableDirectorSwipeControl.h"
#include "services/startup/switches/ABTest_3_2_0.h"
#include "services/startup/switches/RedesignUIDataManager.h"
#include "services/unlocks/UnlockManager.h"
#include "steps/sculpting/clay/DoughsUI.h"
#include "steps/sculpting/clay/LevelPiece.h"
#include "steps/sculpting/core/DeformableBrush.h"
#include "steps/sculpting/core/DeformableMesh.h"
#include "steps/sculpting/core/MeshHelper.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "steps/sculpting/core/VPSpace.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// The strips ask whether a chosen dough's animation is still running.
const bool kStripHook = [] {
    // Runs during static initialisation, so the callback is in place before any step exists. It
    // reads the static flag, so it needs no live step.
    ItemsFiller::CinematicAnimatingSource = [] { return CinematicStep::isAni; };
    return true;
}();

std::string Normalised(const std::string& s) {
    return engine::ToLowerAscii(engine::TrimBlanks(s));
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}

// A negative style or an empty key switches the text off, so a scene can silence a message through
// its fields alone.
void ShowText(int style, const std::string& key, const Vec3& at) {
    if (style < 0 || key.empty()) return;
    if (FloatingText* f = FloatingText::instance.Get())
        f->InitializeScriptableText(style, at, Brae::Txt::TextManager::T(key, "global"));
}
}  // namespace

// Without a game manager the level is 0, which lies below the default minimums of 1 for the dough
// choice and 8 for the mini-game, so both stay off.
int CinematicStep::LevelNumber() {
    return Game::GameManager::inst ? Game::GameManager::inst->GetCurrentLevel() : 0;
}

bool CinematicStep::CanDeform() {
    (void)kStripHook;
    // The answer is worked out anew on each call and not stored. InitWith, Update, the scoring and
    // Complete all ask it, so the switch, the level and its number should not change while the
    // step runs.
    if (ABTest_3_2_0::NewLevelIsList && Game::GameManager::inst &&
        Game::GameManager::inst->IsIgnoreAdjustLevel())
        return false;
    Game::Level* lvl = level.Get();
    return lvl && lvl->canBeDeformed && LevelNumber() >= CanDeformMinLevel;
}

// Can run again on the same step: flags are cleared, the old brush subscription is removed and the
// old piece destroyed before new ones are made. The spoiling comes before the dough choice, so the
// piece is already out of shape when the player first sees the picker.
void CinematicStep::InitWith(Game::Level* lvl, const Game::Level::Override* over, engine::GameObject* r) {
    Step::InitWith(lvl, over, r);
    isAni = false;
    deforming = false;
    finishing = false;
    pickingDough = false;
    if (!cam.Get()) cam = engine::Camera::Main();
    SetActive(clearAndNext, false);
    SetActive(deformTutorial, false);
    SetActive(swipeTutorial, false);
    SetActive(tapTutorial, false);
    if (engine::MeshFilter* t = deformableTemplate.Get()) t->GetGameObject()->SetActive(false);
    DeformableBrush* brush = deformableBrush.Get();
    if (brush) brush->GetGameObject()->SetActive(false);
    // The token belongs to the brush subscribed last time, which may differ from the present one.
    // Without this removal a second InitWith would make OnDeformed fire twice for each stroke.
    if (DeformableBrush* old = subscribedBrush.Get()) old->OnDeformed.Remove(brushToken);
    if (brush) brushToken = brush->OnDeformed.Add(this, &CinematicStep::OnDeformed);
    subscribedBrush = brush;
    cinematicTutorial = TapMold ? tapTutorial : swipeTutorial;
    if (PlayableDirectorSwipeControl* s = swipeControl.Get()) s->tapProgress = TapMold;

    if (engine::GameObject* old = animatedGo.Get()) engine::Destroy(old);
    SculptableMesh* sculpt = nullptr;
    engine::Transform* parent = cinematicRoot.Get() ? cinematicRoot->GetTransform() : nullptr;
    animatedGo = LevelPiece::Create(lvl, parent, blendShapeIndex, defaultBlendShapeValue, &sculpt);
    sculptableMesh = sculpt;
    if (sculpt && CanDeform()) {
        scoringType = Game::ScoringType::Ressemblance;
        DeformableMesh* d = sculpt->GetComponent<DeformableMesh>();
        if (!d) d = sculpt->GetGameObject()->AddComponent<DeformableMesh>();
        d->Init();
        deformableMesh = d;
        std::shared_ptr<engine::Mesh> target = sculpt->CreateTargetMesh();
        // Captured while the mesh is still intact, before the spoiling strokes. Finish hands these
        // captures to RestoreAll together with the mesh as it ends up.
        captures =
            SnapsMeshMover::CaptureAll(animatedGo.Get(), nullptr, target.get(), sculpt->GetTransform());
        if (brush) {
            brush->dragCenter = sculpt->center.Get() ? sculpt->center
                                                     : engine::Ref<engine::Transform>(sculpt->GetTransform());
            brush->deformableMeshes = {engine::Ref<DeformableMesh>(d)};
            // The brush is held back twice: its object is hidden above and the component is
            // disabled here. PrepareMiniGame shows the object, but only the end of
            // CameraIntoMiniGame enables the component.
            brush->SetEnabled(false);
        }
        ApplySpoilingStrokes();
        // Zero means that no baseline has been measured yet. Update and Rescore both check for it,
        // which also keeps Rescore from dividing by zero.
        startRadialsDifference = 0.f;
        deformCurrentProgression = 0.f;
    }
    SetupDoughChoice();
}

// Gives each vertex a movement ratio by its distance on screen from the centre of the mesh, read
// off the curve. The result depends on the camera pose at the time of the call. Returns the centre
// in world space, or zero when there is no mesh or sculpture.
Vec3 CinematicStep::SetMovementRatios(const engine::AnimationCurve& curve) {
    DeformableMesh* d = deformableMesh.Get();
    SculptableMesh* s = sculptableMesh.Get();
    if (!d || !s) return Vec3(0.f);
    const Vec3 centre = MeshHelper::GetMeshWorldCenter(d->GetCurrentMesh(), d->GetTransform());
    const Vec2 c = VPSpace::WorldToViewportPoint(centre, cam.Get());
    // One combined matrix takes local vertices straight to the viewport, so the loop needs no
    // separate world transform for each vertex.
    const engine::Mat4 m =
        VPSpace::ComputeWorldToVPMatrix(cam.Get()) * d->GetTransform()->GetLocalToWorldMatrix();
    const auto& vs = d->GetVertices(false);
    auto& ratio = d->GetVertexMovementRatio();
    for (size_t i = 0; i < vs.size() && i < ratio.size(); ++i)
        ratio[i] = curve.Evaluate(glm::length(VPSpace::FastToViewport(m, vs[i]) - c));
    return centre;
}

// Knocks the piece out of shape with random outward strokes. The start curve is in force only
// during these strokes; the curve for the player's own drags is set at the end.
void CinematicStep::ApplySpoilingStrokes() {
    DeformableMesh* d = deformableMesh.Get();
    DeformableBrush* brush = deformableBrush.Get();
    if (!d || !brush) return;
    const Vec3 c = SetMovementRatios(startStrokesVertexMovementRatio);
    // The target must be stored before the first stroke, or the player would be asked to match the
    // spoiled shape.
    d->CaptureTarget();
    const int strokes = engine::Random::Range(minStartDeformationStrokes, maxStartDeformationStrokes);
    for (int s = 0; s < strokes; ++s) {
        const float angle = engine::Random::Range(strokesMinAngle, strokesMaxAngle) * engine::Mathf::Deg2Rad;
        const float r1 = engine::Random::Range(minStartStrokesRadius, maxStartStrokesRadius);
        const float r2 = engine::Random::Range(minEndStrokesRadius, maxEndStrokesRadius);
        // Strokes run outward in the world's XY plane at the depth of the centre. With an angle of
        // 0, r1 = 0.05 and r2 = 0.3, a stroke goes from 0.05 to 0.3 units along +X, and by default
        // it is repeated 10 times.
        const Vec3 dir(std::cos(angle), std::sin(angle), 0.f);
        for (int k = 0; k < startDeformationStrokesRepetition; ++k)
            d->Deform(brush->brushCurve, brush->rebuildCurve, c + dir * r1, c + dir * r2,
                      strokesStartBrushVPRadius, brush->brushStrength, 0.f);
    }
    SetMovementRatios(vertexMovementRatio);
}

// Either starts the timeline directly or shows the picker with the timeline hidden. While
// pickingDough is set, Update leaves the timeline alone, so the mini-game cannot begin behind the
// picker.
void CinematicStep::SetupDoughChoice() {
    Game::DoughsUI* picker = doughsUI.Get();
    const bool show = picker && LevelNumber() >= SelectDoughMinLevel;
    if (picker) picker->GetGameObject()->SetActive(show);
    if (!show) {
        SetActive(cinematicTutorial, true);
        return;
    }
    pickingDough = true;
    if (engine::Camera* c = cam.Get()) {
        // The scene's own camera pose has to be saved before the picker's pose overwrites it,
        // because EndDoughChoice blends back to it.
        CameraBlender::CaptureSettings(c, &afterDoughSelection);
        CameraBlender::ApplySettings(beforeDoughSelection, c, false);
    }
    if (PlayableDirectorSwipeControl* s = swipeControl.Get()) s->GetGameObject()->SetActive(false);
    SetActive(cinematicTutorial, false);
    std::string first = levelOverride && !levelOverride->mainMaterialOverride.empty()
                            ? levelOverride->mainMaterialOverride
                            : "";
    if (first.empty())
        if (SculptableMesh* s = sculptableMesh.Get())
            if (auto* mr = s->GetComponent<engine::MeshRenderer>())
                if (engine::Material* m = mr->GetSharedMaterial()) first = m->GetName();
    // Brings the name to the form used for dough ids: lower case, no outer blanks and nothing from
    // the extension on. "Red.mat" becomes "red".
    first = Normalised(first);
    if (const size_t dot = first.find(".mat"); dot != std::string::npos) first = first.substr(0, dot);
    picker->first = first;
    UnlockManager* unlocks = UnlockManager::Instance();
    // Only a dough the player does not have yet is bought, and its id is kept so that
    // WithdrawAutoPurchase can take back exactly this purchase and never one the player made.
    if (autoPurchaseDefaultDough && unlocks && !first.empty() && !unlocks->isPurchased(first)) {
        unlocks->PurchaseNow(first, false, true);
        autoPurchasedDough = first;
    }
    picker->Fill(engine::Random::Range(minNumDoughs, maxNumDoughs + 1));
    if (ItemsFiller* strip = picker->filler.Get()) {
        // Removing first keeps a single subscription when the step is set up again with the same
        // strip; two would handle one choice twice.
        strip->OnSelected.Remove(this, &CinematicStep::OnDoughSelected);
        strip->OnSelected.Add(this, &CinematicStep::OnDoughSelected);
    }
}

void CinematicStep::ShowTimeline() {
    if (Game::DoughsUI* picker = doughsUI.Get()) picker->GetGameObject()->SetActive(false);
    if (PlayableDirectorSwipeControl* s = swipeControl.Get()) s->GetGameObject()->SetActive(true);
    SetActive(cinematicTutorial, true);
    pickingDough = false;
}

// Leads from the picker to the timeline while the camera glides back. The callbacks hold a
// reference to the step and test it, since the step may be gone by the time a tween ends.
void CinematicStep::EndDoughChoice() {
    engine::Ref<CinematicStep> self(this);
    const CameraSettings from = beforeDoughSelection, to = afterDoughSelection;
    const auto blend = [self, from, to] {
        CinematicStep* s = self.Get();
        if (!s) return;
        engine::Tween::Float(0.f, 1.f, s->doughSelectionCamBlendDuration,
                             [self, from, to](float t) {
                                 if (CinematicStep* st = self.Get())
                                     if (engine::Camera* c = st->cam.Get())
                                         CameraBlender::LerpSettings(from, to, c, t);
                             })
            .SetEase(s->doughSelectionCamBlendEase)
            .SetTarget(s->GetTransform())
            .OnComplete([] { isAni = false; });
    };
    if (RedesignUIDataManager::IsCoinsUseChanges()) {
        // With the coin changes on, an empty one-second tween delays the timeline. During that
        // second pickingDough is still true, so isAni is what stops a second choice; the end of
        // the camera blend clears it.
        isAni = true;
        engine::Tween::Float(0.f, 1.f, 1.f, [](float) {}).SetTarget(GetTransform()).OnComplete([self, blend] {
            if (CinematicStep* s = self.Get()) s->ShowTimeline();
            blend();
        });
    } else {
        ShowTimeline();
        blend();
    }
}

void CinematicStep::OnDoughSelected(bool /*userAction*/, bool /*fromDrag*/, ItemWidget* widget) {
    if (!widget || !widget->GetItem()) return;
    if (isAni) {
        engine::Log::Info("动画时期不能选择");
        return;
    }
    if (!pickingDough) return;
    // LoadDough compares this id with lower-case, trimmed file names, so the short name has to be
    // in that form already to match.
    const std::string id = widget->GetItem()->GetShortName();
    // The material first: a dough that cannot be shown is not used up.
    const bool loaded = LoadDough(id);
    Game::DoughsUI* picker = doughsUI.Get();
    // A dough the player owned before the offer stays theirs; one lent for this offer serves once.
    if (loaded && (!picker || !picker->WasOwnedBefore(id)))
        if (UnlockManager* unlocks = UnlockManager::Instance()) unlocks->UnpurchaseNow(id, true, true, true);
    // A chosen dough has been dealt with, so its id is forgotten here and OnDisable does not
    // withdraw it a second time.
    if (id == autoPurchasedDough) autoPurchasedDough.clear();
    ShowText(selectDoughFloatingTextIndex, selectDoughFloatingText, GetTransform()->GetPosition());
    // Runs even when the material could not be loaded: the piece then keeps the material it had
    // and the step goes on.
    EndDoughChoice();
}

// Searches the shared bundle in two passes and puts the material on the piece. Returns false,
// leaving the piece as it was, when there is no bundle, no match or the load fails.
bool CinematicStep::LoadDough(const std::string& id) {
    engine::AssetBundle* shared =
        Game::GameManager::inst ? Game::GameManager::inst->GetSharedBundle() : nullptr;
    std::string found;
    if (shared) {
        const auto names = shared->GetAllAssetNames();
        for (const std::string& n : names)
            if (Normalised(std::filesystem::path(n).stem().string()) == id) {
                found = n;
                break;
            }
        // A part match is tried only after every exact file name has failed. For "red",
        // "doughs/red.mat" wins even if "doughs/darkred.mat" is listed earlier. This pass looks at
        // the whole path, so a folder name can match too.
        if (found.empty())
            for (const std::string& n : names)
                if (Normalised(n).find(id) != std::string::npos) {
                    found = n;
                    break;
                }
    }
    engine::Material* m = found.empty() ? nullptr : shared->LoadAsset<engine::Material>(found);
    if (!m) {
        engine::Log::Error("Could't load dough material from shared bundle: " + id);
        return false;
    }
    // The material's name now carries the file extension, which is why SetupDoughChoice cuts off
    // ".mat" when it reads a name from a renderer.
    m->SetName(std::filesystem::path(found).filename().string());
    Game::BundlesShadersPatcher::PatchShader(m);
    if (SculptableMesh* s = sculptableMesh.Get())
        if (auto* mr = s->GetComponent<engine::MeshRenderer>()) mr->SetSharedMaterial(m);
    return true;
}

void CinematicStep::Update() {
    if (deforming) {
        // The outline is scored when a drag is released, not on each frame. Releases over the UI
        // are ignored, and so are those before the baseline exists.
        if (Pointer::Up() && startRadialsDifference > 0.f && !GameUIUtils::HitsUI(Pointer::Position()))
            Rescore();
        return;
    }
    PlayableDirectorSwipeControl* s = swipeControl.Get();
    if (!s || pickingDough || finishing || !CanDeform() || s->GetProgression() < 1.f) return;
    s->FinishUp();
    // Set before the preparation starts, so the next frame takes the branch above and the
    // mini-game is prepared only once.
    deforming = true;
    PrepareMiniGame();
}

// Chains the way into the mini-game: the piece glides into place first, then the template is laid
// over it, and only then does the camera move. The template copies the piece's position and
// rotation, so it would be misplaced if shown during the glide.
void CinematicStep::PrepareMiniGame() {
    SetActive(cinematicTutorial, false);
    SetActive(deformTutorial, true);
    engine::Ref<CinematicStep> self(this);
    MoveToFinalPlace([self] {
        CinematicStep* s = self.Get();
        if (!s) return;
        SetActive(s->clearAndNext, true);
        if (DeformableBrush* b = s->deformableBrush.Get()) b->GetGameObject()->SetActive(true);
        s->ShowTemplate();
        if (DeformableMesh* d = s->deformableMesh.Get()) d->CaptureOriginal();
        s->StopAllCoroutines();
        s->StartCoroutine(s->CameraIntoMiniGame());
    });
}

void CinematicStep::ShowTemplate() {
    engine::MeshFilter* t = deformableTemplate.Get();
    DeformableMesh* d = deformableMesh.Get();
    if (!t || !d) return;
    if (engine::Mesh* original = d->GetOriginalMesh()) t->SetSharedMesh(original->Clone());
    engine::Transform* tt = t->GetTransform();
    tt->SetPosition(d->GetTransform()->GetPosition());
    tt->SetRotation(d->GetTransform()->GetRotation());
    const Vec3 world = d->GetTransform()->GetLossyScale();
    const Vec3 parent = tt->GetParent() ? tt->GetParent()->GetLossyScale() : Vec3(1.f);
    // Divides out the parent's scale so that the template appears as large as the piece: a world
    // scale of 2 under a parent scaled by 4 needs a local scale of 0.5.
    tt->SetLocalScale(world / parent);
    t->GetGameObject()->SetActive(true);
}

// Glides the piece to the origin of the step's root with no rotation. The callback runs when the
// move ends, or at once when piece or root is missing, so the caller's chain is not left hanging.
// Complete passes an empty callback.
void CinematicStep::MoveToFinalPlace(std::function<void()> done) {
    engine::GameObject* piece = animatedGo.Get();
    engine::GameObject* r = root.Get();
    if (!piece || !r) {
        if (done) done();
        return;
    }
    engine::Transform* t = piece->GetTransform();
    t->SetParent(r->GetTransform(), true);
    engine::Tween move = engine::DOLocalMove(t, Vec3(0.f), lastPlacementDuration);
    engine::DOLocalRotateQuaternion(t, engine::Quaternion::Identity(), lastPlacementDuration);
    if (done) move.OnComplete(std::move(done));
}

// Moves the camera to the mini-game pose, measures the outlines from there and finally hands the
// brush to the player.
engine::Coroutine CinematicStep::CameraIntoMiniGame() {
    engine::Camera* c = cam.Get();
    const CameraSettings start = c ? CameraBlender::CaptureSettings(c) : CameraSettings{};
    const float t0 = engine::Time::GetTime();
    for (;;) {
        const float elapsed = engine::Time::GetTime() - t0;
        if (elapsed > moveToDeformationCamDuration || !cam.Get()) break;
        const float t = moveToDeformationCamDuration > 0.f ? elapsed / moveToDeformationCamDuration : 1.f;
        // Eases out: the camera starts fast and slows down. At t = 0.5, k is 1 - 0.5 * 0.5 = 0.75.
        // A duration of 0 gives t = 1 at once and no division.
        const float k = 1.f - (1.f - engine::Mathf::Clamp01(t)) * (1.f - engine::Mathf::Clamp01(t));
        CameraSettings pose;
        CameraBlender::LerpSettings(start, deformingSettings, pose, k);
        pose.fov = pose.zNear = pose.zFar = 0.f;
        CameraBlender::ApplySettings(pose, cam.Get(), false);
        co_await engine::NextFrame();
    }
    // The loop can stop short of the end, so the exact pose is set here, this time with its lens
    // values. Outlines are measured in viewport space, so the camera must be in its final place
    // before the lines below.
    if (cam.Get()) CameraBlender::ApplySettings(deformingSettings, cam.Get(), false);
    const size_t n = static_cast<size_t>(std::max(1, deformVictoryNumRadials));
    targetRadials.assign(n, -1.f);
    currentRadials.assign(n, -1.f);
    tempRadials.assign(n, -1.f);
    DeformableBrush* brush = deformableBrush.Get();
    DeformableMesh* d = deformableMesh.Get();
    if (!d) co_return;
    vpCenter = brush && brush->dragCenter.Get()
                   ? VPSpace::WorldToViewportPoint(brush->dragCenter->GetPosition(), cam.Get())
                   : Vec2(0.f);
    d->ComputeRadialsSLOW(targetRadials, true, vpCenter, minRadialsVPDistanceToCenter);
    DeformableMesh::ReduceRadials(targetRadials, tempRadials, deformVictoryNumRadialsCalc);
    d->ComputeRadialsSLOW(currentRadials, false, vpCenter, minRadialsVPDistanceToCenter);
    DeformableMesh::ReduceRadials(currentRadials, tempRadials, deformVictoryNumRadialsCalc);
    // The lower bound keeps a barely spoiled piece from giving a tiny divisor. A measured
    // difference of 0.3 is raised to the default 0.5, so the match then starts at 0.4 instead of
    // 0.
    startRadialsDifference = std::max(
        minStartRadialsDifference,
        DeformableMesh::GetRadialDifference(targetRadials, currentRadials, deformVictoryNumRadialsCalc));
    // Comes last, so the player cannot change the shape before the baseline is taken.
    if (brush) brush->SetEnabled(true);
}

// Measures the present outline with the same centre and counts as the baseline, which keeps the
// two comparable. With a baseline of 0.8, a difference of 0.2 gives 0.25 and so a match of 0.75; a
// shape worse than the start is held at 0.
void CinematicStep::Rescore() {
    DeformableMesh* d = deformableMesh.Get();
    if (!d || startRadialsDifference <= 0.f || currentRadials.empty()) return;
    d->ComputeRadialsSLOW(currentRadials, false, vpCenter, minRadialsVPDistanceToCenter);
    DeformableMesh::ReduceRadials(currentRadials, tempRadials, deformVictoryNumRadialsCalc);
    const float diff =
        DeformableMesh::GetRadialDifference(targetRadials, currentRadials, deformVictoryNumRadialsCalc) /
        startRadialsDifference;
    deformCurrentProgression = 1.f - engine::Mathf::Clamp01(diff);
}

void CinematicStep::OnDeformed(float amount) {
    if (amount >= minDeformAmountForJiggle && OnReleaseJiggle.HasSubscribers()) OnReleaseJiggle.Invoke();
}

// Joins both phases into one value from 0 to 1. With the defaults, a timeline at 0.6 gives 0.3,
// and a match of 0.45 in the mini-game gives 0.5 + 0.5 * 0.5 = 0.75. Without a mini-game the
// timeline counts in full.
float CinematicStep::GetProgression() {
    if (complete) return 1.f;
    PlayableDirectorSwipeControl* s = swipeControl.Get();
    const float timeline = s ? s->GetProgression() : 1.f;
    if (!CanDeform()) return timeline;
    if (deforming)
        return deformProgression +
               (1.f - deformProgression) *
                   engine::Mathf::Clamp01(deformCurrentProgression / deformCompletionRatio);
    return timeline * deformProgression;
}

// Returns -1 when the level has no mini-game, and otherwise 0 to 100. With the default ratio of
// 0.9, a match of 0.45 scores 50 and 0.9 already scores 100.
int CinematicStep::GetScore() {
    if (!CanDeform()) return -1;
    return engine::Mathf::RoundToInt(
        100.f * engine::Mathf::Clamp01(deformCurrentProgression / deformCompletionRatio));
}

bool CinematicStep::GoesAutomaticallyToNextStep() {
    Game::Level* lvl = level.Get();
    return !(lvl && lvl->canBeDeformed && CanDeform());
}

// Holds the player back while the timeline is unfinished or the piece is still gliding to its
// target, since Finish runs only when that glide ends.
bool CinematicStep::CanGoToNextStepNow() {
    PlayableDirectorSwipeControl* s = swipeControl.Get();
    if (s && !s->isFinished()) return false;
    DeformableMesh* d = deformableMesh.Get();
    return !(deforming && d && d->isBlendingToTarget());
}

void CinematicStep::Complete() {
    // Must be set before FinishUp below: a timeline brought to its end would otherwise let the
    // next Update start the mini-game.
    finishing = true;
    // The brush goes off first: no drag can cut the last glide short.
    if (DeformableBrush* b = deformableBrush.Get()) b->SetEnabled(false);
    if (!CanDeform() || !deforming) {
        if (PlayableDirectorSwipeControl* s = swipeControl.Get()) s->FinishUp();
        MoveToFinalPlace({});
        Finish();
    } else if (GetProgression() >= 1.f) {
        ShowText(perfectDeformFloatingText, perfectDeformText, GetTransform()->GetPosition());
        if (OnPerfectDeform.HasSubscribers()) OnPerfectDeform.Invoke();
        DeformableMesh* d = deformableMesh.Get();
        if (deformBlendToTargetOnPerfect && d) {
            engine::Ref<CinematicStep> self(this);
            // Finish is put off until the glide ends, while Step::Complete below runs at once. The
            // deformable mesh therefore has to outlive this call.
            d->BlendToTarget(deformBlendToTargetDuration, [self] {
                if (CinematicStep* s = self.Get()) s->Finish();
            });
        } else {
            Finish();
        }
    } else {
        Finish();
    }
    Step::Complete();
}

// Stores the final shape and ends the mini-game. The capture and the restore come before the
// deformable mesh is destroyed, and a second call finds no mesh and skips both.
void CinematicStep::Finish() {
    SculptableMesh* s = sculptableMesh.Get();
    DeformableMesh* d = deformableMesh.Get();
    if (s && d) {
        s->Capture();
        std::shared_ptr<engine::Mesh> target = s->CreateTargetMesh();
        SnapsMeshMover::RestoreAll(captures, target.get(), s->GetTransform());
    }
    if (engine::MeshFilter* t = deformableTemplate.Get()) t->GetGameObject()->SetActive(false);
    if (d) {
        // Whatever happens to the component, the glide is over.
        engine::Destroy(d);
        deformableMesh = nullptr;
    }
    deforming = false;
}

// Starts the reshaping over. The target outline and the baseline are kept, so later scores use the
// same scale as before. Outside the mini-game only the callback runs.
void CinematicStep::Reset() {
    if (deforming) {
        deformCurrentProgression = 0.f;
        if (DeformableMesh* d = deformableMesh.Get()) d->Init();
    }
    CallResetCallback();
}

// Clearing the id at the end makes a repeated call harmless, and with no automatic purchase
// pending nothing happens.
void CinematicStep::WithdrawAutoPurchase() {
    if (autoPurchasedDough.empty()) return;
    // Back to not bought, but not locked: the level's own dough was never the player's to lose.
    if (UnlockManager* unlocks = UnlockManager::Instance())
        unlocks->UnpurchaseNow(autoPurchasedDough, true, false, true);
    autoPurchasedDough.clear();
}

void CinematicStep::OnDisable() {
    Step::OnDisable();
    // Leaving in the middle of the dough animation must not freeze every later strip.
    isAni = false;
    WithdrawAutoPurchase();
}

// Makes the tunable fields known to the engine by name. The static switches and the run-time
// state, such as the saved camera pose, are left out, so a new scene setting has to be added here
// as well as in the class.
ENGINE_TYPE(CinematicStep, "CinematicStep", Game::Step) {
    using C = CinematicStep;
    t.Field("cam", &C::cam);
    t.Field("doughsUI", &C::doughsUI);
    t.Field("minNumDoughs", &C::minNumDoughs);
    t.Field("maxNumDoughs", &C::maxNumDoughs);
    t.Field("autoPurchaseDefaultDough", &C::autoPurchaseDefaultDough);
    t.Field("swipeControl", &C::swipeControl);
    t.Field("cinematicRoot", &C::cinematicRoot);
    t.Field("blendShapeIndex", &C::blendShapeIndex);
    t.Field("defaultBlendShapeValue", &C::defaultBlendShapeValue);
    t.Field("clearAndNext", &C::clearAndNext);
    t.Field("deformProgression", &C::deformProgression);
    t.Field("lastPlacementDuration", &C::lastPlacementDuration);
    t.Field("deformCompletionRatio", &C::deformCompletionRatio);
    t.Field("deformableBrush", &C::deformableBrush);
    t.Field("deformableTemplate", &C::deformableTemplate);
    t.Field("minDeformAmountForJiggle", &C::minDeformAmountForJiggle);
    t.Field("deformingSettings", &C::deformingSettings);
    t.Field("moveToDeformationCamDuration", &C::moveToDeformationCamDuration);
    t.Field("minStartDeformationStrokes", &C::minStartDeformationStrokes);
    t.Field("maxStartDeformationStrokes", &C::maxStartDeformationStrokes);
    t.Field("startDeformationStrokesRepetition", &C::startDeformationStrokesRepetition);
    t.Field("perfectDeformText", &C::perfectDeformText);
    t.Field("perfectDeformFloatingText", &C::perfectDeformFloatingText);
    t.Field("deformBlendToTargetOnPerfect", &C::deformBlendToTargetOnPerfect);
    t.Field("deformBlendToTargetDuration", &C::deformBlendToTargetDuration);
    t.Field("deformTutorial", &C::deformTutorial);
    t.Field("deformVictoryNumRadials", &C::deformVictoryNumRadials);
    t.Field("deformVictoryNumRadialsCalc", &C::deformVictoryNumRadialsCalc);
    t.Field("minRadialsVPDistanceToCenter", &C::minRadialsVPDistanceToCenter);
    t.Field("minStartRadialsDifference", &C::minStartRadialsDifference);
    t.Field("strokesMinAngle", &C::strokesMinAngle);
    t.Field("strokesMaxAngle", &C::strokesMaxAngle);
    t.Field("minStartStrokesRadius", &C::minStartStrokesRadius);
    t.Field("maxStartStrokesRadius", &C::maxStartStrokesRadius);
    t.Field("minEndStrokesRadius", &C::minEndStrokesRadius);
    t.Field("maxEndStrokesRadius", &C::maxEndStrokesRadius);
    t.Field("strokesStartBrushVPRadius", &C::strokesStartBrushVPRadius);
    t.Field("vertexMovementRatio", &C::vertexMovementRatio);
    t.Field("startStrokesVertexMovementRatio", &C::startStrokesVertexMovementRatio);
    t.Field("selectDoughFloatingTextIndex", &C::selectDoughFloatingTextIndex);
    t.Field("selectDoughFloatingText", &C::selectDoughFloatingText);
    t.Field("beforeDoughSelection", &C::beforeDoughSelection);
    t.Field("doughSelectionCamBlendDuration", &C::doughSelectionCamBlendDuration);
    t.Field("doughSelectionCamBlendEase", &C::doughSelectionCamBlendEase);
    t.Field("swipeTutorial", &C::swipeTutorial);
    t.Field("tapTutorial", &C::tapTutorial);
}
