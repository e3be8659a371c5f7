/*
 * Bobs a pointing hand around a rest position. Create makes the shared hand on first use and
 * afterwards moves that same one to the new parent. ShowHandTutorial records rest_ and restarts
 * phase_; Update then sets the position from both each frame, so a move made elsewhere lasts only
 * if ShowHandTutorial runs again.
 */
#include "ui/HandTutorialView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "ui/UiTemplates.h"

HandTutorialView* HandTutorialView::Create(engine::Transform* parent) {
    if (!instance) instance = UiTemplates::CreateWith<HandTutorialView>("HandTutorialView");
    if (instance) instance->ShowHandTutorial(parent);
    return instance;
}

void HandTutorialView::ShowHandTutorial(engine::Transform* parent) {
    if (!parent) return;
    GetTransform()->SetParent(parent, false);
    GetTransform()->SetAsLastSibling();
    UiTemplates::SetLocalPosition(GetTransform(), GetTransform()->GetLocalPosition());
    rest_ = GetTransform()->GetLocalPosition();
    phase_ = 0.f;
}

void HandTutorialView::HideHand() {
    HandTutorialView* hand = instance;
    instance = nullptr;
    if (hand) engine::Destroy(hand->GetGameObject());
}

void HandTutorialView::Update() {
    // A tap-like bob towards the target, in scaled time.
    phase_ += engine::Time::DeltaTime() / (tapPeriod > 0.f ? tapPeriod : 1.f);
    // Runs smoothly from 0 to 1 and back once per period. At phase 0.5 with tapDistance 30, the
    // hand is 15 right of and 30 below its rest.
    const float s = 0.5f - 0.5f * std::cos(phase_ * 6.2831853f);
    GetTransform()->SetLocalPosition(rest_ + engine::Vec3(s * tapDistance * 0.5f, -s * tapDistance, 0.f));
}

void HandTutorialView::OnDestroy() {
    // HideHand empties the slot before destroying, so a newer hand may already be in it and must
    // stay.
    if (instance == this) instance = nullptr;
}

ENGINE_TYPE(HandTutorialView, "Game.HandTutorialView", engine::Component) {
    t.Field("tapDistance", &HandTutorialView::tapDistance);
    t.Field("tapPeriod", &HandTutorialView::tapPeriod);
}
