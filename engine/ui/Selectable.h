/*
 * Puts the interactive widgets on one shared base: Selectable holds the pointer flags, colours and
 * sprites, and Button, Toggle, Slider and Scrollbar add the event interfaces they need for clicks
 * or drags. In the three widgets with a value, the public value setters go through a private Set,
 * whose notify argument separates the reporting setters from the WithoutNotify ones. Listeners
 * come in two forms: Event members for code and, on Button, Toggle and Slider, PersistentCall
 * lists for calls stored in content. Graphics, rectangles and groups that belong to other objects
 * are held through Ref fields, which do not keep them alive.
 */
#pragma once
// Widgets that react to the pointer: the Selectable base (interactable, colour tint or sprite swap on its
// target graphic), Button (click listeners), Toggle and ToggleGroup, Slider and Scrollbar.
//   button->onClick.Add(this, &Shop::OnBuy);         // or a lambda; skipped once `this` is destroyed
//   toggle->onValueChanged += [](bool on) { ... };
//   slider->SetValueWithoutNotify(0.5f);

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Graphic;
class Image;
class RectTransform;
class ToggleGroup;

// Picks which data a state change uses: ColorTint goes with ColorBlock and SpriteSwap with
// SpriteState.
enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };

// By default highlighted and selected look the same, and disabled is the pressed grey at about
// half opacity, so a tint alone does not tell the first two apart.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
    float colorMultiplier = 1.f;
    float fadeDuration = 0.1f;
};

struct SpriteState {
    Ref<Sprite> highlightedSprite;
    Ref<Sprite> pressedSprite;
    Ref<Sprite> selectedSprite;
    Ref<Sprite> disabledSprite;
};

// A call set up in content: a method by name on an object, with an optional argument.
struct PersistentCall {
    Ref<Object> target;
    // Kept as text, so renaming the method on the target's type means the stored calls have to be
    // changed too.
    std::string method;
    // Dynamic: the widget's new value (a toggle's bool, a slider's float).
    enum class Mode { Void = 0, Bool = 1, Int = 2, Float = 3, String = 4, Dynamic = 5 } mode = Mode::Void;
    // One slot for each fixed-argument mode. Void needs none of them, and Dynamic takes its value
    // from the argument of Invoke instead.
    bool boolArgument = false;
    int intArgument = 0;
    float floatArgument = 0.f;
    std::string stringArgument;
    // For events that carry no value, such as a click: passes an empty MethodArg.
    void Invoke() const { Invoke(MethodArg()); }
    void Invoke(const MethodArg& dynamicValue) const;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    // No field holds this state; ask GetCurrentSelectionState for it, as the class itself stores
    // only the separate flags.
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    Selectable();
    bool GetInteractable() const { return interactable_; }
    // Stores the flag and starts no transition here. IsInteractable can still be false after
    // setting this to true, since the canvas groups above count as well.
    void SetInteractable(bool on) { interactable_ = on; }
    // Own flag and every canvas group above.
    bool IsInteractable() const;
    Transition GetTransition() const { return transition_; }
    void SetTransition(Transition t) { transition_ = t; }
    const ColorBlock& GetColors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    Graphic* GetTargetGraphic() const;
    void SetTargetGraphic(Graphic* g) { targetGraphic_ = g; }
    Image* GetImage() const;
    RectTransform* GetRectTransform() const { return RectTransform::Of(this); }
    SpriteState spriteState;

    SelectionState GetCurrentSelectionState() const;
    // This and IsHighlighted return the raw pointer flags, whatever the interactable flag says.
    bool IsPressed() const { return pressed_; }
    bool IsHighlighted() const { return hovered_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    // Applies the transition for the current state (instantly or fading).
    void DoStateTransition(bool instant);

private:
    ENGINE_REFLECTED;
    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    Ref<Graphic> targetGraphic_;
    bool pressed_ = false, hovered_ = false;
    // Both start as opaque white, equal to the default normalColor, so with default colours a new
    // widget begins in its normal look.
    Color tintFrom_{1, 1, 1, 1}, tintTo_{1, 1, 1, 1};
    float tintTime_ = 0.f;
    bool started_ = false;
    // A Ref alone does not keep the sprite alive, which is why the shared pointer below it is
    // needed when the image owns its sprite.
    Ref<Sprite> baseSprite_;
    std::shared_ptr<Sprite> baseSpriteOwner_;  // an image-owned base sprite must outlive the swap
};

class Button : public Selectable, public IPointerClickHandler {
public:
    // Carries no value, so a handler takes no arguments.
    Event<> onClick;
    std::vector<PersistentCall> onClickCalls;  // set up in content; run after the code listeners

    void OnPointerClick(PointerEventData& e) override;
    // Clicks as the pointer would (when active and interactable).
    void Press();

private:
    ENGINE_REFLECTED;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None = 0, Fade = 1 };
    Event<bool> onValueChanged;
    std::vector<PersistentCall> onValueChangedCalls;  // set up in content; run after the code listeners
    ToggleTransition toggleTransition = ToggleTransition::Fade;

    bool GetIsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    // Use this to bring the widget in line with a model, so that the change does not come back
    // through onValueChanged.
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    Graphic* GetGraphic() const;
    void SetGraphic(Graphic* g);
    ToggleGroup* GetGroup() const { return group_.Get(); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    ENGINE_REFLECTED;
    // Gives the group access to Set, which takes the same notify flag as NotifyToggleOn and
    // SetAllTogglesOff.
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowMark();

    // A new toggle starts on, so code that wants an unchecked box has to turn it off.
    bool isOn_ = true;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
public:
    // The group overrides no frame methods and acts only when it is called, so it asks for no
    // frame callbacks.
    ToggleGroup() { SetFrameCallbacks(0); }
    bool allowSwitchOff = false;

    // Turns the others off (they report the change).
    void NotifyToggleOn(Toggle* on, bool notify = true);
    bool AnyTogglesOn() const;
    // The result holds raw pointers, unlike toggles_, so use it at once rather than keeping it
    // while toggles may be destroyed.
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);

private:
    ENGINE_REFLECTED;
    std::vector<Ref<Toggle>> toggles_;
};

// Values 0 and 1 are horizontal, 2 and 3 vertical, and the odd ones run backwards.
// Scrollbar::Direction has the same names and numbers.
enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    Event<float> onValueChanged;
    std::vector<PersistentCall> onValueChangedCalls;  // set up in content; run after the code listeners

    float GetValue() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float GetNormalizedValue() const;
    void SetNormalizedValue(float n);
    float GetMinValue() const { return minValue_; }
    float GetMaxValue() const { return maxValue_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool GetWholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool w);
    SliderDirection GetDirection() const { return direction_; }
    void SetDirection(SliderDirection d);
    RectTransform* GetFillRect() const { return fillRect_.Get(); }
    void SetFillRect(RectTransform* r);
    RectTransform* GetHandleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    // Lets a drag begin without the pointer first travelling the threshold distance, so the handle
    // follows small movements too.
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void Update() override;
    // Places the fill and the handle for the current value.
    void UpdateVisuals();

private:
    ENGINE_REFLECTED;
    void Set(float v, bool notify);
    float ClampValue(float v) const;
    void UpdateDrag(const PointerEventData& e);
    int Axis() const;
    bool Reversed() const;

    float minValue_ = 0.f, maxValue_ = 1.f;
    bool wholeNumbers_ = false;
    // Equals the default minimum, so a new slider starts in range and, going left to right, at its
    // left end.
    float value_ = 0.f;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
};

class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    // Matches SliderDirection number for number but is a type of its own, so passing one for the
    // other needs a cast.
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    Event<float> onValueChanged;

    float GetValue() const;
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float GetSize() const { return size_; }
    void SetSize(float s);
    int GetNumberOfSteps() const { return numberOfSteps_; }
    // Only stores the count; the current value is not moved to a step here.
    void SetNumberOfSteps(int n) { numberOfSteps_ = n; }
    Direction GetDirection() const { return direction_; }
    void SetDirection(Direction d) { direction_ = d; }
    RectTransform* GetHandleRect() const { return handleRect_.Get(); }
    void SetHandleRect(RectTransform* r);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void Update() override;
    void UpdateVisuals();

private:
    ENGINE_REFLECTED;
    void Set(float v, bool notify);
    void UpdateDrag(const PointerEventData& e);
    // Gives 0 for horizontal and 1 for vertical: TopToBottom fails both comparisons and so gives
    // 1.
    int Axis() const {
        return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    }
    // True where the value grows against the axis. UI y points up, so TopToBottom is the reversed
    // vertical direction and BottomToTop the plain one.
    bool Reversed() const {
        return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    }

    float value_ = 0.f;
    float size_ = 0.2f;
    int numberOfSteps_ = 0;
    Direction direction_ = Direction::LeftToRight;
    Ref<RectTransform> handleRect_;
    Vec2 dragOffset_{0.f};
};

}  // namespace engine::ui
