/*
 * Keeps one list for each kind of player and ticks the live entries once a frame: animators, then
 * animations, then directors. Track adds to the lists, and references whose object is gone are
 * dropped after the ticks.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"

namespace engine {

template <class T>
void AnimationSystem::Add(std::vector<Ref<T>>& list, T* item) {
    // An Animator calls Track whenever it is enabled, and a second entry would tick it twice a
    // frame.
    for (const auto& r : list)
        if (r.Get() == item) return;
    list.emplace_back(item);
}

void AnimationSystem::Track(Animator* a) {
    Add(animators_, a);
}
void AnimationSystem::Track(Animation* a) {
    Add(animations_, a);
}
void AnimationSystem::Track(PlayableDirector* d) {
    Add(directors_, d);
}

namespace {
template <class T>
void Prune(std::vector<Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}
}  // namespace

void AnimationSystem::OnUpdate() {
    const float dt = Time::DeltaTime();
    const float unscaled = Time::UnscaledDeltaTime();
    // Index loops: a tick may start new animators (the lists grow) or destroy objects.
    for (size_t i = 0; i < animators_.size(); ++i) {
        if (Animator* a = animators_[i].Get())
            a->Tick(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : dt);
    }
    for (size_t i = 0; i < animations_.size(); ++i) {
        if (Animation* a = animations_[i].Get()) a->Tick(dt);
    }
    for (size_t i = 0; i < directors_.size(); ++i) {
        if (PlayableDirector* d = directors_[i].Get()) d->Tick(dt, unscaled);
    }
    // Pruning waits until the loops are done, since erasing inside them would shift entries under
    // the index and skip some.
    Prune(animators_);
    Prune(animations_);
    Prune(directors_);
}

}  // namespace engine
