/*
 * Declares a component driven by two lists indexed by skill level: visualUpgrades for the
 * decoration and canonPrefabs for the spawned copies. Both the saved level and later upgrade
 * events lead to the same display methods, while the static events let other code follow an
 * upgrade without holding a reference to the shop.
 */
#pragma once
// The studio view: shows the decoration pieces bought so far and plays the effect of an upgrade, a
// camera move to the new piece or a fountain of the launcher's new projectiles.

#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Ease.h"
#include "game/stage/CameraSettings.h"
#include "services/skills/Skills.h"

namespace engine {
class Camera;
}

class Shop : public engine::Component {
public:
    // The entry for one shop level. Entries add up, so level 2 applies entries 0, 1 and 2;
    // unlockEffect and unlockSettings are used only for the level being unlocked.
    struct VisualUpgrade {
        std::vector<engine::Ref<engine::GameObject>> toActivate;
        std::vector<engine::Ref<engine::GameObject>> toDeActivate;
        engine::Ref<engine::GameObject> unlockEffect;
        CameraSettings unlockSettings;
    };

    engine::Ref<engine::Camera> cam;
    float camBlendDuration = 1.f;
    float camBlendDelay = 0.f;
    engine::Ease camBlendEase = engine::Ease::InOutQuad;
    float camBlendBackDuration = 1.f;
    float camBlendBackDelay = 0.f;
    engine::Ease camBlendBackEase = engine::Ease::InOutQuad;
    float upgradeLookatDelay = 0.5f;
    float upgradeLookatWait = 2.f;
    std::vector<engine::Ref<engine::GameObject>> canonPrefabs;
    int canonUpgradeMinSpawn = 50;
    int canonUpgradeMaxSpawn = 100;
    engine::Ref<engine::Transform> canonUpgradeSpawnPosition;
    float canonUpgradeSpawnMinAngle = 0.f;
    float canonUpgradeSpawnMaxAngle = 0.f;
    float canonUpgradeSpawnMinForce = 10.f;
    float canonUpgradeSpawnMaxForce = 20.f;
    int canonUpgradeSpawnsPerFrame = 5;
    engine::ForceMode canonUpgradeForceMode = engine::ForceMode::VelocityChange;
    float canonUpgradeMinLifeTime = 2.5f;
    float canonUpgradeMaxLifeTime = 3.f;
    // Limit on the copies held at once, shared by overlapping bursts because they fill the same
    // list.
    int maxSpawned = 1000;
    engine::Ref<Skills> skills;
    CameraSettings shopSettings;
    std::vector<VisualUpgrade> visualUpgrades;

    // True when a camera trip starts, false when it ends or is cut short by disabling.
    static inline engine::Event<bool> OnUpgrading;
    // True for a finished burst or a single effect, false after each earlier batch of a burst.
    static inline engine::Event<bool> OnUpgradedEffect;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    void Init();
    // Falls back to the immediate version when animate is false or the object is inactive.
    void ShowVisualUpgrade(int index, bool animate);
    void ShowVisualUpgradeImmediate(int index);
    void ShowCanonUpgrade(int level);
    bool isUpgrading() const { return upgrading; }
    bool IsInitialised() const { return initialised_; }
    static void SetActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active);
    size_t SpawnedCount() const { return spawnedCanonUpgrades.size(); }

private:
    void OnGlobalUpgraded(Skills::SavedSkill* saved);
    engine::Coroutine AnimateUpgrade(int level);
    engine::Coroutine CanonEffect(int level);
    void SpawnCanon(int level);
    engine::Camera* Cam() const;

    std::vector<engine::Ref<engine::GameObject>> spawnedCanonUpgrades;
    bool upgrading = false;
    // Set by Init and kept through disabling, so it tells that Init has run at least once.
    bool initialised_ = false;
    engine::EventToken upgradedToken_ = 0;
};
