/*
 * Runs a sculpting step with up to two tool phases. InitWith applies the level's factors to the
 * brush, finds the mesh to mold and subscribes to both. From then on events drive it: mesh changes
 * raise progression until OnMeshModified completes the sculpt, and finished zones make
 * OnFinishedZones switch to the second tool, blend the camera and let ShowTool2 bring the tool in.
 * Reset rewinds brush, camera and progression, while Complete stops the sculpting and drops the
 * mesh subscription.
 */
#include "steps/sculpting/core/MoldingStep.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/stage/CameraBlender.h"
#include "game/stage/SnapReceiver.h"
#include "steps/sculpting/core/ClayBarHooks.h"
#include "steps/sculpting/core/SculptRemoteTuning.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "steps/sculpting/core/SculptableMesh.h"

namespace Game {

// These are references to the tuning values, so a change made under either name shows under both.
float& MoldingStep::MoldingStrengthScale = SculptRemoteTuning::MoldingStrengthScale;
bool& MoldingStep::OneStepMolding = SculptRemoteTuning::OneStepMolding;

namespace {
// A missing root counts as no receivers, which leaves the zones disabled in SetupLevelZones.
int CountReceivers(engine::GameObject* root, const std::string& tag) {
    if (!root) return 0;
    int n = 0;
    for (SnapReceiver* r : root->GetComponentsInChildren<SnapReceiver>(false))
        n += r->snapTag == tag ? 1 : 0;
    return n;
}
}  // namespace

SculptableMesh* MoldingStep::GetSculptableMesh() const {
    SculptableBrush* b = sculptableBrush.Get();
    return b ? b->sculptableMesh.Get() : nullptr;
}

// The order matters: the start pose and zones are set before the brush is configured, and the mesh
// is prepared before its metric is read. A missing brush or mesh is logged and ends the setup
// early, with the subscriptions below not made.
void MoldingStep::InitWith(Level* lvl, const Level::Override* over, engine::GameObject* r) {
    Step::InitWith(lvl, over, r);
    ClayBarHooks::ClayInit();
    if (!cam.Get()) cam = engine::Camera::Main();
    // The pose the step starts from; a camera blend into the step replaces it when it ends. A first step
    // gets no blend, and without this the second tool's framing and Clear would start from nothing.
    CaptureStartPose();
    progression = 0.f;
    // Kept for Reset, because OnFinishedZones replaces these settings with those of the second
    // tool.
    if (RotateOnDrag* rod = rotateOnDrag.Get()) defaultRotateOnDragSettings = rod->GetSettings();
    // Has to come before the tool choice below, which looks at which zones are enabled.
    SetupLevelZones();
    SculptableBrush* brush = sculptableBrush.Get();
    if (!brush) {
        engine::Log::Error("Couldn't find sculptable brush for step: " + GetGameObject()->GetName());
        return;
    }
    // The level's factors apply to the brush's scene values, so a second activation does not compound them.
    if (!brushBase.taken) {
        brushBase.taken = true;
        brushBase.brushSize = brush->brushSize;
        brushBase.globalStrengthMultiplier = brush->globalStrengthMultiplier;
        for (const auto& t : brush->tools)
            brushBase.toolMaxStrength.push_back(t.brushMaxStrength);
    }
    const float moldingScale = lvl ? lvl->moldingScale : 1.f;
    const float moldingStrength = lvl ? lvl->moldingStrengthScale : 1.f;
    brush->canSculpt = true;
    brush->sculptOutsideZones = OneStepMolding;
    brush->brushSize = brushBase.brushSize * moldingScale;
    // Always computed from the stored base: base 2, level 1.5 and tuning 0.5 give 1.5 on each
    // activation.
    brush->globalStrengthMultiplier =
        brushBase.globalStrengthMultiplier * moldingStrength * MoldingStrengthScale;
    brush->rotateOnDrag = rotateOnDrag.Get();

    SculptableMesh* mesh = nullptr;
    // With no tag the first sculptable mesh under the root is used; with one, the search is
    // limited to the first receiver that carries it.
    if (moldTag.empty()) {
        mesh = r ? r->GetComponentInChildren<SculptableMesh>() : nullptr;
    } else {
        SnapReceiver* found = nullptr;
        if (r)
            for (SnapReceiver* s : r->GetComponentsInChildren<SnapReceiver>(false))
                if (s->snapTag == moldTag) {
                    found = s;
                    break;
                }
        if (!found)
            engine::Log::Error("Couldn't find tag to mold: " + moldTag + " in: " +
                               GetGameObject()->GetName() + " is it forced placed a previous step?");
        else
            mesh = found->GetGameObject()->GetComponentInChildren<SculptableMesh>();
    }
    // Assigned even when null, so the brush does not hold on to the mesh of an earlier activation.
    brush->sculptableMesh = mesh;
    if (!mesh) {
        engine::Log::Error("Couldn't find sculptable mesh for step: " + GetGameObject()->GetName());
        return;
    }
    mesh->Prepare();
    // The earlier subscription goes first; otherwise a second activation on the same mesh would
    // handle each change twice.
    if (SculptableMesh* old = subscribedMesh.Get()) old->OnMeshModified.Remove(meshToken);
    meshToken = mesh->OnMeshModified.Add(this, &MoldingStep::OnMeshModified);
    subscribedMesh = mesh;

    // A curve with fewer than two keys leaves the tools as they are. Otherwise the mesh's
    // deformation metric picks a factor for every tool: a base maximum of 0.8 with factor 1.5
    // becomes 1.2. The base list was filled on the first activation, so the tools must not have
    // grown in number since.
    if (deformationMetricMultiplier.Keys().size() > 1) {
        const float k = deformationMetricMultiplier.Evaluate(mesh->GetTotalDeformationMetric());
        for (size_t i = 0; i < brush->tools.size(); ++i) {
            brush->tools[i].brushStrengthMultiplier = k;
            brush->tools[i].brushMaxStrength = brushBase.toolMaxStrength[i] * k;
        }
    }
    if (SculptableBrush* oldB = subscribedBrush.Get()) oldB->OnFinishedZones.Remove(zonesToken);
    zonesToken = brush->OnFinishedZones.Add(this, &MoldingStep::OnFinishedZones);
    subscribedBrush = brush;

    if (!brush->tools.empty()) {
        // The last tool is the default. With two or more tools and at least one enabled zone, the
        // step starts on the first, and OnFinishedZones moves on to the second.
        int index = static_cast<int>(brush->tools.size()) - 1;
        if (brush->tools.size() >= 2) {
            bool anyEnabled = false;
            for (const auto& z : brush->zones)
                anyEnabled |= z.enabled;
            if (anyEnabled) index = 0;
        }
        brush->SelectTool(index, false);
    }
    brush->Init(false);
    brush->BounceTool(bounceBrushDelay);
}

// Enables a brush zone when the level's head part lists its tag and the root has enough receivers
// for it, and places it at the level's offset.
void MoldingStep::SetupLevelZones() {
    SculptableBrush* brush = sculptableBrush.Get();
    if (!brush) return;
    Level* lvl = level.Get();
    Level::PartInfo* part = lvl ? lvl->GetPart(BodyPart::Head) : nullptr;
    for (size_t zi = 0; zi < brush->zones.size(); ++zi) {
        auto& z = brush->zones[zi];
        const Level::SculptZone* lz = nullptr;
        if (part)
            for (const auto& s : part->sculptZones)
                if (s.tag == z.tag) {
                    lz = &s;
                    break;
                }
        if (!lz) {
            z.enabled = false;
            continue;
        }
        // Here i counts the earlier zones with the same tag, so every zone needs a receiver of its
        // own: three zones sharing a tag with two receivers leave the third disabled.
        int i = 0;
        for (size_t k = 0; k < zi; ++k)
            i += brush->zones[k].tag == z.tag ? 1 : 0;
        const int n = CountReceivers(root.Get(), z.tag);
        z.enabled = i < n;
        if (z.enabled) z.localPosition = lz->offset;
    }
}

void MoldingStep::OnMeshModified() {
    // A finished step stays finished: once progression is 1, further mesh changes are ignored.
    if (progression >= 1.f) return;
    SculptableMesh* mesh = GetSculptableMesh();
    if (!mesh) return;
    progression = mesh->GetProgression();
    if (progression >= completionRatio) {
        // Set before FinishUp, so that a change reported during that call would stop at the guard
        // above and not complete the step twice. With a completionRatio of 0.9, progression jumps
        // from 0.9 to 1 here.
        progression = 1.f;
        mesh->FinishUp(autoFinishUpDuration);
        if (SculptableBrush* b = sculptableBrush.Get()) b->SetEnabled(false);
        if (ClearAndNextUI* ui = GetGameObject()->GetComponentInChildren<ClearAndNextUI>(true))
            ui->OnlyShowNext();
    }
}

void MoldingStep::OnFinishedZones() {
    // One-step molding let the brush work outside the zones from the start, so it has no second
    // phase.
    if (OneStepMolding) return;
    SculptableBrush* brush = sculptableBrush.Get();
    if (!brush) return;
    if (brush->tools.size() > 1) {
        brush->SelectTool(1, false);
        // The tool is already selected but stays hidden until the camera blend ends and ShowTool2
        // shows it.
        brush->tools[1].SetVisible(false);
    }
    brush->sculptWithoutZones = true;
    brush->ResetDrags();
    if (RotateOnDrag* rod = rotateOnDrag.Get()) rod->SetSettings(tool2Settings);
    // The tween can outlive this step, so its callbacks hold a reference that they check and
    // copies of both camera settings. Later changes to defaultSettings therefore don't disturb a
    // running blend.
    engine::Ref<MoldingStep> self(this);
    const CameraSettings from = defaultSettings;
    const CameraSettings to = tool2Camera;
    engine::Tween::Float(0.f, 1.f, tool2CameraBlendDuration,
                         [self, from, to](float t) {
                             if (MoldingStep* s = self.Get())
                                 if (engine::Camera* c = s->cam.Get())
                                     CameraBlender::LerpSettings(from, to, c, t);
                         })
        .SetEase(tool2CameraEase)
        .SetDelay(tool2CameraDelay)
        .SetTarget(GetTransform())
        .OnComplete([self] {
            if (MoldingStep* s = self.Get()) s->ShowTool2();
        });
}

void MoldingStep::ShowTool2() {
    SculptableBrush* brush = sculptableBrush.Get();
    if (!brush || brush->tools.size() < 2) return;
    auto& t = brush->tools[1];
    t.SetVisible(true);
    if (engine::GameObject* tip = t.tip.Get()) {
        engine::Transform* tt = tip->GetTransform();
        // The resting place is read before the tip is displaced, and the tween brings it back
        // there: a tip at height 1 with an offset of 3 starts at 4 and glides down to 1.
        const engine::Vec3 p = tt->GetPosition();
        tt->SetPosition(p + tool2AppearOffset);
        engine::Tween tw = engine::DOMove(tt, p, tool2AppearDuration);
        tw.SetEase(tool2AppearEase).SetDelay(tool2AppearDelay).SetTarget(GetTransform());
    }
    if (engine::GameObject* tut = tool2Tutorial.Get()) tut->SetActive(true);
}

std::string MoldingStep::GetLocation() {
    return GameManager::isClayLevel ? "clayStepEndClayDetails" : "stepEndClayDetails";
}

float MoldingStep::GetProgression() {
    SculptableMesh* mesh = GetSculptableMesh();
    // Just short of 1, so a caller waiting for full progress does not see it before the finishing
    // is over.
    if (mesh && mesh->isFinishingUp()) return 0.99999f;
    if (completionRatio <= 0.f) return progression > 0.f ? 1.f : 0.f;
    // Measured against the completion threshold: 0.45 with a ratio of 0.9 reports 0.5. The line
    // above keeps a zero ratio out of the division.
    return std::clamp(progression / completionRatio, 0.f, 1.f);
}

// A step that was not enabled scores -1. Otherwise the raw progression is rounded up without
// regard to completionRatio: 0.421 scores 43.
int MoldingStep::GetScore() {
    if (!wasEnabled) return -1;
    return static_cast<int>(std::ceil(progression * 100.f));
}

void MoldingStep::Complete() {
    Step::Complete();
    ClayBarHooks::CheckClayBarFull(ClayBarHooks::flyMud);
    ClayBarHooks::HideClayBar();
    if (SculptableBrush* b = sculptableBrush.Get()) b->canSculpt = false;
    if (SculptableMesh* old = subscribedMesh.Get()) old->OnMeshModified.Remove(meshToken);
    // Cleared along with the token, so the next InitWith does not try to remove a subscription
    // that is already gone.
    subscribedMesh = nullptr;
    meshToken = 0;
}

void MoldingStep::CameraBlendDone() {
    CaptureStartPose();
}

// If there is no camera at all, the flag is left as it was, and Reset skips the camera as long as
// no pose has been captured.
void MoldingStep::CaptureStartPose() {
    if (engine::Camera* c = cam.Get() ? cam.Get() : engine::Camera::Main()) {
        CameraBlender::CaptureSettings(c, &defaultSettings);
        haveDefaultSettings = true;
    }
}

// Stricter than the search in InitWith: the tagged receiver must also be taken. Without a tag any
// root is accepted, even a missing one.
bool MoldingStep::AcceptsActivation(engine::GameObject* r) {
    if (moldTag.empty()) return true;
    if (!r) return false;
    for (SnapReceiver* s : r->GetComponentsInChildren<SnapReceiver>(false))
        if (s->snapTag == moldTag && s->isTaken()) return true;
    return false;
}

void MoldingStep::Reset() {
    // Ends the tweens targeted at this transform, the camera blend among them, before the start
    // pose is restored; a blend still running would overwrite it.
    engine::Tweens::Complete(GetTransform());
    progression = 0.f;
    if (haveDefaultSettings) CameraBlender::ApplySettings(defaultSettings, cam.Get(), false);
    if (RotateOnDrag* rod = rotateOnDrag.Get()) {
        rod->SetSettings(defaultRotateOnDragSettings);
        rod->Reset(true);
    }
    if (SculptableBrush* b = sculptableBrush.Get()) {
        // A reset after the auto-complete brings the brush back, or the player could not sculpt again.
        b->canSculpt = true;
        b->SetEnabled(true);
        b->Reset();
        b->SelectTool(0, false);
        b->BounceTool(0.f);
    }
    ClayBarHooks::addClay = false;
    ClayBarHooks::isShowClay = false;
    ClayBarHooks::ClayInit();
    CallResetCallback();
}

}  // namespace Game

// Registers the step's settings; run-time state such as progression and the event tokens is left
// out.
ENGINE_TYPE(Game::MoldingStep, "Game.MoldingStep", Game::Step) {
    t.Field("moldTag", &Game::MoldingStep::moldTag);
    t.Field("sculptableBrush", &Game::MoldingStep::sculptableBrush);
    t.Field("deformationMetricMultiplier", &Game::MoldingStep::deformationMetricMultiplier);
    t.Field("tool2Camera", &Game::MoldingStep::tool2Camera);
    t.Field("tool2CameraBlendDuration", &Game::MoldingStep::tool2CameraBlendDuration);
    t.Field("tool2CameraEase", &Game::MoldingStep::tool2CameraEase);
    t.Field("tool2CameraDelay", &Game::MoldingStep::tool2CameraDelay);
    t.Field("tool2Settings", &Game::MoldingStep::tool2Settings);
    t.Field("tool2AppearOffset", &Game::MoldingStep::tool2AppearOffset);
    t.Field("tool2AppearDuration", &Game::MoldingStep::tool2AppearDuration);
    t.Field("tool2AppearEase", &Game::MoldingStep::tool2AppearEase);
    t.Field("tool2AppearDelay", &Game::MoldingStep::tool2AppearDelay);
    t.Field("tool2Tutorial", &Game::MoldingStep::tool2Tutorial);
    t.Field("bounceBrushDelay", &Game::MoldingStep::bounceBrushDelay);
    t.Field("completionRatio", &Game::MoldingStep::completionRatio);
    t.Field("autoFinishUpDuration", &Game::MoldingStep::autoFinishUpDuration);
}
