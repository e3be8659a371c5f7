// Show, hide, fade, bounce, slide and animate: components designers put on objects and UI elements.

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/behaviours/ActivateRandomlyOnEnable.h"
#include "game/behaviours/AnimatedTextureUVs.h"
#include "game/behaviours/BounceOnEnable.h"
#include "game/behaviours/DestroyIn.h"
#include "game/behaviours/DisableOnStart.h"
#include "game/behaviours/EnableIn.h"
#include "game/behaviours/EnableInClaimReward.h"
#include "game/behaviours/FadeCanvasGroup.h"
#include "game/behaviours/HideWorldCanvases.h"
#include "game/behaviours/ImageAnimateSprites.h"
#include "game/behaviours/SimpleUIAnimator.h"
#include "game/behaviours/TextRebuildOnEnable.h"
#include "game/behaviours/UIActions.h"

using engine::Time;

// Sets every entry, not just the picked one, so a choice left from an earlier enable is switched
// off. An empty slot can be picked too, and then nothing in the list shows.
void ActivateRandomlyOnEnable::OnEnable() {
    if (toEnable.empty()) return;
    const int pick = engine::Random::Range(0, static_cast<int>(toEnable.size()));
    for (size_t i = 0; i < toEnable.size(); ++i)
        if (engine::GameObject* g = toEnable[i].Get()) g->SetActive(static_cast<int>(i) == pick);
}

// Real time keeps running while game time is slowed or stopped, so the unscaled choice lets the
// target appear during a pause.
float EnableIn::GetTime() const {
    return unscaledTime ? Time::RealtimeSinceStartup() : Time::GetTime();
}

void EnableIn::OnEnable() {
    StartCoroutine(ShowLater());
}

// Hides the target, waits, and looks it up again because it may be gone by then. The loop tests
// after waiting, so a delay of zero or less still hides the target for one frame. With a delay of
// 1 started at 10, time 11.0 still waits and the first frame past it shows the target.
engine::Coroutine EnableIn::ShowLater() {
    if (engine::GameObject* g = toEnable.Get()) g->SetActive(false);
    const float start = GetTime();
    do
        co_await engine::NextFrame();
    while (GetTime() - start <= delay && delay > 0.f);
    if (engine::GameObject* g = toEnable.Get()) g->SetActive(true);
}

void DestroyIn::OnEnable() {
    StartCoroutine(Countdown());
}

// Disabling the object early destroys it as well, so a half-shrunk object cannot be shown again.
// Once the countdown has finished, the flag stops a second request.
void DestroyIn::OnDisable() {
    if (!done) engine::Destroy(GetGameObject());
}

// A delay of zero or less skips the loop and destroys the object without waiting a frame.
engine::Coroutine DestroyIn::Countdown() {
    const engine::Vec3 scale = GetTransform()->GetLocalScale();
    float t = 0.f;
    while (t < delay) {
        t += Time::DeltaTime();
        if (scaleToZero) {
            // Full size holds for the first quarter of the delay, then the scale falls with the
            // square of k. With a delay of 2, t = 0.5 gives k = 1, t = 1 gives 0.75 and a scale of
            // 0.5625, and t = 2 gives 0.25 and 0.0625, just before the object goes.
            const float k = engine::Mathf::Clamp01(1.25f - t / delay);
            GetTransform()->SetLocalScale(scale * (k * k));
        }
        co_await engine::NextFrame();
    }
    // Must be set before the destruction, which can run OnDisable on this component.
    done = true;
    engine::DestroyImmediate(GetGameObject());
}

// Completing the earlier punch first brings the scale back to rest; otherwise the new punch would
// take a deformed scale as its base.
void BounceOnEnable::OnEnable() {
    engine::Tweens::Complete(GetTransform());
    engine::DOPunchScale(GetTransform(), bounce, duration, vibrato, elasticity).SetDelay(delay);
}

// Ends the punch now, so the object is not left at a mid-bounce scale while hidden.
void BounceOnEnable::OnDisable() {
    engine::Tweens::Complete(GetTransform());
}

// The first line of Fade uses the group unchecked, so the coroutine starts only when there is one.
void FadeCanvasGroup::OnEnable() {
    if (canvasGroup.Get()) StartCoroutine(Fade());
}

// A fade cut short jumps to its end value, so the group is never left half transparent.
void FadeCanvasGroup::OnDisable() {
    StopAllCoroutines();
    if (engine::ui::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(endAlpha);
}

engine::Coroutine FadeCanvasGroup::Fade() {
    canvasGroup->SetAlpha(startAlpha);
    co_await engine::WaitForSeconds(delay);
    const float start = Time::GetTime();
    while (Time::GetTime() - start <= duration) {
        // A duration of zero gives k = 1 and avoids the division. Otherwise, 0.5 seconds into a
        // duration of 2 gives k = 0.25, a quarter of the way from start to end alpha.
        const float k = duration > 0.f ? (Time::GetTime() - start) / duration : 1.f;
        if (auto* g = canvasGroup.Get())
            g->SetAlpha(engine::Mathf::Lerp(startAlpha, endAlpha, engine::Mathf::Clamp01(k)));
        co_await engine::NextFrame();
    }
    // The last frame inside the loop usually falls short of k = 1, so the exact end value is
    // written here.
    if (auto* g = canvasGroup.Get()) g->SetAlpha(endAlpha);
}

void SimpleUIAnimator::Awake() {
    rectTransform = engine::ui::RectTransform::Of(GetGameObject());
    if (auto* rt = rectTransform.Get()) anchoredPosition = rt->GetAnchoredPosition();
    initialized = true;
}

void SimpleUIAnimator::OnEnable() {
    Animate(false);
    OnShow.Invoke(this);
}

// The table follows the numeric order of AppearZone, so reordering either one sends slides the
// wrong way. The mask keeps the index within the four rows. Left with a distance of 250 gives
// (-250, 0).
engine::Vec2 SimpleUIAnimator::GetStartOffset() const {
    static const engine::Vec2 kDirections[] = {{0.f, 1.f}, {0.f, -1.f}, {-1.f, 0.f}, {1.f, 0.f}};
    return kDirections[static_cast<int>(appearZone) & 3] * appearDistance;
}

// Snap comes first because two tweens on the same position would fight each other.
void SimpleUIAnimator::Slide(engine::Vec2 from, engine::Vec2 to, bool noDelay) {
    Snap();
    engine::ui::RectTransform* rt = rectTransform.Get();
    if (!rt) return;
    // Placed before the delay starts, so the rectangle waits at the start point and not wherever
    // it was.
    rt->SetAnchoredPosition(from);
    engine::ui::DOAnchorPos(rt, to, appearDuration)
        .SetEase(appearEase)
        .SetDelay(noDelay ? 0.f : appearDelay)
        .SetUpdate(ignorePause);
}

void SimpleUIAnimator::Animate(bool noDelay) {
    Slide(anchoredPosition + GetStartOffset(), anchoredPosition, noDelay);
    animatingForward = true;
}

// Uses the same ease, duration and delay as the way in. The object stays active at the far end;
// hiding it is left to the caller.
void SimpleUIAnimator::ReverseAnimate(bool noDelay) {
    Slide(anchoredPosition, anchoredPosition + GetStartOffset(), noDelay);
    animatingForward = false;
}

void SimpleUIAnimator::Snap() {
    if (auto* rt = rectTransform.Get()) engine::Tweens::Complete(rt);
}

// Asks about tweens on the rectangle in general, so one started elsewhere on it counts too.
bool SimpleUIAnimator::isAnimating() const {
    return rectTransform.Get() && engine::Tweens::IsTweening(rectTransform.Get()) && animatingForward;
}

bool SimpleUIAnimator::isReverseAnimating() const {
    return rectTransform.Get() && engine::Tweens::IsTweening(rectTransform.Get()) && !animatingForward;
}

void ImageAnimateSprites::Awake() {
    image = GetComponent<engine::ui::Image>();
}

// Maps the curve's value, 0 to 1, onto the list: with five sprites, 0.5 gives 0.5 * 4 = sprite 2.
// The clamp catches curves that overshoot, and the inner max keeps its bounds valid for an empty
// list.
int ImageAnimateSprites::IndexAt(float a) const {
    const int count = static_cast<int>(sprites.size());
    const int i = engine::Mathf::RoundToInt(indexing.Evaluate(a) * static_cast<float>(count - 1));
    return std::clamp(i, 0, std::max(0, count - 1));
}

void ImageAnimateSprites::Update() {
    if (sprites.empty()) return;
    // Real time gives an absolute position, so images with equal speed stay in step; scaled time
    // adds up from this image's own position. Neither wraps, so looping depends on the curve.
    imageIndex =
        ignoreTimeScale ? Time::RealtimeSinceStartup() * speed : imageIndex + Time::DeltaTime() * speed;
    if (engine::ui::Image* im = image.Get())
        im->SetSprite(sprites[static_cast<size_t>(IndexAt(imageIndex))].Get());
}

void AnimatedTextureUVs::Start() {
    // A tile count of zero or less is treated as one, which avoids dividing by zero.
    _size = engine::Vec2(1.f / static_cast<float>(std::max(1, _uvTieX)),
                         1.f / static_cast<float>(std::max(1, _uvTieY)));
    _myRenderer = GetComponent<engine::Renderer>();
    if (!_myRenderer.Get()) SetEnabled(false);
}

// Wraps after the last tile. With 4 by 2 tiles at 10 frames per second, 1.25 seconds gives
// floor(12.5) = 12, and 12 % 8 = frame 4.
int AnimatedTextureUVs::FrameAt(float seconds) const {
    const int frames = std::max(1, _uvTieX * _uvTieY);
    return static_cast<int>(std::floor(seconds * static_cast<float>(_fps))) % frames;
}

// Frames run left to right from the top row, while the offset is measured from the bottom, hence
// the subtraction. With 4 by 2 tiles, frame 0 gives (0, 0.5) and frame 4 gives (0, 0).
engine::Vec2 AnimatedTextureUVs::OffsetOf(int frame) const {
    const int column = frame % std::max(1, _uvTieX), row = frame / std::max(1, _uvTieX);
    return engine::Vec2(_size.x * static_cast<float>(column),
                        1.f - _size.y - _size.y * static_cast<float>(row));
}

void AnimatedTextureUVs::LateUpdate() {
    const int index = FrameAt(Time::TimeSinceLevelLoad());
    // The material is touched only when the frame changes, not on every rendered frame.
    if (index == _lastIndex) return;
    if (engine::Renderer* r = _myRenderer.Get())
        if (engine::Material* m = r->GetMaterial()) {
            m->SetTextureOffset("_MainTex", OffsetOf(index));
            m->SetTextureScale("_MainTex", _size);
        }
    _lastIndex = index;
}

// Records only the canvases it switches off itself, so those already disabled stay disabled when
// OnDisable restores the list.
void HideWorldCanvases::OnEnable() {
    canvases.clear();
    for (engine::ui::Canvas* c : engine::FindObjectsOfType<engine::ui::Canvas>(true))
        if (c->GetOwnRenderMode() == engine::ui::RenderMode::WorldSpace && c->IsEnabled()) {
            c->SetEnabled(false);
            canvases.emplace_back(c);
        }
}

void HideWorldCanvases::OnDisable() {
    // A canvas destroyed in the meantime leaves an empty reference and is skipped.
    for (auto& c : canvases)
        if (engine::ui::Canvas* canvas = c.Get()) canvas->SetEnabled(true);
    canvases.clear();
}

void TextRebuildOnEnable::Awake() {
    text = GetComponent<engine::ui::Text>();
}
void TextRebuildOnEnable::Rebuild() {
    if (engine::ui::Text* t = text.Get()) t->SetVerticesDirty();
}

// Searching backwards from position 0 can match only at the very start, so this is a prefix test.
// It is case-sensitive.
bool UIActions::IsWebAddress(const std::string& url) {
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

// False means either a refused address or a failure reported by the application call.
bool UIActions::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        engine::Log::Error("UIActions: refused to open a non-web address: " + url);
        return false;
    }
    return engine::Application::OpenURL(url);
}

void UIActions::QuitApplication() {
    engine::Application::Quit();
}

ENGINE_TYPE(ActivateRandomlyOnEnable, "ActivateRandomlyOnEnable", engine::Component) {
    t.Field("toEnable", &ActivateRandomlyOnEnable::toEnable);
}
ENGINE_TYPE(DisableOnStart, "DisableOnStart", engine::Component) {}
ENGINE_TYPE(EnableIn, "EnableIn", engine::Component) {
    t.Field("delay", &EnableIn::delay)
        .Field("toEnable", &EnableIn::toEnable)
        .Field("unscaledTime", &EnableIn::unscaledTime);
}
// Adds no fields of its own; EnableIn is named as the base type.
ENGINE_TYPE(EnableInClaimReward, "EnableInClaimReward", EnableIn) {}
ENGINE_TYPE(DestroyIn, "DestroyIn", engine::Component) {
    t.Field("scaleToZero", &DestroyIn::scaleToZero).Field("delay", &DestroyIn::delay);
}
ENGINE_TYPE(BounceOnEnable, "BounceOnEnable", engine::Component) {
    using B = BounceOnEnable;
    t.Field("bounce", &B::bounce)
        .Field("delay", &B::delay)
        .Field("duration", &B::duration)
        .Field("vibrato", &B::vibrato)
        .Field("elasticity", &B::elasticity);
}
ENGINE_TYPE(FadeCanvasGroup, "FadeCanvasGroup", engine::Component) {
    using F = FadeCanvasGroup;
    t.Field("canvasGroup", &F::canvasGroup)
        .Field("delay", &F::delay)
        .Field("duration", &F::duration)
        .Field("startAlpha", &F::startAlpha)
        .Field("endAlpha", &F::endAlpha);
}
// The numbers must match the enum in the header, since GetStartOffset uses them as table indices.
ENGINE_ENUM(SimpleUIAnimator::AppearZone, "SimpleUIAnimator.AppearZone", {"Top", 0}, {"Bottom", 1},
            {"Left", 2}, {"Right", 3});
ENGINE_TYPE(SimpleUIAnimator, "SimpleUIAnimator", engine::Component) {
    using S = SimpleUIAnimator;
    t.Field("appearZone", &S::appearZone)
        .Field("appearDistance", &S::appearDistance)
        .Field("appearDuration", &S::appearDuration)
        .Field("appearDelay", &S::appearDelay)
        .Field("appearEase", &S::appearEase)
        .Field("ignorePause", &S::ignorePause);
}
ENGINE_TYPE(ImageAnimateSprites, "ImageAnimateSprites", engine::Component) {
    using I = ImageAnimateSprites;
    t.Field("sprites", &I::sprites)
        .Field("speed", &I::speed)
        .Field("indexing", &I::indexing)
        .Field("ignoreTimeScale", &I::ignoreTimeScale);
}
ENGINE_TYPE(AnimatedTextureUVs, "AnimatedTextureUVs", engine::Component) {
    using A = AnimatedTextureUVs;
    t.Field("_uvTieX", &A::_uvTieX).Field("_uvTieY", &A::_uvTieY).Field("_fps", &A::_fps);
}
ENGINE_TYPE(HideWorldCanvases, "HideWorldCanvases", engine::Component) {}
ENGINE_TYPE(TextRebuildOnEnable, "TextRebuildOnEnable", engine::Component) {
    t.Field("onFocusToo", &TextRebuildOnEnable::onFocusToo);
}
ENGINE_TYPE(UIActions, "UIActions", engine::Component) {
    t.Method("OpenURL", &UIActions::OpenURL).Method("QuitApplication", &UIActions::QuitApplication);
}
