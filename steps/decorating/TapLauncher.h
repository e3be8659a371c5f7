/*
 * Declares a launcher that is steered from outside. WrapStep loads it through LoadWith, permits or
 * forbids firing with SetCanLaunch, and reads GetNumLaunchesLeft to work out how full the box is.
 * Other code can follow along through per-launcher callbacks or through one event shared by all
 * launchers.
 */
#pragma once
// The hold-to-fire launcher of the gift-wrap step: one shot every few frames while a finger is down,
// counted down on a gauge, each shot pulsing the launcher.

#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "engine/tween/Ease.h"
#include "steps/decorating/Launcher.h"

class TapLauncher : public Launcher {
public:
    // Static, so a subscriber hears about every TapLauncher, while the OnLaunch list belongs to a
    // single one.
    static inline engine::Event<> OnLaunched;

    int waitBetweenLaunches = 1;
    engine::Ref<engine::GameObject> toLaunch;
    engine::Ref<engine::Transform> launchedParent;
    engine::Vec3 offset{0, 0, 0};
    engine::Vec3 startVelocity{0, 0, 0};
    float startVelocityScale = 1.f;
    engine::Ref<engine::GameObject> lauchLeftFiller;
    engine::Vec3 launchLeftEmptyPosition{0, 0, 0};
    engine::Vec3 launchLeftFullPosition{0, 0, 0};
    engine::Ref<engine::Transform> toAnimate;
    engine::Vec3 animScale1{1, 1, 1};
    float anim1Duration = 0.1f;
    engine::Ease anim1Ease = engine::Ease::InOutBounce;
    float anim2Duration = 0.1f;
    engine::Ease anim2Ease = engine::Ease::InOutBounce;
    // WrapStep::Awake reads this as the full load, and its Reset writes the same number back.
    int ammos = 100;
    bool feverMode = true;
    bool DEBUGDontConsume = false;

    void Start() override;
    void OnEnable() override;

    int GetNumLaunchesLeft() override { return numLaunchesLeft; }
    void LoadWith(int shots) override;
    bool GetCanLaunch() override { return canLaunch; }
    void SetCanLaunch(bool value) override;
    bool hasFeverMode() override { return feverMode; }
    void AddLaunchListener(std::function<void(engine::GameObject*)> callback) override;
    // Clears the whole list, so callbacks added by other callers go too.
    void RemoveLaunchListener() override { OnLaunch.clear(); }
    void AddCanLaunchListener(std::function<void()> callback) override;
    void RemoveCanLaunchListener() override { OnCanLaunch.clear(); }
    int GetFullLaunchAmount() const { return fullLaunchAmount; }
    // One copy of the template, fired; none when there is no template.
    engine::GameObject* LaunchOne();

private:
    engine::Coroutine FireCR();
    void RefreshLaunchFiller();
    void Animate();
    bool canLaunch = true;
    bool started = false;
    engine::Vec3 defaultScale{1, 1, 1};
    int numLaunchesLeft = 0;
    int fullLaunchAmount = 0;
    // Callbacks run with the launched object as argument, so they must accept that pointer.
    std::vector<std::function<void(engine::GameObject*)>> OnLaunch;
    std::vector<std::function<void()>> OnCanLaunch;
};
