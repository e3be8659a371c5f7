/*
 * Shows the decoration for the saved shop level and plays the effects of new upgrades. Enabling
 * applies the shop's camera look and, once skills is set, rebuilds the decoration. From then on
 * the global upgrade event picks the response by skill type: a camera trip to the new decoration,
 * a burst of spawned copies, or just the effect event. The trip and the burst are coroutines;
 * disabling the component stops them, destroys the copies and clears the upgrading flag.
 */
#include "game/stage/Shop.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/stage/CameraBlender.h"

engine::Camera* Shop::Cam() const {
    return cam ? cam.Get() : engine::Camera::Main();
}

void Shop::SetActive(const std::vector<engine::Ref<engine::GameObject>>& objects, bool active) {
    for (const auto& o : objects)
        if (engine::GameObject* g = o.Get()) g->SetActive(active);
}

void Shop::Awake() {
    // The view is switched off outside the studio screen; the room still shows a decoration bought
    // meanwhile, only without the camera move.
    upgradedToken_ = Skills::OnGlobalUpgraded.Add(this, &Shop::OnGlobalUpgraded);
}

void Shop::OnDestroy() {
    Skills::OnGlobalUpgraded.Remove(upgradedToken_);
}

void Shop::OnEnable() {
    if (engine::Camera* c = Cam()) CameraBlender::ApplySettings(shopSettings, c, false);
    // If skills is assigned only after enabling, Init has to be called by whoever assigns it for
    // the saved level to show.
    if (skills) Init();
}

void Shop::OnDisable() {
    // A stopped coroutine never reaches its own closing event, so listeners get the matching false
    // here. The flag must be cleared as well, or the next AnimateUpgrade would wait on it forever.
    if (upgrading && OnUpgrading.HasSubscribers()) OnUpgrading.Invoke(false);
    upgrading = false;
    StopAllCoroutines();
    // Copies also expire on their own timers, so some references may already be empty.
    for (const auto& s : spawnedCanonUpgrades)
        if (engine::GameObject* g = s.Get()) engine::DestroyImmediate(g);
    spawnedCanonUpgrades.clear();
}

void Shop::Init() {
    initialised_ = true;
    Skills* s = skills.Get();
    Skills::SavedSkill* saved = s ? s->GetSavedSkill(SkillType::Shop) : nullptr;
    // With no skills or no saved entry, the shop is shown at level 0.
    ShowVisualUpgradeImmediate(saved ? saved->level : 0);
}

// Rebuilds the look from scratch: every piece and effect is switched off, then the entries from 0
// up to the index are applied in order, so a later level can hide what an earlier one showed.
void Shop::ShowVisualUpgradeImmediate(int index) {
    if (visualUpgrades.empty()) return;
    for (VisualUpgrade& v : visualUpgrades) {
        SetActive(v.toActivate, false);
        if (engine::GameObject* e = v.unlockEffect.Get()) e->SetActive(false);
    }
    // An index past the list shows the last level; with three entries, index 5 becomes 2. A
    // negative index applies no entry.
    const int last = std::min(index, static_cast<int>(visualUpgrades.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        SetActive(visualUpgrades[static_cast<size_t>(i)].toDeActivate, false);
        SetActive(visualUpgrades[static_cast<size_t>(i)].toActivate, true);
    }
}

void Shop::ShowVisualUpgrade(int index, bool animate) {
    // A coroutine needs an active object, so a hidden shop takes the new look at once.
    if (!animate || !GetGameObject()->IsActiveInHierarchy()) {
        ShowVisualUpgradeImmediate(index);
        return;
    }
    StartCoroutine(AnimateUpgrade(index));
}

void Shop::ShowCanonUpgrade(int level) {
    if (GetGameObject()->IsActiveInHierarchy()) StartCoroutine(CanonEffect(level));
}

void Shop::OnGlobalUpgraded(Skills::SavedSkill* saved) {
    if (!saved || !saved->skill) return;
    if (!IsActiveAndEnabled()) {
        // While the view is off only the decoration is brought up to date; the effects for the
        // other skill types are skipped.
        if (saved->skill->skillType == SkillType::Shop) ShowVisualUpgradeImmediate(saved->level);
        return;
    }
    switch (saved->skill->skillType) {
        case SkillType::Canon:
            ShowCanonUpgrade(saved->level);
            break;
        case SkillType::Shop:
            ShowVisualUpgrade(saved->level, true);
            break;
        case SkillType::OfflineGains:
            if (OnUpgradedEffect.HasSubscribers()) OnUpgradedEffect.Invoke(true);
            break;
    }
}

engine::Coroutine Shop::AnimateUpgrade(int level) {
    // Upgrades arriving during a trip wait here, so two sequences do not move the camera at once.
    // Nothing suspends between leaving the loop and setting the flag, so a single waiter gets
    // through.
    while (upgrading)
        co_await engine::NextFrame();
    upgrading = true;
    if (OnUpgrading.HasSubscribers()) OnUpgrading.Invoke(true);
    const bool known = level >= 0 && level < static_cast<int>(visualUpgrades.size());
    // A level without an entry uses the shop's own look as its target, so the sequence still runs
    // and sends its events, but the camera has nowhere new to go.
    const CameraSettings look =
        known ? visualUpgrades[static_cast<size_t>(level)].unlockSettings : shopSettings;
    engine::Camera* c = Cam();
    if (c) {
        engine::Tween there = CameraBlender::TweenSettings(c, shopSettings, look, camBlendDuration,
                                                           camBlendDelay, camBlendEase, this);
        there.SetUpdate(true);
        // Checking IsActive as well ends the wait if the tween is killed before it completes.
        while (there.IsActive() && !there.IsComplete())
            co_await engine::NextFrame();
    }
    // Real-time waits go on even while the time scale is zero.
    co_await engine::WaitForSecondsRealtime(upgradeLookatDelay);
    // The decoration changes only after the camera has arrived. This call also switches off every
    // unlock effect, so the new one has to be started after it.
    ShowVisualUpgradeImmediate(level);
    if (known)
        if (engine::GameObject* e = visualUpgrades[static_cast<size_t>(level)].unlockEffect.Get())
            e->SetActive(true);
    if (OnUpgradedEffect.HasSubscribers()) OnUpgradedEffect.Invoke(true);
    co_await engine::WaitForSecondsRealtime(upgradeLookatWait);
    // Fetched again because the camera may have gone or changed during the waits.
    if ((c = Cam())) {
        engine::Tween back = CameraBlender::TweenSettings(c, look, shopSettings, camBlendBackDuration,
                                                          camBlendBackDelay, camBlendBackEase, this);
        back.SetUpdate(true);
        while (back.IsActive() && !back.IsComplete())
            co_await engine::NextFrame();
    }
    upgrading = false;
    if (OnUpgrading.HasSubscribers()) OnUpgrading.Invoke(false);
}

engine::Coroutine Shop::CanonEffect(int level) {
    int count = engine::Random::Range(canonUpgradeMinSpawn, canonUpgradeMaxSpawn);
    for (;;) {
        // Spreads the burst over frames: 50 copies at 5 per frame take ten batches, the first nine
        // followed by a false event and the last by true.
        int quota = canonUpgradeSpawnsPerFrame;
        while (count > 0 && quota > 0 && static_cast<int>(spawnedCanonUpgrades.size()) < maxSpawned) {
            SpawnCanon(level);
            // Counted down even when SpawnCanon creates nothing, so a missing template cannot keep
            // the loop running.
            --count;
            --quota;
        }
        // Once maxSpawned is reached the rest of the burst is dropped, not postponed.
        if (count <= 0 || static_cast<int>(spawnedCanonUpgrades.size()) >= maxSpawned) break;
        if (OnUpgradedEffect.HasSubscribers()) OnUpgradedEffect.Invoke(false);
        co_await engine::NextFrame();
    }
    if (OnUpgradedEffect.HasSubscribers()) OnUpgradedEffect.Invoke(true);
}

void Shop::SpawnCanon(int level) {
    // A launcher level without a template spawns nothing rather than reading past the list.
    if (level < 0 || level >= static_cast<int>(canonPrefabs.size())) return;
    engine::GameObject* templ = canonPrefabs[static_cast<size_t>(level)].Get();
    engine::Transform* at = canonUpgradeSpawnPosition.Get();
    if (!templ || !at) return;
    engine::GameObject* copy = engine::Instantiate(templ);
    copy->GetTransform()->SetPosition(at->GetPosition());
    // Two independent angles tilt the launch away from the spawn point's up direction; with both
    // at zero the copy flies straight along it.
    const float x = engine::Random::Range(canonUpgradeSpawnMinAngle, canonUpgradeSpawnMaxAngle);
    const float z = engine::Random::Range(canonUpgradeSpawnMinAngle, canonUpgradeSpawnMaxAngle);
    const engine::Vec3 direction = engine::Quaternion::Euler(x, 0.f, z) * at->Up();
    if (auto* body = copy->GetComponentInChildren<engine::Rigidbody>(true))
        body->AddForce(
            direction * engine::Random::Range(canonUpgradeSpawnMinForce, canonUpgradeSpawnMaxForce),
            canonUpgradeForceMode);
    // Random lifetimes make the copies vanish one by one instead of all together.
    engine::Destroy(copy, engine::Random::Range(canonUpgradeMinLifeTime, canonUpgradeMaxLifeTime));
    // Expired copies are pruned only when another is spawned, so the list, and the limit checked
    // against it, can still count some that are gone.
    std::erase_if(spawnedCanonUpgrades, [](const engine::Ref<engine::GameObject>& g) { return !g.Get(); });
    spawnedCanonUpgrades.push_back(copy);
}

ENGINE_ENUM(engine::ForceMode, "ForceMode", {"Force", 0}, {"Acceleration", 1}, {"Impulse", 2},
            {"VelocityChange", 3});
ENGINE_STRUCT(Shop::VisualUpgrade, "Shop.VisualUpgrade") {
    t.Field("toActivate", &Shop::VisualUpgrade::toActivate);
    t.Field("toDeActivate", &Shop::VisualUpgrade::toDeActivate);
    t.Field("unlockEffect", &Shop::VisualUpgrade::unlockEffect);
    t.Field("unlockSettings", &Shop::VisualUpgrade::unlockSettings);
}
// skills is the one public instance field not registered here.
ENGINE_TYPE(Shop, "Shop", engine::Component) {
    t.Field("cam", &Shop::cam);
    t.Field("camBlendDuration", &Shop::camBlendDuration);
    t.Field("camBlendDelay", &Shop::camBlendDelay);
    t.Field("camBlendEase", &Shop::camBlendEase);
    t.Field("camBlendBackDuration", &Shop::camBlendBackDuration);
    t.Field("camBlendBackDelay", &Shop::camBlendBackDelay);
    t.Field("camBlendBackEase", &Shop::camBlendBackEase);
    t.Field("upgradeLookatDelay", &Shop::upgradeLookatDelay);
    t.Field("upgradeLookatWait", &Shop::upgradeLookatWait);
    t.Field("canonPrefabs", &Shop::canonPrefabs);
    t.Field("canonUpgradeMinSpawn", &Shop::canonUpgradeMinSpawn);
    t.Field("canonUpgradeMaxSpawn", &Shop::canonUpgradeMaxSpawn);
    t.Field("canonUpgradeSpawnPosition", &Shop::canonUpgradeSpawnPosition);
    t.Field("canonUpgradeSpawnMinAngle", &Shop::canonUpgradeSpawnMinAngle);
    t.Field("canonUpgradeSpawnMaxAngle", &Shop::canonUpgradeSpawnMaxAngle);
    t.Field("canonUpgradeSpawnMinForce", &Shop::canonUpgradeSpawnMinForce);
    t.Field("canonUpgradeSpawnMaxForce", &Shop::canonUpgradeSpawnMaxForce);
    t.Field("canonUpgradeSpawnsPerFrame", &Shop::canonUpgradeSpawnsPerFrame);
    t.Field("canonUpgradeForceMode", &Shop::canonUpgradeForceMode);
    t.Field("canonUpgradeMinLifeTime", &Shop::canonUpgradeMinLifeTime);
    t.Field("canonUpgradeMaxLifeTime", &Shop::canonUpgradeMaxLifeTime);
    t.Field("maxSpawned", &Shop::maxSpawned);
    t.Field("shopSettings", &Shop::shopSettings);
    t.Field("visualUpgrades", &Shop::visualUpgrades);
}
