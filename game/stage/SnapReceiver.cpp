/*
 * Takes hold of one object at a time and eases it into place. Snap checks that the receiver is
 * free and the tag fits, then stores the object's starting pose and the time; LateUpdate blends
 * from that pose to the target until the duration is over and then raises OnEndBlending. Release
 * frees the receiver and stops a running blend.
 */
#include "game/stage/SnapReceiver.h"

#include <algorithm>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Mesh.h"
#include "engine/time/Time.h"
#include "game/input/DragRotate.h"
#include "game/input/RotateOnDrag.h"
#include "game/stage/StageHooks.h"
#include "services/startup/switches/StoreButtonDataManager.h"

using engine::Quat;
using engine::Vec3;

bool SnapReceiver::canAccept(engine::GameObject* go, bool ignoreTaken) const {
    if (!go) return false;
    if (isTaken() && !ignoreTaken) return false;
    // A receiver without a tag accepts any object.
    if (snapTag.empty()) return true;
    return go->CompareTag(snapTag);
}

void SnapReceiver::Snap(engine::GameObject* go, bool parent) {
    if (isTaken() || !canAccept(go, false)) return;
    // Must be set before AnimateTowardsSnap, which reads the object from here. OnSnapped then
    // fires at the start of the blend, not on arrival.
    takenBy = go;
    if (parent) go->GetTransform()->SetParent(GetTransform(), true);
    AnimateTowardsSnap();
    OnSnapped.Invoke();
    if (ResetModelPosition) ResetModelPosition(this);
}

// The object keeps the pose and parent it has at this moment.
void SnapReceiver::Release() {
    takenBy = nullptr;
    blending = false;
}

void SnapReceiver::AnimateTowardsSnap() {
    engine::GameObject* go = takenBy.Get();
    if (!go) return;
    engine::Transform* t = go->GetTransform();
    startTakenByPosition = t->GetPosition();
    if (go->CompareTag("Eye")) {
        if (DragRotate* dr = go->GetComponentInChildren<DragRotate>()) {
            const float x = static_cast<float>(engine::Random::Range(-40, 40));
            const float y = static_cast<float>(engine::Random::Range(-28, 28));
            dr->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(x, y, 0.f));
        }
        const int day = Game::StageHooks::Day();
        if (!Game::StageHooks::RevengeLevel() && ((StoreButtonDataManager::IsEyesLevel1() && day == 0) ||
                                                  (StoreButtonDataManager::IsEyesLevel2() && day == 1)))
            OnShowEyeTutorial.Invoke();
    }
    // Read after the random tilt, so a tilt applied to the object itself is part of the starting
    // rotation.
    startTakenByRotation = t->GetRotation();
    // The scale is local, so it has to be read after Snap has changed the parent.
    if (applyScaleOffset) startTakenByScale = t->GetLocalScale();
    blending = true;
    snapTime = engine::Time::GetTime();
}

Vec3 SnapReceiver::GetTargetPosition() const {
    // The offset is in world axes and does not turn with the receiver.
    return GetTransform()->GetPosition() + positionOffset;
}

Quat SnapReceiver::GetTargetRotation() const {
    return engine::Quaternion::Euler(rotationOffset) * GetTransform()->GetRotation();
}

Vec3 SnapReceiver::GetTargetLocalScale(const Vec3& s) const {
    return s * scaleOffset;
}

void SnapReceiver::LateUpdate() {
    engine::GameObject* go = takenBy.Get();
    if (!go || !blending) return;
    const float a =
        snapDuration > 0.f ? std::clamp((engine::Time::GetTime() - snapTime) / snapDuration, 0.f, 1.f) : 1.f;
    // Eases out, fast at first and slow at the end: halfway through, a = 0.5 gives b = 0.75.
    const float b = 1.f - (1.f - a) * (1.f - a);
    engine::Transform* t = go->GetTransform();
    // The target is worked out anew each frame, so the blend follows a receiver that moves.
    t->SetPosition(startTakenByPosition + (GetTargetPosition() - startTakenByPosition) * b);
    // Eyes on the eye levels keep the random tilt they were given (not on the second level's first day).
    const int day = Game::StageHooks::Day();
    const bool e1 = StoreButtonDataManager::IsEyesLevel1(), e2 = StoreButtonDataManager::IsEyesLevel2();
    const bool keepTilt = go->CompareTag("Eye") && (e1 || e2) && !(e2 && !e1 && day == 0);
    if (!keepTilt) t->SetRotation(engine::Quaternion::Slerp(startTakenByRotation, GetTargetRotation(), b));
    // With a starting scale of 1 and a scaleOffset of 2, b = 0.75 gives 1.75.
    if (applyScaleOffset)
        t->SetLocalScale(startTakenByScale + (startTakenByScale * scaleOffset - startTakenByScale) * b);
    if (b >= 1.f) {
        // Cleared before the event, so a blend started by a listener is not cancelled here.
        blending = false;
        if (DragRotate* dr = go->GetComponentInChildren<DragRotate>())
            if (!dr->isInitialized()) dr->Init();
        OnEndBlending.Invoke(this);
    }
}

std::vector<SnapReceiver*> SnapReceiver::FindSnapReceivers(engine::GameObject* root, const std::string& tag) {
    std::vector<SnapReceiver*> out;
    // An empty tag finds nothing here, although a receiver without a tag accepts every object.
    if (!root || tag.empty()) return out;
    for (SnapReceiver* r : root->GetComponentsInChildren<SnapReceiver>(true))
        if (r->snapTag == tag) out.push_back(r);
    return out;
}

ENGINE_TYPE(SnapReceiver, "SnapReceiver", engine::Component) {
    t.Field("snapRadius", &SnapReceiver::snapRadius);
    t.Field("positionOffset", &SnapReceiver::positionOffset);
    t.Field("rotationOffset", &SnapReceiver::rotationOffset);
    t.Field("scaleOffset", &SnapReceiver::scaleOffset);
    t.Field("applyScaleOffset", &SnapReceiver::applyScaleOffset);
    t.Field("snapTag", &SnapReceiver::snapTag);
    t.Field("snapDuration", &SnapReceiver::snapDuration);
}
