/*
 * Runs the injection step from set-up to completion. InitWith scales the brush, prepares the head,
 * hooks the brush's events, takes over the rotation control and records the placed parts. From
 * then on the brush's injection event drives a progress from 0 to 1, which moves the syringe and
 * is passed on to listeners; at 1 the brush is locked. Reset starts again on the same records,
 * while Complete gives back the control's settings and the parts' tags and drops the records. If a
 * video is offered, the tools stay hidden until the player takes it.
 */
#include "steps/sculpting/lipfiller/LipFillerStep.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Time.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/items/LinkWithItem.h"
#include "game/stage/SnapReceiver.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "steps/sculpting/lipfiller/LipFillerBrush.h"
#include "steps/sculpting/lipfiller/LipFillerMesh.h"
#include "steps/sculpting/lipfiller/LipFillerTuning.h"
#include "steps/sculpting/lipfiller/LipFillerUI.h"
#include "steps/sculpting/lipfiller/SyringeTool.h"

namespace Game {

// This is a reference, so it and the tuning value are one variable; a change takes effect the next
// time the brush factors are applied.
float& LipFillerStep::MoldingStrengthScale = LipFillerTuning::MoldingStrengthScale;

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
// Removes every occurrence, so "Lips(Clone)(Clone)" becomes "Lips" and can be compared with the
// plain item names in the special list.
std::string WithoutClone(std::string name) {
    const std::string clone = "(Clone)";
    for (size_t p; (p = name.find(clone)) != std::string::npos;)
        name.erase(p, clone.size());
    return name;
}
}  // namespace

bool LipFillerStep::OffersVideo() {
    return GameManager::NeedLipFiller == ELipFillerLogicType::LipFiller_RV ||
           GameManager::NeedLipFiller == ELipFillerLogicType::LipFiller_FullScreen;
}

// The brush may outlive the step, so the handler is taken off before the step goes away.
void LipFillerStep::OnDestroy() {
    if (LipFillerBrush* b = subscribedBrush.Get()) b->OnInjection.Remove(injectionToken);
    Step::OnDestroy();
}

void LipFillerStep::InitWith(Level* lvl, const Level::Override* over, engine::GameObject* r) {
    Step::InitWith(lvl, over, r);
    m_injectionProgress = 0.f;
    if (SyringeTool* s = m_syring.Get()) s->Init();
    LipFillerBrush* brush = m_fillerBrush.Get();
    if (!brush) {
        engine::Log::Error("Couldn't find the lip filler brush for step: " + GetGameObject()->GetName());
        return;
    }
    ApplyBrushFactors();
    SetupHead();
    // The token belongs to the brush it came from, so the old handler is removed from that brush
    // before the token is overwritten. A repeated set-up then doesn't count each injection frame
    // twice.
    if (LipFillerBrush* old = subscribedBrush.Get()) old->OnInjection.Remove(injectionToken);
    injectionToken = brush->OnInjection.Add(this, &LipFillerStep::OnInjection);
    subscribedBrush = brush;
    // No token is kept for this event, so the whole list is cleared, which also drops handlers
    // others have added.
    brush->OnResetDrag.Clear();
    brush->OnResetDrag.Add(this, &LipFillerStep::OnResetDrag);
    brush->Init(false);
    // Reset puts the loading canvas back at this position.
    if (engine::GameObject* c = brush->loadingCanvas.Get()) m_position = c->GetTransform()->GetPosition();
    if (LipFillerUI* ui = m_lipFillerUI.Get()) {
        ui->GetGameObject()->SetActive(OffersVideo());
        if (OffersVideo()) ui->SetLipFillerType(GameManager::NeedLipFiller);
        ui->TryLipFiller = [this] { TryLipFiller(); };
        ui->SkipLipFiller = [this] { SkipLipFiller(); };
    }
    ShowInjectionTools(!OffersVideo());
    SetupRotationControl();
    RecordLipFillerData();
    // A skip from an earlier run must not suppress the deactivation call in Complete.
    m_skipFiller = false;
}

// With a scene brush size of 0.05 and a level scale of 2 the brush gets 0.1, and still 0.1 on a
// second call, because the base is read just once. Without a level both factors are 1. The caller
// must have checked that the brush exists.
void LipFillerStep::ApplyBrushFactors() {
    LipFillerBrush* brush = m_fillerBrush.Get();
    // The level's factors scale the scene values, so a second set-up does not compound them.
    if (!brushBase.taken) {
        brushBase = {true, brush->brushSize, brush->globalStrengthMultiplier, brush->tool.brushMaxStrength};
    }
    const Level* lvl = level.Get();
    const float scale = lvl ? lvl->moldingScale : 1.f;
    const float strength = lvl ? lvl->moldingStrengthScale : 1.f;
    brush->canLipFiller = true;
    brush->brushSize = brushBase.brushSize * scale;
    brush->tool.brushMaxStrength = brushBase.brushMaxStrength * scale;
    brush->globalStrengthMultiplier = brushBase.globalStrengthMultiplier * strength * MoldingStrengthScale;
}

void LipFillerStep::SetupHead() {
    LipFillerBrush* brush = m_fillerBrush.Get();
    engine::GameObject* r = root.Get();
    SculptableMesh* head = r ? r->GetComponentInChildren<SculptableMesh>() : nullptr;
    brush->sculptableMesh = head;
    if (!head) {
        engine::Log::Error("Couldn't find the head to fill for step: " + GetGameObject()->GetName());
        return;
    }
    head->Prepare();
    if (const Level* lvl = level.Get()) head->m_inflateMesh = lvl->lipFillerMesh.Get();
    head->PrepareLipFiller();
    head->FreshMesh();
}

void LipFillerStep::SetupRotationControl() {
    RotateOnDrag* rod = rotateOnDrag.Get();
    if (!rod) return;
    rod->sphericalDrag = nullptr;
    // Complete writes these two values back, so they are read before the step sets its own.
    m_recordReverseRelativeDrag = rod->reverseRelativeDrag;
    m_recordReverse_Y = rod->reverse_y;
    rod->reverseRelativeDrag = false;
    rod->reverse_y = true;
    rod->GetSettings().rotationAmount = engine::Vec2(-30.f, -20.f);
    if (LipFillerBrush* brush = m_fillerBrush.Get()) brush->SetRotateOnDrag(rod);
}

void LipFillerStep::ShowInjectionTools(bool on) {
    SetActive(m_tutorial, on);
    if (LipFillerBrush* brush = m_fillerBrush.Get()) SetActive(brush->loadingCanvas, on);
}

// Returns the collider to use and reports through attachType whether it was added here, which
// decides if Clear destroys it. With neither a collider nor a filter the result is null, and the
// caller leaves the part out.
engine::Collider* LipFillerStep::AttachCollider(engine::MeshFilter* filter, engine::Collider* existing,
                                                LipFillerData::EColliderAttachType& attachType) {
    attachType = LipFillerData::EColliderAttachType::Exists;
    if (existing || !filter) return existing;
    auto* mc = filter->GetGameObject()->AddComponent<engine::MeshCollider>();
    mc->SetSharedMesh(filter->GetSharedMesh());
    attachType = LipFillerData::EColliderAttachType::AddNew;
    return mc;
}

void LipFillerStep::RecordLipFillerData() {
    m_lipfillerRecordList.clear();
    RotateOnDrag* rod = rotateOnDrag.Get();
    // The search starts at the rotation control's object if there is one, and at the step's root
    // otherwise.
    engine::GameObject* under = rod ? rod->GetGameObject() : root.Get();
    if (!under) return;
    for (SnapReceiver* receiver : under->GetComponentsInChildren<SnapReceiver>(false))
        RecordReceiver(receiver->GetGameObject(), receiver->snapTag);
}

// A part can be inflated if its receiver's tag is in the first list or its linked item's name is
// in the second. An empty item name is not looked up, so a receiver without an item depends on its
// tag alone.
void LipFillerStep::RecordReceiver(engine::GameObject* receiver, const std::string& tag) {
    LinkWithItem* link = receiver->GetComponentInChildren<LinkWithItem>(false);
    const std::string item = link ? WithoutClone(link->GetGameObject()->GetName()) : std::string();
    const bool inflatable =
        std::find(m_needLipFillerMeshList.begin(), m_needLipFillerMeshList.end(), tag) !=
            m_needLipFillerMeshList.end() ||
        (!item.empty() && std::find(m_specialLipFillerMeshList.begin(), m_specialLipFillerMeshList.end(),
                                    item) != m_specialLipFillerMeshList.end());
    auto record = [&](LipFillerData d, engine::GameObject* go) {
        d.m_tag = tag;
        // The collider's present tag is saved before the receiver's tag replaces it, or Clear
        // would have nothing to put back.
        d.m_originTag = d.m_collider->GetGameObject()->GetTag();
        d.m_collider->GetGameObject()->SetTag(tag);
        (void)go;
        // The collider is already in place here, so the copy's Awake can find it and give it the
        // copied mesh. Skinned parts carry no filter in their record and are tagged only.
        if (inflatable && d.m_meshFilter.Get()) d.AttachLipFillerMesh();
        m_lipfillerRecordList.push_back(std::move(d));
    };
    for (engine::SkinnedMeshRenderer* smr :
         receiver->GetComponentsInChildren<engine::SkinnedMeshRenderer>(false)) {
        engine::GameObject* go = smr->GetGameObject();
        LipFillerData d;
        d.m_renderType = LipFillerData::ERenderType::SkinnedMeshRender;
        d.m_skinnedMeshRenderer = smr;
        d.m_collider = go->GetComponent<engine::Collider>();
        // Without a filter no collider can be made for it: a skinned part is kept only with its own.
        if (!d.m_collider.Get()) {
            engine::Log::Warning("Lip filler: skinned part " + go->GetName() +
                                 " has no collider and is left out");
            continue;
        }
        record(std::move(d), go);
    }
    for (engine::MeshRenderer* mr : receiver->GetComponentsInChildren<engine::MeshRenderer>(false)) {
        engine::GameObject* go = mr->GetGameObject();
        LipFillerData d;
        d.m_renderType = LipFillerData::ERenderType::MeshRenderer;
        d.m_meshRender = mr;
        d.m_meshFilter = go->GetComponent<engine::MeshFilter>();
        d.m_collider = AttachCollider(d.m_meshFilter.Get(), go->GetComponent<engine::Collider>(),
                                      d.m_colliderAttachType);
        // The record step uses the collider without a check, so a part that has none must stop
        // here.
        if (!d.m_collider.Get()) continue;
        record(std::move(d), go);
    }
}

void LipFillerStep::TryLipFiller() {
    if (GameManager::inst)
        if (Steps* s = GameManager::inst->GetSteps()) s->TriggerOnStepActivated();
    if (LipFillerUI* ui = m_lipFillerUI.Get()) ui->HideUI();
    ShowInjectionTools(true);
}

void LipFillerStep::SkipLipFiller() {
    // Set before moving on, since Complete reads it to tell a skipped step from a played one.
    m_skipFiller = true;
    if (GameManager::inst)
        if (Steps* s = GameManager::inst->GetSteps()) s->GoToNextStep();
}

void LipFillerStep::OnInjection() {
    if (m_injectionProgress >= 1.f) return;
    SetActive(m_tutorial, false);
    m_injectionProgress =
        std::clamp(m_injectionProgress + engine::Time::DeltaTime() * m_injectionSpeed, 0.f, 1.f);
    if (SyringeTool* s = m_syring.Get()) s->SetProgress(m_injectionProgress);
    if (m_injectionProgress < 1.f) {
        OnInjecting.Invoke(true, m_injectionProgress);
        return;
    }
    if (RotateOnDrag* rod = rotateOnDrag.Get()) {
        // The full syringe lets go of the rotation control, ending the current drag.
        rod->lipFillerDrag = nullptr;
        rod->InvalidateDrag();
        rod->Reset(false);
    }
    // Full: the syringe stops, or every further drag frame would keep swelling the lips.
    if (LipFillerBrush* b = m_fillerBrush.Get()) b->canLipFiller = false;
    // False tells listeners that injecting has stopped; it is sent after the brush is locked, with
    // progress at 1.
    OnInjecting.Invoke(false, m_injectionProgress);
}

void LipFillerStep::OnResetDrag() {
    // Letting go midway reports a stop too, but the progress is kept, so the next injection
    // continues from there.
    OnInjecting.Invoke(false, m_injectionProgress);
}

void LipFillerStep::OnValidateDrag() {
    LipFillerBrush* b = m_fillerBrush.Get();
    // The control accepts the drag only while the brush is active in the scene.
    if (RotateOnDrag* rod = rotateOnDrag.Get(); rod && b && b->GetGameObject()->IsActiveInHierarchy())
        rod->ValidateDrag();
}

void LipFillerStep::Reset() {
    Step::Reset();
    m_injectionProgress = 0.f;
    if (LipFillerBrush* b = m_fillerBrush.Get()) {
        b->Reset();
        b->canLipFiller = true;
        // A full injection let go of the control; a new one turns the head again.
        b->SetRotateOnDrag(rotateOnDrag.Get());
        if (engine::GameObject* c = b->loadingCanvas.Get()) c->GetTransform()->SetPosition(m_position);
    }
    // Parts with an inflatable copy return to their created shape; the records and tags stay, so
    // injecting can begin again without a new set-up.
    for (LipFillerData& d : m_lipfillerRecordList)
        d.Reset();
    if (SyringeTool* s = m_syring.Get()) s->SetProgress(0.f);
    if (RotateOnDrag* rod = rotateOnDrag.Get()) rod->Reset(false);
}

void LipFillerStep::Complete() {
    Step::Complete();
    RotateOnDrag* rod = rotateOnDrag.Get();
    if (rod) {
        rod->reverseRelativeDrag = m_recordReverseRelativeDrag;
        rod->reverse_y = m_recordReverse_Y;
    }
    // Each record has to undo its changes before the list is emptied, as nothing else holds the
    // original tags.
    for (LipFillerData& d : m_lipfillerRecordList)
        d.Clear();
    m_lipfillerRecordList.clear();
    if (rod) rod->lipFillerDrag = nullptr;
    // Deactivation is reported only where a video was offered and not skipped, matching the
    // activation sent by TryLipFiller.
    if (!m_skipFiller && OffersVideo() && GameManager::inst)
        if (Steps* s = GameManager::inst->GetSteps()) s->TriggerOnStepDeActivated();
}

// Searches depth first and returns the first match: a child's whole subtree is tried before its
// next sibling. The starting object's own name is not compared, and null gives null.
engine::GameObject* LipFillerStep::FindInChildren(engine::GameObject* go, const std::string& name) {
    if (!go) return nullptr;
    engine::Transform* t = go->GetTransform();
    for (int i = 0; i < t->GetChildCount(); ++i) {
        engine::GameObject* c = t->GetChild(i)->GetGameObject();
        if (c->GetName() == name) return c;
        if (engine::GameObject* deeper = FindInChildren(c, name)) return deeper;
    }
    return nullptr;
}

}  // namespace Game

ENGINE_TYPE(Game::LipFillerStep, "Game.LipFillerStep", Game::Step) {
    t.Field("m_syring", &Game::LipFillerStep::m_syring);
    t.Field("m_fillerBrush", &Game::LipFillerStep::m_fillerBrush);
    t.Field("m_injectionSpeed", &Game::LipFillerStep::m_injectionSpeed);
    t.Field("m_lipFillerUI", &Game::LipFillerStep::m_lipFillerUI);
    t.Field("m_tutorial", &Game::LipFillerStep::m_tutorial);
    t.Field("m_needLipFillerMeshList", &Game::LipFillerStep::m_needLipFillerMeshList);
    t.Field("m_specialLipFillerMeshList", &Game::LipFillerStep::m_specialLipFillerMeshList);
}
