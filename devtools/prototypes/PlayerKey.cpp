/*
 * Feeds keyboard and mouse state into an animator's parameters by name. Update walks two key
 * tables, one for parameters that flip on a press and one for those that follow the key, then
 * handles the mouse button and the Tab counter. The vertical axis is stored in speed by Update and
 * sent on by FixedUpdate, so key presses are caught on the frame they happen while the float goes
 * out at the fixed rate.
 */
#include "devtools/prototypes/PlayerKey.h"

#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"

using engine::Input;
using engine::Key;

namespace {

// Parameters true while their key is held.
constexpr std::pair<Key, const char*> kHeld[] = {
    {Key::K, "Talk_1"},         {Key::L, "Talk_2"},       {Key::F, "PushLeftHand"},
    {Key::G, "PushRightHand"},  {Key::H, "PushAllHands"}, {Key::U, "ComeHere_Left"},
    {Key::I, "ComeHere_Right"}, {Key::Space, "Jump"},     {Key::Z, "Heart"},
    {Key::X, "NoNoNo"},         {Key::C, "Hello_1"},      {Key::V, "Hello_2"},
    {Key::M, "Show_Finger"},    {Key::N, "IdleImproved"},
};
// Parameters flipped on each press.
constexpr std::pair<Key, const char*> kToggled[] = {
    {Key::Q, "Hands"}, {Key::R, "Defense_Left"}, {Key::T, "Defense_Right"}, {Key::Y, "Defense_All"},
    {Key::B, "Swim"},  {Key::O, "ZeroGravity1"}, {Key::P, "ZeroGravity2"},
};

}  // namespace

void PlayerKey::Update() {
    // Read before the animator check, so speed stays current even with none set.
    speed = Input::GetAxis("Vertical");
    engine::Animator* a = anim.Get();
    if (!a) return;
    for (const auto& [key, name] : kToggled)
        if (Input::GetKeyDown(key)) a->SetBool(name, !a->GetBool(name));
    for (const auto& [key, name] : kHeld) {
        if (Input::GetKeyDown(key)) a->SetBool(name, true);
        if (Input::GetKeyUp(key)) a->SetBool(name, false);
    }
    if (Input::GetMouseButtonDown(0)) a->SetBool("Attack_Btn", true);
    if (Input::GetMouseButtonUp(0)) a->SetBool("Attack_Btn", false);
    if (Input::GetKeyDown(Key::Tab)) {
        // Cycles through 1 to 5: 4 becomes 5, and 5 goes back to 1. From the default of 1, the
        // first press sends 2.
        Attack = Attack >= 5 ? 1 : Attack + 1;
        a->SetInteger("Attack", Attack);
    }
}

void PlayerKey::FixedUpdate() {
    if (engine::Animator* a = anim.Get()) a->SetFloat("Speed", speed);
}

ENGINE_TYPE(PlayerKey, "PlayerKey", engine::Component) {
    t.Field("anim", &PlayerKey::anim);
    t.Field("Attack", &PlayerKey::Attack);
    t.Field("jump", &PlayerKey::jump);
    t.Field("speed", &PlayerKey::speed);
}
