/*
 * Copies the source camera's field of view to the destination each frame, and for a short time
 * after Start also places this object at one of three reference transforms.
 */
#include "game/stage/CopyFov.h"

#include <algorithm>
#include <cmath>
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "game/stage/StageHooks.h"
#include "services/startup/switches/ABTest2_9_0.h"

using engine::Vec3;

void CopyFov::LateUpdate() {
    if (source.Get() && destination.Get()) destination->SetFieldOfView(source->GetFieldOfView());
    time += engine::Time::DeltaTime();
    // Only the placement stops after 0.5 seconds: with frames of 0.2 it is copied at 0.2 and 0.4,
    // but not at 0.6.
    if (time > cameraUpdate) return;
    engine::Transform* from = Game::StageHooks::BoardMode() ? clientOfferTrans.Get() : originTrans.Get();
    // The display shelf switch outranks the board mode choice above.
    if (ABTest2_9_0::displayShelfEnable()) from = originTransDisplayShelf.Get();
    if (!from) return;
    // Local values are copied unconverted, so the two objects coincide only if their parents'
    // transforms match.
    GetTransform()->SetLocalPosition(from->GetLocalPosition());
    GetTransform()->SetLocalRotation(from->GetLocalRotation());
}

ENGINE_TYPE(CopyFov, "CopyFov", engine::Component) {
    t.Field("source", &CopyFov::source);
    t.Field("destination", &CopyFov::destination);
    t.Field("originTrans", &CopyFov::originTrans);
    t.Field("originTransDisplayShelf", &CopyFov::originTransDisplayShelf);
    t.Field("clientOfferTrans", &CopyFov::clientOfferTrans);
}
