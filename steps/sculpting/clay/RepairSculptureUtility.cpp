#include "steps/sculpting/clay/RepairSculptureUtility.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/flow/GameManager.h"
#include "game/stage/SnapReceiver.h"
#include "services/startup/switches/ABTest2_8_0.h"

namespace {
// This file is linked whenever the level build asks RepeatCustomerReady, so the hook is always there.
const bool kHookInstalled = [] {
    SnapReceiver::ResetModelPosition = &RepairSculptureUtility::ResetModelPosition;
    ABTest2_8_0::DebugRepeatCustomerSource = [] { return RepairSculptureUtility::DebugRepeatCustomer; };
    return true;
}();
}  // namespace

bool RepairSculptureUtility::RepeatCustomerReady() {
    (void)kHookInstalled;
    return repeatCustomerReady;
}

void RepairSculptureUtility::FinishRepeatCustomer() {
    repeatCustomerReady = false;
    partsToPutBack.clear();
}

void RepairSculptureUtility::ResetModelPosition(SnapReceiver* receiver) {
    if (!receiver || !ABTest2_8_0::IsRepairSculpture() || !Game::GameManager::isRepairSculptures) return;
    engine::GameObject* go = receiver->GetGameObject();
    const StoredPart* stored = nullptr;
    for (const StoredPart& p : partsToPutBack)
        if (p.snapReceiverName == go->GetName()) {
            stored = &p;
            break;
        }
    engine::Transform* t = receiver->GetTransform();
    if (!stored || t->GetChildCount() == 0) return;
    t->SetLocalPosition(stored->receiverLocalPosition);
    t->SetLocalRotation(engine::Quaternion::Euler(stored->receiverLocalEulerAngles));
    t->SetLocalScale(stored->receiverLocalScale);
    if (receiver->snapTag == "Eye") return;
    engine::Transform* part = t->GetChild(0);
    part->SetLocalPosition(stored->partLocalPosition);
    part->SetLocalRotation(engine::Quaternion::Euler(stored->partLocalEulerAngles));
    part->SetLocalScale(stored->partLocalScale);
}
