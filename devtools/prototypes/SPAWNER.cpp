/*
 * Start hands out animator controllers by position in the list, and Update then copies a randomly
 * picked entry near this object each time a timer runs out. LastSpawnable sets the range for the
 * pick, while timeCounter and randomTime carry the wait from frame to frame.
 */
#include "devtools/prototypes/SPAWNER.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/time/Time.h"

int SPAWNER::LastSpawnable() const {
    // A short list would give a negative index, so the result is held at 0; an empty list must
    // still be caught by the caller, as Update does.
    return std::max(0, static_cast<int>(characters.size()) - 2);
}

void SPAWNER::Start() {
    const int count = static_cast<int>(characters.size());
    // With five entries half is 2: entries 0 and 1 get F_anim, 2 is left alone and 3 gets M_anim.
    const int half = count / 2;
    for (int i = 0; i <= count - 2; ++i) {
        engine::GameObject* c = characters[static_cast<size_t>(i)].Get();
        engine::Animator* a = c ? c->GetComponent<engine::Animator>() : nullptr;
        if (!a) continue;
        // The middle one keeps its own.
        if (i < half) a->runtimeAnimatorController = F_anim;
        if (i > half) a->runtimeAnimatorController = M_anim;
        a->Rebind();
    }
}

void SPAWNER::Update() {
    timeCounter += engine::Time::DeltaTime();
    if (timeCounter <= randomTime || characters.empty()) return;
    const engine::GameObject* pick =
        characters[static_cast<size_t>(engine::Random::Range(0, LastSpawnable() + 1))].Get();
    if (pick) {
        engine::Transform* t = GetTransform();
        // Up to one unit to either side, along this object's own right axis.
        const engine::Vec3 at = t->GetPosition() + t->Right() * engine::Random::Range(-1.f, 1.f);
        const engine::Quat turn = engine::Quaternion::AngleAxis(engine::Random::Range(-deviation, deviation),
                                                                engine::Vec3(0, 1, 0));
        engine::Instantiate(pick, at, t->GetRotation() * turn)->SetActive(true);
    }
    // The timer restarts even when the picked entry was unset; the next wait is 1, 2 or 3 whole
    // seconds.
    timeCounter = 0.f;
    randomTime = static_cast<float>(engine::Random::Range(1, 4));
}

ENGINE_TYPE(SPAWNER, "SPAWNER", engine::Component) {
    t.Field("characters", &SPAWNER::characters);
    t.Field("F_anim", &SPAWNER::F_anim);
    t.Field("M_anim", &SPAWNER::M_anim);
    t.Field("randomTime", &SPAWNER::randomTime);
    t.Field("timeCounter", &SPAWNER::timeCounter);
    t.Field("deviation", &SPAWNER::deviation);
}
