/*
 * Each frame this probes the ground, feeds the animator its parameters and turns the keys into
 * motion of the rigidbody. Grounded() must fill gr first, because Walk, Strafe and Jump move the
 * body only while it is true. Walking and side steps set the velocity outright, whereas a jump
 * adds a force. Turning with A and D works in the air as well.
 */
#include "devtools/prototypes/charactermove.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

using engine::Input;
using engine::Key;
using engine::Vec3;

void charactermove::Start() {
    jumpforce = 100.f;
    if (!trans) trans = GetTransform();
}

bool charactermove::Grounded() const {
    const Vec3 p = GetTransform()->GetPosition();
    // The offsets lie along the world axes and do not turn with the character. Rays start 0.05
    // above its origin and reach 0.1, so ground down to 0.05 below the origin still counts.
    const Vec3 feet[] = {
        {0.1f, 0.05f, 0.1f}, {0.075f, 0.05f, -0.02f}, {-0.1f, 0.05f, 0.08f}, {-0.1f, 0.05f, -0.05f}};
    for (const Vec3& f : feet)
        if (engine::Physics::Raycast(engine::Ray(p + f, Vec3(0, -1, 0)), 0.1f)) return true;
    return false;
}

void charactermove::Update() {
    engine::Animator* a = anim.Get();
    if (!a || !rigid || !trans) return;
    a->SetInteger("idle", engine::Random::Range(0, 1200));
    gr = Grounded();
    a->SetBool("grounded", gr);
    const bool run = Input::GetKey(Key::LeftShift);
    a->SetBool("run", run);
    const float walk = Input::GetAxisRaw("Vertical");
    a->SetFloat("walk", walk);
    Walk(run, walk);
    a->SetFloat("turn", Input::GetAxisRaw("Horizontal"));
    const float turn = 90.f * engine::Time::DeltaTime();
    if (Input::GetKey(Key::A)) trans->Rotate(Vec3(0, 1, 0), -turn);
    if (Input::GetKey(Key::D)) trans->Rotate(Vec3(0, 1, 0), turn);
    Strafe(run, walk);
    Jump(run, walk);
}

void charactermove::Walk(bool run, float) {
    if (!gr) return;
    const Vec3 forward = trans->Forward();
    if (Input::GetKey(Key::W)) rigid->SetVelocity(forward * (run ? 2.f : 0.625f));
    // Comes after W, so with both keys held the backward velocity is the one that stays.
    if (Input::GetKey(Key::S)) rigid->SetVelocity(forward * (run ? -1.5f : -0.625f));
}

void charactermove::Strafe(bool run, float walk) {
    const bool e = Input::GetKey(Key::E), q = Input::GetKey(Key::Q);
    if (!e && !q) {
        anim->SetFloat("strafe", 0.f);
        return;
    }
    // Walking takes precedence over a side step: with vertical input the walk velocity set just
    // before is left alone.
    if (!gr || walk != 0.f) return;
    // E wins when both keys are held.
    const float side = e ? 1.f : -1.f;
    anim->SetFloat("strafe", side * (run ? 2.f : 1.f));
    rigid->SetVelocity(trans->Right() * side * (run ? 1.2f : 0.625f));
}

void charactermove::Jump(bool run, float walk) {
    if (!gr || !Input::GetKeyDown(Key::Space)) return;
    const Vec3 forward = trans->Forward();
    // With jumpforce at 100, standing or backing up gives 110 straight up. Moving ahead adds a
    // forward part: running gives 100 forward and 200 up, walking 45 forward and 135 up.
    if (walk <= 0.f) {
        anim->Play("TK_IP_jump");
        rigid->AddForce(Vec3(0, 1, 0) * jumpforce * 1.1f, engine::ForceMode::Acceleration);
    } else {
        anim->Play("TK_IP_runjump");
        const Vec3 push =
            run ? jumpforce * (forward + Vec3(0, 2, 0)) : 0.45f * jumpforce * (forward + Vec3(0, 3, 0));
        rigid->AddForce(push, engine::ForceMode::Acceleration);
    }
}

ENGINE_TYPE(charactermove, "charactermove", engine::Component) {
    t.Field("anim", &charactermove::anim);
    t.Field("rigid", &charactermove::rigid);
    t.Field("trans", &charactermove::trans);
    t.Field("jumpforce", &charactermove::jumpforce);
    t.Field("gr", &charactermove::gr);
}
