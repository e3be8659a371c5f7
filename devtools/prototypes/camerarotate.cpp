/*
 * Sums the keys and the mouse into one yaw step per frame, so a key and the mouse turning the same
 * way give 180 degrees per second and opposite inputs cancel.
 */
#include "devtools/prototypes/camerarotate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"

void camerarotate::Update() {
    using engine::Input;
    const float step = kDegreesPerSecond * engine::Time::DeltaTime();
    // Only the sign counts; mouse speed does not change the turn.
    const float mouse = Input::GetAxis("Mouse X");
    float turn = 0.f;
    if (Input::GetKey(engine::Key::A)) turn += step;
    if (mouse > 0.f) turn += step;
    if (Input::GetKey(engine::Key::D)) turn -= step;
    if (mouse < 0.f) turn -= step;
    if (turn != 0.f) GetTransform()->Rotate(engine::Vec3(0, 1, 0), turn);
}

ENGINE_TYPE(camerarotate, "camerarotate", engine::Component) {}
