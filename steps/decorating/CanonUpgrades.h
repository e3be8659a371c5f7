#pragma once
// Gives a launcher the projectile of its skill level.

#include <vector>

#include "engine/core/Component.h"
#include "services/skills/SkillType.h"

class CanonUpgrades : public engine::Component {
public:
    // One projectile template per skill level.
    std::vector<engine::Ref<engine::GameObject>> prefabs;
    SkillType skillType = SkillType::Canon;
    int DEBUGForceLevel = -1;  // -1: the saved level
    // What the launcher fires now.
    engine::Ref<engine::GameObject> toLaunch;

    void Awake() override { DEBUGForceLevel = -1; }
    void OnEnable() override;
};
