/*
 * Implements clickable controls on a shared base that turns press, hover and interactable state
 * into a tint or sprite. Pointer handlers set flags and call DoStateTransition, and Update calls
 * it again each frame and advances the fade. Toggles, sliders and scrollbars funnel value changes
 * through a Set method that stores the value and refreshes the visuals before telling listeners.
 * Calls configured as data run through PersistentCall::Invoke, after the listeners added in code.
 * Derived classes that override OnEnable, OnDisable, Update or OnPointerDown also call the base
 * version, which keeps the visual state going.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Picks the argument by mode, then looks for a receiver: the built-in switches first, then the
// target itself, then the components of its object. The first match gets the call and ends the
// search; if none matches, a warning is logged. A lost target or empty method name is silently
// ignored.
void PersistentCall::Invoke(const MethodArg& dynamicValue) const {
    Object* o = target.Get();
    if (!o || method.empty()) return;
    MethodArg arg;
    // Used by SetActive and SetEnabled alone. The stored boolArgument applies in every mode except
    // a Dynamic call that carries a bool, so a toggle can pass its own state while a slider's
    // float leaves the stored value in force.
    bool flag = boolArgument;
    switch (mode) {
        case Mode::Void:
            break;
        case Mode::Dynamic:
            arg = dynamicValue;
            if (const bool* b = std::get_if<bool>(&dynamicValue.value)) flag = *b;
            break;
        case Mode::Bool:
            arg = MethodArg(boolArgument);
            break;
        case Mode::Int:
            arg = MethodArg(intArgument);
            break;
        case Mode::Float:
            arg = MethodArg(floatArgument);
            break;
        case Mode::String:
            arg = MethodArg(stringArgument);
            break;
    }
    // The switches every object and component has, which content calls most.
    auto* asComponent = dynamic_cast<Component*>(o);
    auto* asObject = dynamic_cast<GameObject*>(o);
    // A component has no active state of its own here, so SetActive on one switches its whole
    // object.
    if (method == "SetActive" && (asObject || asComponent)) {
        (asObject ? asObject : asComponent->GetGameObject())->SetActive(flag);
        return;
    }
    if (method == "SetEnabled" && asComponent) {
        asComponent->SetEnabled(flag);
        return;
    }
    if (asObject) {
        // For an object target, the first component that has the method receives the call; later
        // ones with the same method are not called.
        for (Component* c : asObject->GetComponents<Component>())
            if (Reflection::HasMethod(c, method)) {
                Reflection::CallMethod(c, method, arg);
                return;
            }
        Log::Warning("Button: {} has no method {}", o->GetName(), method);
        return;
    }
    // A component named as target may mean a method on any component of its object.
    if (Reflection::HasMethod(o, method)) {
        Reflection::CallMethod(o, method, arg);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(o))
        for (Component* other : c->GetGameObject()->GetComponents<Component>())
            if (Reflection::HasMethod(other, method)) {
                Reflection::CallMethod(other, method, arg);
                return;
            }
    Log::Warning("Button: {} has no method {}", o->GetName(), method);
}

// ---- Selectable ----

Selectable::Selectable() {
    SetFrameCallbacks(kUpdate);
}

// Both the control's own switch and the canvas groups that apply to its object must allow
// interaction.
bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::InteractableFor(GetGameObject());
}

Graphic* Selectable::GetTargetGraphic() const {
    return targetGraphic_.Get();
}

// Null when the target graphic is missing or is some other kind of graphic, which leaves sprite
// swapping without effect.
Image* Selectable::GetImage() const {
    return dynamic_cast<Image*>(targetGraphic_.Get());
}

// The order of tests is the priority: disabled beats pressed, and pressed beats hovered. A control
// held down while the pointer slides off therefore still counts as pressed.
Selectable::SelectionState Selectable::GetCurrentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressed_) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnEnable() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
    // The base sprite is taken only once. Taking it on each enable could pick up a swapped sprite,
    // such as the pressed one, as the normal look.
    if (Image* img = GetImage(); img && !baseSprite_) {
        baseSprite_ = img->GetSprite();
        baseSpriteOwner_ = img->GetSpriteOwner();
    }
    // Makes the first Update after enabling apply its state without a fade.
    started_ = false;
    DoStateTransition(true);
}

// Clears the pointer flags so that the control doesn't come back pressed or hovered, and returns a
// tinted graphic to plain white.
void Selectable::OnDisable() {
    pressed_ = hovered_ = false;
    if (Graphic* g = targetGraphic_.Get(); g && transition_ == Transition::ColorTint)
        g->SetTint(Color(1, 1, 1, 1));
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsInteractable()) return;
    pressed_ = true;
    DoStateTransition(false);
}

// Interactability is not checked here, so a control disabled in the middle of a press still lets
// go of it.
void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    pressed_ = false;
    DoStateTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    DoStateTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    DoStateTransition(false);
}

// Applies the look of the current state. It is called every frame from Update, so both branches
// return early when the wanted look is already set. An instant call skips that test for tints,
// which re-enabling needs because OnDisable resets the tint but leaves tintTo_ as it was.
void Selectable::DoStateTransition(bool instant) {
    Graphic* g = targetGraphic_.Get();
    const SelectionState s = GetCurrentSelectionState();
    if (transition_ == Transition::ColorTint && g) {
        Color c = colors_.normalColor;
        switch (s) {
            case SelectionState::Normal:
                break;
            case SelectionState::Highlighted:
                c = colors_.highlightedColor;
                break;
            case SelectionState::Pressed:
                c = colors_.pressedColor;
                break;
            case SelectionState::Selected:
                c = colors_.selectedColor;
                break;
            case SelectionState::Disabled:
                c = colors_.disabledColor;
                break;
        }
        c = c * colors_.colorMultiplier;
        if (c == tintTo_ && !instant) return;
        // Starting from the tint now shown lets a new fade take over halfway through an old one
        // without a jump.
        tintFrom_ = g->GetTint();
        tintTo_ = c;
        tintTime_ = 0.f;
        if (instant || colors_.fadeDuration <= 0.f) {
            g->SetTint(c);
            // Marks the fade as finished, so Update doesn't run it.
            tintTime_ = colors_.fadeDuration;
            tintFrom_ = c;
        }
    } else if (transition_ == Transition::SpriteSwap) {
        if (Image* img = GetImage()) {
            // The base sprite is the fallback for states that have no sprite of their own.
            Sprite* sp = baseSprite_.Get();
            if (s == SelectionState::Highlighted && spriteState.highlightedSprite)
                sp = spriteState.highlightedSprite.Get();
            if (s == SelectionState::Pressed && spriteState.pressedSprite)
                sp = spriteState.pressedSprite.Get();
            if (s == SelectionState::Disabled && spriteState.disabledSprite)
                sp = spriteState.disabledSprite.Get();
            if (sp == img->GetSprite()) return;
            // If the base sprite came with a shared owner, the owner is handed back rather than
            // the bare pointer, so the image shares ownership again.
            if (sp && sp == baseSpriteOwner_.get())
                img->SetSprite(baseSpriteOwner_);
            else
                img->SetSprite(sp);
        }
    }
}

void Selectable::Update() {
    // Interactability may change through canvas groups without telling us.
    DoStateTransition(!started_);
    started_ = true;
    Graphic* g = targetGraphic_.Get();
    if (transition_ == Transition::ColorTint && g && tintTime_ < colors_.fadeDuration) {
        // Unscaled time lets the fade run while game time is slowed or stopped. With a
        // fadeDuration of 0.1, a frame of 0.02 s moves the tint 20 percent of the way.
        tintTime_ += Time::UnscaledDeltaTime();
        const float t = colors_.fadeDuration > 0.f ? std::min(tintTime_ / colors_.fadeDuration, 1.f) : 1.f;
        g->SetTint(Colors::Lerp(tintFrom_, tintTo_, t));
    }
}

// ---- Button ----

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
    // Loops over a copy, since a call may change the list it came from.
    for (const PersistentCall& c : std::vector<PersistentCall>(onClickCalls))
        c.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left) return;
    Press();
}

// ---- Toggle ----

Graphic* Toggle::GetGraphic() const {
    return graphic_.Get();
}

// Brings the new graphic's visibility in line with the current state.
void Toggle::SetGraphic(Graphic* g) {
    graphic_ = g;
    ShowMark();
}

// Leaves the old group before joining the new one. A disabled toggle only stores the reference;
// OnEnable registers it later.
void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = g;
    if (g && IsActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->RegisterToggle(this);
        // Passing false switches the others off without events, so enabling a toggle that is
        // already on doesn't look like a user's change.
        if (isOn_) g->NotifyToggleOn(this, false);
    }
    ShowMark();
}

// Leaving the group keeps a disabled toggle from counting as the one that is on. isOn_ is kept,
// and OnEnable joins the group again.
void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::ShowMark() {
    if (Graphic* g = graphic_.Get()) g->CrossFadeAlpha(isOn_ ? 1.f : 0.f);
}

// Group rules apply only while both the group and this toggle are active and enabled. Setting the
// present value does nothing, which also stops listeners that set the same value back from
// looping.
void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group_.Get();
    const bool grouped = g && g->IsActiveAndEnabled() && IsActiveAndEnabled();
    // In a group that must keep one on, the last one on stays on.
    if (grouped && !on && !g->allowSwitchOff) {
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles())
            otherOn = otherOn || t != this;
        if (!otherOn) return;
    }
    isOn_ = on;
    ShowMark();
    // isOn_ is already true here, and the others are switched off before this toggle's own event.
    // If A is on and B is set on, listeners hear A's false first and then B's true.
    if (grouped && on) g->NotifyToggleOn(this, notify);
    if (notify) {
        onValueChanged.Invoke(isOn_);
        for (const PersistentCall& c : std::vector<PersistentCall>(onValueChangedCalls))
            c.Invoke(MethodArg(isOn_));
    }
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

// Registering twice is harmless; SetGroup and OnEnable can both reach this for the same toggle.
void ToggleGroup::RegisterToggle(Toggle* t) {
    for (const auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.emplace_back(t);
}

// Also clears out references whose toggles no longer exist.
void ToggleGroup::UnregisterToggle(Toggle* t) {
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

// Writes isOn_ directly instead of calling Set, because Set could refuse to switch a toggle off
// when allowSwitchOff is false. It works on a copy of the list, as listeners may register or
// unregister toggles, and it checks each reference when its turn comes.
void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (const Ref<Toggle>& r : std::vector<Ref<Toggle>>(toggles_)) {
        Toggle* t = r.Get();
        if (!t || t == on || !t->isOn_) continue;
        t->isOn_ = false;
        t->ShowMark();
        if (notify) {
            t->onValueChanged.Invoke(false);
            for (const PersistentCall& c : std::vector<PersistentCall>(t->onValueChangedCalls))
                c.Invoke(MethodArg(false));
        }
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

// Lists the registered toggles that are on, in registration order. Disabled toggles have
// unregistered and so are missing. The result is a snapshot of plain pointers, not meant to be
// kept.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_)
        if (r && r->isOn_) out.push_back(r.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool old = allowSwitchOff;
    // The loop doesn't need this itself, as it writes isOn_ directly. It lets listeners switch
    // toggles off through Set while the group is being emptied; the old setting is put back at the
    // end.
    allowSwitchOff = true;
    for (Toggle* t : ActiveToggles()) {
        t->isOn_ = false;
        t->ShowMark();
        if (notify) {
            t->onValueChanged.Invoke(false);
            for (const PersistentCall& c : std::vector<PersistentCall>(t->onValueChangedCalls))
                c.Invoke(MethodArg(false));
        }
    }
    allowSwitchOff = old;
}

// ---- Slider ----

int Slider::Axis() const {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

// True when the value grows toward the lower coordinate, left or down.
bool Slider::Reversed() const {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

// Accepts limits given in either order, since std::clamp needs the lower one first. NaN would pass
// through the clamp, so it is replaced by the lower limit beforehand.
float Slider::ClampValue(float v) const {
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

// Clamps again on reading, because value_ can also be filled in as a registered field without
// passing through Set.
float Slider::GetValue() const {
    return ClampValue(value_);
}

// Works for a falling range too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25. Equal
// limits would divide by zero, so they give 0.
float Slider::GetNormalizedValue() const {
    if (minValue_ == maxValue_) return 0.f;
    return std::clamp((GetValue() - minValue_) / (maxValue_ - minValue_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(n, 0.f, 1.f));
}

// Runs the value through the new range, which can change it and raise the event: with a value of
// 3, a new minimum of 5 below the maximum moves it to 5.
void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool w) {
    wholeNumbers_ = w;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(SliderDirection d) {
    direction_ = d;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* r) {
    fillRect_ = r;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

// Stores the value and updates the visuals before notifying, so listeners that read the slider see
// the new state. The visuals are refreshed even if the value stays the same, since the range
// around it may have changed.
void Slider::Set(float v, bool notify) {
    const float nv = ClampValue(v);
    const float before = value_;
    value_ = nv;
    UpdateVisuals();
    if (before != nv && notify) {
        onValueChanged.Invoke(nv);
        for (const PersistentCall& c : std::vector<PersistentCall>(onValueChangedCalls))
            c.Invoke(MethodArg(nv));
    }
}

// Positions fill and handle through their anchors, which are fractions of the parent, so they
// follow when the parent is resized. Anchors are written only when different because this runs
// every frame.
void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float n = GetNormalizedValue();
    if (RectTransform* fill = fillRect_.Get()) {
        Image* img = fill->GetComponent<Image>();
        Vec2 amin = fill->GetAnchorMin(), amax = fill->GetAnchorMax();
        // A filled image shows the amount by itself, so its rectangle spans the full length;
        // shrinking it as well would apply the value twice.
        if (img && img->GetType() == ImageType::Filled) {
            img->SetFillAmount(n);
            amin[axis] = 0.f;
            amax[axis] = 1.f;
        } else if (Reversed()) {
            // Reversed fill grows from the far end: n = 0.25 covers 0.75 to 1.
            amin[axis] = 1.f - n;
            amax[axis] = 1.f;
        } else {
            amin[axis] = 0.f;
            amax[axis] = n;
        }
        if (fill->GetAnchorMin() != amin) fill->SetAnchorMin(amin);
        if (fill->GetAnchorMax() != amax) fill->SetAnchorMax(amax);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        Vec2 amin = handle->GetAnchorMin(), amax = handle->GetAnchorMax();
        // Both anchors sit at one point, so the handle keeps its own length along this axis.
        amin[axis] = amax[axis] = Reversed() ? 1.f - n : n;
        if (handle->GetAnchorMin() != amin) handle->SetAnchorMin(amin);
        if (handle->GetAnchorMax() != amax) handle->SetAnchorMax(amax);
    }
}

// Measures the pointer against the handle's parent, or the fill's parent if there is no handle. In
// an area from -100 to 100, a pointer at 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
void Slider::UpdateDrag(const PointerEventData& e) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect_.Get()) area = h->GetParentRect();
    if (!area)
        if (RectTransform* f = fillRect_.Get()) area = f->GetParentRect();
    if (!area) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, e.GetPressEventCamera(),
                                                                  local))
        return;
    const Rect r = area->GetRect();
    const int axis = Axis();
    const float size = r.Size()[axis];
    if (size <= 0.f) return;
    float n = std::clamp((local[axis] - r.Min()[axis]) / size, 0.f, 1.f);
    if (Reversed()) n = 1.f - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    // A press moves the value at once, without waiting for a drag.
    UpdateDrag(e);
}

// Checked on each event, because the slider may be disabled while a drag is under way.
void Slider::OnDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Slider::Update() {
    Selectable::Update();
    // Repeated every frame to pick up fields or images changed without going through the setters.
    UpdateVisuals();
}

// ---- Scrollbar ----

float Scrollbar::GetValue() const {
    float v = std::clamp(value_, 0.f, 1.f);
    if (numberOfSteps_ > 1)
        v = std::round(v * static_cast<float>(numberOfSteps_ - 1)) / static_cast<float>(numberOfSteps_ - 1);
    return v;
}

void Scrollbar::SetSize(float s) {
    size_ = std::clamp(s, 0.f, 1.f);
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* r) {
    handleRect_ = r;
    UpdateVisuals();
}

// Compares the snapped values, so movement within one step raises no event.
void Scrollbar::Set(float v, bool notify) {
    const float before = GetValue();
    value_ = std::isnan(v) ? 0.f : v;
    const float after = GetValue();
    UpdateVisuals();
    if (before != after && notify) onValueChanged.Invoke(after);
}

void Scrollbar::UpdateVisuals() {
    RectTransform* h = handleRect_.Get();
    if (!h) return;
    const int axis = Axis();
    // The handle travels only the part of the track it doesn't cover. With size 0.25 and value 0.2
    // it moves 0.15 and spans 0.15 to 0.4; reversed, it spans 0.6 to 0.85.
    const float movement = std::clamp(GetValue(), 0.f, 1.f) * (1.f - size_);
    Vec2 amin = h->GetAnchorMin(), amax = h->GetAnchorMax();
    if (Reversed()) {
        amin[axis] = 1.f - movement - size_;
        amax[axis] = 1.f - movement;
    } else {
        amin[axis] = movement;
        amax[axis] = movement + size_;
    }
    if (h->GetAnchorMin() != amin) h->SetAnchorMin(amin);
    if (h->GetAnchorMax() != amax) h->SetAnchorMax(amax);
}

void Scrollbar::UpdateDrag(const PointerEventData& e) {
    RectTransform* h = handleRect_.Get();
    RectTransform* area = h ? h->GetParentRect() : nullptr;
    if (!area) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, e.GetPressEventCamera(),
                                                                  local))
        return;
    const Rect r = area->GetRect();
    const int axis = Axis();
    const float remaining = r.Size()[axis] * (1.f - size_);
    // A handle as long as its track has nowhere to go, and dividing by zero is avoided.
    if (remaining <= 0.f) return;
    // The handle's lower edge follows the pointer minus where the handle was grabbed.
    const float corner = local[axis] - dragOffset_[axis] - r.Min()[axis] - r.Size()[axis] * size_ * 0.5f;
    float v = std::clamp(corner / remaining, 0.f, 1.f);
    if (Reversed()) v = 1.f - v;
    SetValue(v);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // Reset before any return, so a grab from an earlier press can't shift this one.
    dragOffset_ = Vec2(0.f);
    if (e.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    RectTransform* h = handleRect_.Get();
    // Pressing the handle only records where it was grabbed and leaves the value alone, so the
    // handle doesn't jump to centre itself on the pointer.
    if (h && RectTransformUtility::RectangleContainsScreenPoint(h, e.position, e.GetPressEventCamera())) {
        Vec2 local;
        if (RectTransformUtility::ScreenPointToLocalPointInRectangle(h, e.position, e.GetPressEventCamera(),
                                                                     local))
            dragOffset_ = local - h->GetRect().Center();
        return;
    }
    UpdateDrag(e);  // a press beside the handle moves it there
}

// Nothing to do: OnPointerDown has already recorded the grab.
void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& e) {
    if (e.button != InputButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e);
}

void Scrollbar::Update() {
    Selectable::Update();
    UpdateVisuals();
}

}  // namespace engine::ui

ENGINE_ENUM(engine::ui::Transition, "Selectable.Transition", {"None", 0}, {"ColorTint", 1}, {"SpriteSwap", 2},
            {"Animation", 3});
ENGINE_ENUM(engine::ui::PersistentCall::Mode, "PersistentCall.Mode", {"Void", 0}, {"Bool", 1}, {"Int", 2},
            {"Float", 3}, {"String", 4}, {"Dynamic", 5});
ENGINE_ENUM(engine::ui::SliderDirection, "Slider.Direction", {"LeftToRight", 0}, {"RightToLeft", 1},
            {"BottomToTop", 2}, {"TopToBottom", 3});
ENGINE_ENUM(engine::ui::Scrollbar::Direction, "Scrollbar.Direction", {"LeftToRight", 0}, {"RightToLeft", 1},
            {"BottomToTop", 2}, {"TopToBottom", 3});
ENGINE_ENUM(engine::ui::Toggle::ToggleTransition, "Toggle.ToggleTransition", {"None", 0}, {"Fade", 1});

ENGINE_STRUCT(engine::ui::ColorBlock, "ColorBlock") {
    using C = engine::ui::ColorBlock;
    t.Field("normalColor", &C::normalColor);
    t.Field("highlightedColor", &C::highlightedColor);
    t.Field("pressedColor", &C::pressedColor);
    t.Field("selectedColor", &C::selectedColor);
    t.Field("disabledColor", &C::disabledColor);
    t.Field("colorMultiplier", &C::colorMultiplier);
    t.Field("fadeDuration", &C::fadeDuration);
}

ENGINE_STRUCT(engine::ui::SpriteState, "SpriteState") {
    using S = engine::ui::SpriteState;
    t.Field("highlightedSprite", &S::highlightedSprite);
    t.Field("pressedSprite", &S::pressedSprite);
    t.Field("selectedSprite", &S::selectedSprite);
    t.Field("disabledSprite", &S::disabledSprite);
}

// Each mode reads its own argument field, but boolArgument also feeds SetActive and SetEnabled in
// the other modes.
ENGINE_STRUCT(engine::ui::PersistentCall, "PersistentCall") {
    using P = engine::ui::PersistentCall;
    t.Field("target", &P::target);
    t.Field("method", &P::method);
    t.Field("mode", &P::mode);
    t.Field("boolArgument", &P::boolArgument);
    t.Field("intArgument", &P::intArgument);
    t.Field("floatArgument", &P::floatArgument);
    t.Field("stringArgument", &P::stringArgument);
}

ENGINE_TYPE(engine::ui::Selectable, "UI.Selectable", engine::Component) {
    using S = engine::ui::Selectable;
    t.Field("interactable", &S::interactable_);
    t.Field("transition", &S::transition_);
    t.Field("colors", &S::colors_);
    t.Field("targetGraphic", &S::targetGraphic_);
    t.Field("spriteState", &S::spriteState);
}

ENGINE_TYPE(engine::ui::Button, "UI.Button", engine::ui::Selectable) {
    // The registered onClick is the list of configured calls, not the event of the same name that
    // code subscribes to.
    t.Field("onClick", &engine::ui::Button::onClickCalls);
    t.Method("Press", &engine::ui::Button::Press);
}

ENGINE_TYPE(engine::ui::Toggle, "UI.Toggle", engine::ui::Selectable) {
    using T = engine::ui::Toggle;
    // Written without going through Set; OnEnable then brings the mark and the group into line.
    t.Field("isOn", &T::isOn_);
    t.Field("graphic", &T::graphic_);
    t.Field("group", &T::group_);
    t.Field("toggleTransition", &T::toggleTransition);
    t.Field("onValueChanged", &T::onValueChangedCalls);
}

ENGINE_TYPE(engine::ui::ToggleGroup, "UI.ToggleGroup", engine::Component) {
    t.Field("allowSwitchOff", &engine::ui::ToggleGroup::allowSwitchOff);
}

ENGINE_TYPE(engine::ui::Slider, "UI.Slider", engine::ui::Selectable) {
    using S = engine::ui::Slider;
    t.Field("minValue", &S::minValue_);
    t.Field("maxValue", &S::maxValue_);
    t.Field("wholeNumbers", &S::wholeNumbers_);
    t.Field("value", &S::value_);
    t.Field("direction", &S::direction_);
    t.Field("fillRect", &S::fillRect_);
    t.Field("handleRect", &S::handleRect_);
    t.Field("onValueChanged", &S::onValueChangedCalls);
    // Registered so that a PersistentCall can set the slider by method name.
    t.Method("SetValue", &S::SetValue);
}

ENGINE_TYPE(engine::ui::Scrollbar, "UI.Scrollbar", engine::ui::Selectable) {
    using S = engine::ui::Scrollbar;
    t.Field("value", &S::value_);
    t.Field("size", &S::size_);
    t.Field("numberOfSteps", &S::numberOfSteps_);
    t.Field("direction", &S::direction_);
    t.Field("handleRect", &S::handleRect_);
}
