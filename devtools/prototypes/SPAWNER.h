#pragma once
// Sends characters out of a doorway at random moments for the character demo. The last entry of the list
// is a stand-in that is never sent out nor re-animated.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AnimatorController;
}

class SPAWNER : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> characters;
    engine::Ref<engine::AnimatorController> F_anim, M_anim;
    float randomTime = 1.f;
    float timeCounter = 0.f;
    float deviation = 0.f;

    void Start() override;
    void Update() override;
    // The highest index that may be sent out.
    int LastSpawnable() const;
};
