#pragma once
// Advances animators, legacy animations and timeline directors once per frame, after Update.

#include <vector>

#include "engine/core/World.h"

namespace engine {

class Animator;
class Animation;
class PlayableDirector;

class AnimationSystem : public WorldSystem {
public:
    void Track(Animator* a);
    void Track(Animation* a);
    void Track(PlayableDirector* d);
    void OnUpdate() override;
    int Order() const override { return -10; }  // before tweens, like the usual engine

private:
    template <class T>
    static void Add(std::vector<Ref<T>>& list, T* item);
    std::vector<Ref<Animator>> animators_;
    std::vector<Ref<Animation>> animations_;
    std::vector<Ref<PlayableDirector>> directors_;
};

}  // namespace engine
