/*
 * Fires copies of a template while the pointer is held, at a fixed spacing in frames and until the
 * loaded shots run out. One endless coroutine does the firing: it launches, counts the shot, moves
 * the gauge and plays a scale pulse. Other code steers it by loading shots and switching
 * canLaunch, and hears of launches through callbacks.
 */
#include "steps/decorating/TapLauncher.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/input/Pointer.h"

// Keeps the resting scale before a pulse can change it. The started flag comes last, so the loop
// can't fire before the shots are loaded.
void TapLauncher::Start() {
    if (engine::Transform* t = toAnimate.Get()) defaultScale = t->GetLocalScale();
    LoadWith(ammos);
    started = true;
}

void TapLauncher::OnEnable() {
    StartCoroutine(FireCR());
}

// Also sets the full mark, so the gauge shows full after every load of at least one shot. Start
// loads ammos and replaces an earlier load.
void TapLauncher::LoadWith(int shots) {
    numLaunchesLeft = shots;
    fullLaunchAmount = shots;
    RefreshLaunchFiller();
}

void TapLauncher::SetCanLaunch(bool value) {
    if (value == canLaunch) return;
    canLaunch = value;
    // Goes through a copy of the list, so a callback may add listeners without upsetting the loop;
    // new ones are called from the next change on.
    for (auto& f : std::vector<std::function<void()>>(OnCanLaunch))
        if (f) f();
}

void TapLauncher::AddLaunchListener(std::function<void(engine::GameObject*)> callback) {
    OnLaunch.push_back(std::move(callback));
}

void TapLauncher::AddCanLaunchListener(std::function<void()> callback) {
    OnCanLaunch.push_back(std::move(callback));
}

engine::Coroutine TapLauncher::FireCR() {
    for (;;) {
        if (started && numLaunchesLeft > 0 && Pointer::Held() && canLaunch) {
            // A shot is spent only if a copy was really made and the debug switch is off; the
            // pulse plays either way.
            if (LaunchOne() && !DEBUGDontConsume) {
                --numLaunchesLeft;
                RefreshLaunchFiller();
            }
            Animate();
            // Waits at least one frame: with a wait of 0 the loop might never give control back. A
            // value of 5 fires every fifth frame while held.
            co_await engine::WaitFrames(std::max(1, waitBetweenLaunches));
        } else {
            co_await engine::NextFrame();
        }
    }
}

// Returns the copy, or null without a template. Listeners run once the copy is placed and moving,
// but before the shot is counted.
engine::GameObject* TapLauncher::LaunchOne() {
    engine::GameObject* tmpl = toLaunch.Get();
    if (!tmpl) {
        // Nothing to fire (no upgrade template): the shot is not spent.
        engine::Log::Warning("TapLauncher: nothing to launch on " + GetGameObject()->GetName());
        return nullptr;
    }
    engine::Transform* t = GetTransform();
    engine::GameObject* copy = engine::InstantiateInScene(tmpl, GetGameObject()->GetScene());
    // The offset is in the launcher's own space, so it follows its position, turn and scale.
    copy->GetTransform()->SetPosition(t->TransformPoint(offset));
    // Parented after placing, with the world position kept.
    if (engine::Transform* parent = launchedParent.Get()) copy->GetTransform()->SetParent(parent, true);
    if (auto* body = copy->GetComponent<engine::Rigidbody>())
        body->SetVelocity(t->TransformVector(startVelocity * startVelocityScale));
    for (auto& f : std::vector<std::function<void(engine::GameObject*)>>(OnLaunch))
        if (f) f(copy);
    OnLaunched.Invoke();
    return copy;
}

// Places the gauge between its empty and full positions: 4 of 10 shots left gives 0.4 of the way.
// A full amount below 1 is skipped, which avoids dividing by zero.
void TapLauncher::RefreshLaunchFiller() {
    engine::GameObject* gauge = lauchLeftFiller.Get();
    if (!gauge || fullLaunchAmount < 1) return;
    const float k =
        engine::Mathf::Clamp01(static_cast<float>(numLaunchesLeft) / static_cast<float>(fullLaunchAmount));
    gauge->GetTransform()->SetLocalPosition(launchLeftEmptyPosition +
                                            (launchLeftFullPosition - launchLeftEmptyPosition) * k);
}

// A pulse still running is left to finish, so quick shots don't restart it.
void TapLauncher::Animate() {
    engine::Transform* t = toAnimate.Get();
    if (!t || engine::Tweens::IsTweening(t)) return;
    t->SetLocalScale(defaultScale);
    engine::DOScale(t, animScale1, anim1Duration).SetEase(anim1Ease);
    // Delayed by the first tween's length so that they follow each other: with 0.1 and 0.2 seconds
    // the pulse lasts 0.3.
    engine::DOScale(t, defaultScale, anim2Duration).SetEase(anim2Ease).SetDelay(anim1Duration);
}

ENGINE_TYPE(TapLauncher, "TapLauncher", engine::Component) {
    using L = TapLauncher;
    t.Field("waitBetweenLaunches", &L::waitBetweenLaunches)
        .Field("toLaunch", &L::toLaunch)
        .Field("launchedParent", &L::launchedParent)
        .Field("offset", &L::offset)
        .Field("startVelocity", &L::startVelocity)
        .Field("startVelocityScale", &L::startVelocityScale)
        .Field("lauchLeftFiller", &L::lauchLeftFiller)
        .Field("launchLeftEmptyPosition", &L::launchLeftEmptyPosition)
        .Field("launchLeftFullPosition", &L::launchLeftFullPosition)
        .Field("toAnimate", &L::toAnimate)
        .Field("animScale1", &L::animScale1)
        .Field("anim1Duration", &L::anim1Duration)
        .Field("anim1Ease", &L::anim1Ease)
        .Field("anim2Duration", &L::anim2Duration)
        .Field("anim2Ease", &L::anim2Ease)
        .Field("ammos", &L::ammos)
        .Field("feverMode", &L::feverMode)
        .Field("DEBUGDontConsume", &L::DEBUGDontConsume);
}
