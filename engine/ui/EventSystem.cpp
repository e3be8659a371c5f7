/*
 * Turns one pointer's state per frame into calls on the handler interfaces. Process reads the
 * input and hands it to ProcessPointer, which raycasts and then runs press, hover, drag, scroll
 * and release in that order. These steps share pointer_ and pressed_, so what Press records
 * decides what Drag and Release do in later frames. Between frames the object pointers are kept as
 * weak references in a side table and restored at the start of the next call. For the raycast,
 * each active GraphicRaycaster appends its hits and RaycastAll sorts them front to back.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

namespace {
// Kept in the order of enabling, which is why Current can take the last entry; disabling that one
// makes the previous one current again.
std::vector<EventSystem*>& Systems() {
    static std::vector<EventSystem*> all;
    return all;
}
std::vector<GraphicRaycaster*>& Raycasters() {
    static std::vector<GraphicRaycaster*> all;
    return all;
}
// Presses on the same object must be closer together than this, in unscaled time, to raise the
// click count.
constexpr float kDoubleClickTime = 0.3f;

// Weak copies of what the pointer data points at, so objects destroyed between frames read as null.
struct Held {
    Ref<GameObject> enter, press, rawPress, lastPress, drag, currentGo, pressGo;
    Ref<Graphic> currentGraphic, pressGraphic;
    Ref<GraphicRaycaster> currentModule, pressModule;
    std::vector<Ref<GameObject>> hovered;
};
// Keyed by the address of the event system, so an entry has to go when its system is destroyed; a
// later one at the same address would otherwise inherit it.
std::vector<std::pair<const EventSystem*, Held>>& HeldTable() {
    static std::vector<std::pair<const EventSystem*, Held>> t;
    return t;
}
// Creates the entry on first use. The reference is valid until the table next grows or loses an
// entry.
Held& HeldFor(const EventSystem* es) {
    auto& t = HeldTable();
    for (auto& [k, v] : t)
        if (k == es) return v;
    t.push_back({es, Held{}});
    return t.back().second;
}
void DropHeld(const EventSystem* es) {
    std::erase_if(HeldTable(), [es](const auto& p) { return p.first == es; });
}
// If the object is gone the whole result is reset. Otherwise just the pointers are refreshed, and
// distance, depth and positions keep their values from the press.
void Restore(RaycastResult& r, const Ref<GameObject>& go, const Ref<Graphic>& g,
             const Ref<GraphicRaycaster>& m) {
    if (!go) {
        r = RaycastResult{};
        return;
    }
    r.gameObject = go.Get();
    r.graphic = g.Get();
    r.module = m.Get();
}
}  // namespace

// Null means either that the press hit nothing or that it hit an overlay canvas, whose world units
// are screen pixels.
Camera* PointerEventData::GetPressEventCamera() const {
    return pointerPressRaycast.module ? pointerPressRaycast.module->GetEventCamera() : nullptr;
}

Camera* PointerEventData::GetEnterEventCamera() const {
    return pointerCurrentRaycast.module ? pointerCurrentRaycast.module->GetEventCamera() : nullptr;
}

EventSystem::EventSystem() {
    SetFrameCallbacks(0);
}

EventSystem::~EventSystem() {
    if (registered_) std::erase(Systems(), this);
    DropHeld(this);
}

EventSystem* EventSystem::Current() {
    auto& s = Systems();
    return s.empty() ? nullptr : s.back();
}

void EventSystem::OnEnable() {
    if (!registered_) Systems().push_back(this);
    registered_ = true;
    EnsureUiSystem(*this);
}

void EventSystem::OnDisable() {
    if (registered_) std::erase(Systems(), this);
    registered_ = false;
    // ProcessPointer may not run again while disabled, so the last answer must not linger.
    overUi_ = false;
}

// The id is ignored because a single pointer is tracked. The answer is that of the latest
// ProcessPointer call.
bool EventSystem::IsPointerOverGameObject(int) const {
    return overUi_;
}

bool EventSystem::IsPointerOverUi() {
    const EventSystem* es = Current();
    return es && es->IsPointerOverGameObject();
}

// Clears the results first, so without a UI system the caller gets an empty list and not its old
// contents.
void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    UiSystem* ui = UiSystem::Find();
    if (!ui) return;
    // Collected once and shared, so the raycasters need not each gather the graphics again.
    const std::vector<UiDrawEntry> drawn = ui->CollectGraphics();
    // The loop runs over a copy, so a raycaster joining or leaving the list cannot invalidate the
    // iteration.
    for (GraphicRaycaster* r : std::vector<GraphicRaycaster*>(Raycasters()))
        if (r->IsActiveAndEnabled()) r->Raycast(data.position, results, drawn);
    // Rank decides first, then sorting order, then depth, larger values in front; distance only
    // breaks the remaining ties, nearer first. Within one rank, order 5 at depth 0 therefore beats
    // order 0 at depth 9. A stable sort leaves full ties in the order they were appended.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.renderModeRank != b.renderModeRank) return a.renderModeRank > b.renderModeRank;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.distance < b.distance;
    });
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vec2& screen) const {
    PointerEventData d;
    d.position = screen;
    std::vector<RaycastResult> out;
    RaycastAll(d, out);
    return out;
}

// Only mouse button 0 is followed. Without an input state the pointer is treated as a mouse.
void EventSystem::Process() {
    const Vec3 p = Input::MousePosition();
    const InputState* in = InputState::Current();
    const bool touch = in && in->pointerIsTouch;
    ProcessPointer(Vec2(p.x, p.y), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0),
                   Input::MouseScrollDelta(), touch);
}

// pressed_ still holds last frame's state until Press or Release changes it, and the presence and
// delta tests below rely on that.
void EventSystem::ProcessPointer(const Vec2& position, bool pressedThisFrame, bool releasedThisFrame,
                                 const Vec2& scroll, bool touch) {
    Held& h = HeldFor(this);
    PointerEventData& e = pointer_;
    // Objects destroyed since the last frame are forgotten.
    e.pointerEnter = h.enter.Get();
    e.pointerPress = h.press.Get();
    e.rawPointerPress = h.rawPress.Get();
    e.lastPress = h.lastPress.Get();
    e.pointerDrag = h.drag.Get();
    Restore(e.pointerPressRaycast, h.pressGo, h.pressGraphic, h.pressModule);
    e.hovered.clear();
    for (const auto& r : h.hovered)
        if (r) e.hovered.push_back(r.Get());

    // A finger that is not on the screen is over nothing.
    const bool present = !touch || pressed_ || pressedThisFrame || releasedThisFrame;
    // For a new finger the stored position is where the last one lifted. Going from (100, 100) to
    // a touch at (500, 300) is no movement, so delta is zero and not (400, 200).
    e.delta = !touch || pressed_ ? position - e.position : Vec2(0.f);
    e.position = position;
    e.scrollDelta = scroll;
    e.used = false;
    std::vector<RaycastResult> hits;
    if (present) RaycastAll(e, hits);
    e.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    overUi_ = e.pointerCurrentRaycast.IsValid();
    GameObject* current = e.pointerCurrentRaycast.gameObject;

    if (pressedThisFrame) {
        e.eligibleForClick = true;
        // With no movement Drag returns at once, so a press cannot begin a drag in its own frame.
        e.delta = Vec2(0.f);
        e.dragging = false;
        e.useDragThreshold = true;
        e.pressPosition = position;
        e.pointerPressRaycast = e.pointerCurrentRaycast;
        // Enter handlers run before OnPointerDown, which matters for a finger that was over
        // nothing until now.
        HandleEnterExit(current);
        Press();
    }
    // On a press frame this normally changes nothing, as the call above has already made the
    // object current.
    HandleEnterExit(current);
    Drag();
    if (scroll != Vec2(0.f) && current)
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(current, [&](IScrollHandler& x) { x.OnScroll(e); });
    // Releasing after Drag lets the last movement reach OnDrag before OnEndDrag.
    if (releasedThisFrame) Release();
    // A lifted finger leaves what it was on (it still counts as over it for the rest of this frame).
    if (touch && releasedThisFrame && !pressed_) HandleEnterExit(nullptr);

    // Saved after all handlers have run, so that changes they made to the event data carry over to
    // the next frame.
    h.enter = e.pointerEnter;
    h.press = e.pointerPress;
    h.rawPress = e.rawPointerPress;
    h.lastPress = e.lastPress;
    h.drag = e.pointerDrag;
    h.pressGo = e.pointerPressRaycast.gameObject;
    h.pressGraphic = e.pointerPressRaycast.graphic;
    h.pressModule = e.pointerPressRaycast.module;
    h.hovered.clear();
    for (GameObject* g : e.hovered)
        h.hovered.emplace_back(g);
}

// Picks the objects that the rest of the gesture belongs to: the one pressed and, independently,
// the one that would be dragged.
void EventSystem::Press() {
    PointerEventData& e = pointer_;
    GameObject* current = e.pointerCurrentRaycast.gameObject;
    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        current, [&](IPointerDownHandler& x) { x.OnPointerDown(e); });
    // An object that handles clicks but not pointer-down must still be remembered as pressed, or
    // Release could not click it.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    const float now = Time::UnscaledTime();
    // Time is measured from press to press, and lastPress comes from Release. Presses at 1.0 and
    // 1.2 count 1 and 2; another at 1.6 is 0.4 later and starts again at 1.
    if (pressed && pressed == e.lastPress && now - e.clickTime < kDoubleClickTime)
        ++e.clickCount;
    else
        e.clickCount = 1;
    e.clickTime = now;
    e.pointerPress = pressed;
    e.rawPointerPress = current;
    pressed_ = true;
    // May be an ancestor of the pressed object, such as a draggable panel behind a button.
    e.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(current);
    // Sent before any movement, so the handler can clear useDragThreshold and have the drag begin
    // with the first pixel.
    if (e.pointerDrag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            e.pointerDrag, [&](IInitializePotentialDragHandler& x) { x.OnInitializePotentialDrag(e); });
}

void EventSystem::Drag() {
    PointerEventData& e = pointer_;
    if (!pressed_ || !e.pointerDrag || !e.IsPointerMoving()) return;
    if (!e.dragging) {
        const Vec2 d = e.position - e.pressPosition;
        const float t = static_cast<float>(dragThreshold_);
        // Squares are compared to avoid a root. With a threshold of 10, a move of (6, 8) gives 100
        // < 100, which is false, so reaching the threshold exactly starts the drag.
        if (e.useDragThreshold && d.x * d.x + d.y * d.y < t * t) return;
        ExecuteEvents::Execute<IBeginDragHandler>(e.pointerDrag,
                                                  [&](IBeginDragHandler& x) { x.OnBeginDrag(e); });
        e.dragging = true;
        e.eligibleForClick = false;  // a drag is never also a click, even on an object that takes both
    }
    // OnBeginDrag receives the event data by non-const reference and may have cleared the drag
    // target.
    if (!e.pointerDrag) return;
    // Once dragging, the press no longer ends in a click on another object.
    if (e.pointerPress != e.pointerDrag && e.pointerPress) {
        // The pressed object gets its OnPointerUp now; clearing pointerPress afterwards keeps
        // Release from sending a second one.
        ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress,
                                                  [&](IPointerUpHandler& x) { x.OnPointerUp(e); });
        e.eligibleForClick = false;
        e.pointerPress = nullptr;
        e.rawPointerPress = nullptr;
    }
    // The frame that begins a drag also reaches this call, so OnBeginDrag is followed at once by
    // the first OnDrag.
    ExecuteEvents::Execute<IDragHandler>(e.pointerDrag, [&](IDragHandler& x) { x.OnDrag(e); });
}

// The order is pointer up, then click or drop, then end of drag. A release with no press before it
// is ignored.
void EventSystem::Release() {
    PointerEventData& e = pointer_;
    if (!pressed_) return;
    pressed_ = false;
    GameObject* current = e.pointerCurrentRaycast.gameObject;
    if (e.pointerPress)
        ExecuteEvents::Execute<IPointerUpHandler>(e.pointerPress,
                                                  [&](IPointerUpHandler& x) { x.OnPointerUp(e); });
    // The handler is looked up again under the pointer, so sliding off the pressed object before
    // letting go gives no click.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(current);
    if (e.pointerPress && e.pointerPress == clickHandler && e.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(e.pointerPress,
                                                     [&](IPointerClickHandler& x) { x.OnPointerClick(e); });
    } else if (e.pointerDrag && e.dragging && current) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(current, [&](IDropHandler& x) { x.OnDrop(e); });
    }
    e.eligibleForClick = false;
    // Kept for the double-click test in Press. If a drag took over the press, pointerPress is null
    // and the older value stays.
    if (e.pointerPress) e.lastPress = e.pointerPress;
    e.pointerPress = nullptr;
    e.rawPointerPress = nullptr;
    // Comes after OnDrop, so the drop target can still read pointerDrag and dragging.
    if (e.pointerDrag && e.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(e.pointerDrag, [&](IEndDragHandler& x) { x.OnEndDrag(e); });
    e.dragging = false;
    e.pointerDrag = nullptr;
}

// Moves the hover from pointerEnter to newEnter. Ancestors count as hovered too, so hovered holds
// the hit object and its whole parent chain.
void EventSystem::HandleEnterExit(GameObject* newEnter) {
    PointerEventData& e = pointer_;
    if (!newEnter || !e.pointerEnter) {
        // Also reached when the old object was destroyed: its surviving ancestors get their exit
        // before the new chain is entered. The copy guards against handlers changing hovered.
        for (GameObject* g : std::vector<GameObject*>(e.hovered))
            ExecuteEvents::Execute<IPointerExitHandler>(g,
                                                        [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
        e.hovered.clear();
        if (!newEnter) {
            e.pointerEnter = nullptr;
            return;
        }
    }
    if (e.pointerEnter == newEnter && newEnter) return;
    // Leave the old chain up to the first object both chains share; enter the new chain below it.
    Transform* common = nullptr;
    if (e.pointerEnter) {
        for (Transform* t = e.pointerEnter->GetTransform(); t; t = t->GetParent())
            if (newEnter->GetTransform()->IsChildOf(t)) {
                common = t;
                break;
            }
        // Moving from A to its sibling B under one panel sends exit to A and enter to B, while the
        // panel gets neither.
        for (Transform* t = e.pointerEnter->GetTransform(); t && t != common; t = t->GetParent()) {
            GameObject* g = t->GetGameObject();
            ExecuteEvents::Execute<IPointerExitHandler>(g,
                                                        [&](IPointerExitHandler& x) { x.OnPointerExit(e); });
            std::erase(e.hovered, g);
        }
    }
    e.pointerEnter = newEnter;
    // Runs from the hit object upwards, and each object is added to hovered before its own handler
    // is called.
    for (Transform* t = newEnter->GetTransform(); t && t != common; t = t->GetParent()) {
        GameObject* g = t->GetGameObject();
        e.hovered.push_back(g);
        ExecuteEvents::Execute<IPointerEnterHandler>(g,
                                                     [&](IPointerEnterHandler& x) { x.OnPointerEnter(e); });
    }
}

// ---- GraphicRaycaster ----

GraphicRaycaster::GraphicRaycaster() {
    SetFrameCallbacks(0);
}

// Covers destruction while still registered, which would leave a dangling pointer in the list.
GraphicRaycaster::~GraphicRaycaster() {
    if (registered_) std::erase(Raycasters(), this);
}

const std::vector<GraphicRaycaster*>& GraphicRaycaster::All() {
    return Raycasters();
}

void GraphicRaycaster::OnEnable() {
    if (!registered_) Raycasters().push_back(this);
    registered_ = true;
}

void GraphicRaycaster::OnDisable() {
    if (registered_) std::erase(Raycasters(), this);
    registered_ = false;
}

Canvas* GraphicRaycaster::GetCanvas() const {
    // The canvas has to sit on the same object as the raycaster; without one, Raycast finds
    // nothing.
    return GetComponent<Canvas>();
}

Camera* GraphicRaycaster::GetEventCamera() const {
    Canvas* c = GetCanvas();
    return c ? c->GetEventCamera() : nullptr;
}

// Collects the graphics for this one call. RaycastAll uses the other overload so that several
// raycasters share one collection.
void GraphicRaycaster::Raycast(const Vec2& screen, std::vector<RaycastResult>& results) {
    UiSystem* ui = UiSystem::Find();
    if (!ui) return;
    const std::vector<UiDrawEntry> drawn = ui->CollectGraphics();
    Raycast(screen, results, drawn);
}

void GraphicRaycaster::Raycast(const Vec2& screen, std::vector<RaycastResult>& results,
                               const std::vector<UiDrawEntry>& drawn) {
    Canvas* canvas = GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) return;
    Camera* cam = canvas->GetEventCamera();
    if (cam) {
        // Points outside the camera's picture hit nothing.
        const Rect pr = cam->GetPixelRect();
        if (!pr.Contains(screen)) return;
    }
    for (const UiDrawEntry& d : drawn) {
        // Each entry already names its raycaster, so a graphic is not reported by two of them.
        if (d.raycaster != this) continue;
        Graphic* g = d.graphic;
        // These cheap flags are tested before the rectangle geometry further down.
        if (!g->GetRaycastTarget() || !g->IsActiveAndEnabled() || !d.blocksRaycasts) continue;
        // The clip rectangle is compared in screen coordinates, and its edges count as inside.
        if (d.clipped && !(screen.x >= d.clip.XMin() && screen.x <= d.clip.XMax() &&
                           screen.y >= d.clip.YMin() && screen.y <= d.clip.YMax()))
            continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(g->GetRectTransform(), screen, cam)) continue;
        RaycastResult r;
        r.gameObject = g->GetGameObject();
        r.graphic = g;
        r.module = this;
        r.sortingOrder = d.sortingOrder;
        r.depth = d.depth;
        r.renderModeRank = d.rank;
        r.screenPosition = screen;
        Vec3 world;
        if (RectTransformUtility::ScreenPointToWorldPointInRectangle(g->GetRectTransform(), screen, cam,
                                                                     world))
            r.worldPosition = world;
        if (cam) {
            const Transform* ct = cam->GetTransform();
            const Vec3 fwd = ct->Forward();
            // Graphics seen from behind or exactly edge-on are dropped. Without a camera this test
            // does not apply and distance stays 0.
            if (ignoreReversedGraphics && glm::dot(fwd, g->GetTransform()->Forward()) <= 0.f) continue;
            // Measured along the camera's forward axis and not as a straight line to the point, so
            // a negative value means behind the camera.
            r.distance = glm::dot(world - ct->GetPosition(), fwd);
            if (r.distance < 0.f) continue;
        }
        results.push_back(r);
    }
}

}  // namespace engine::ui

// The registered name pixelDragThreshold differs from the member's, so renaming the member leaves
// the name unchanged.
ENGINE_TYPE(engine::ui::EventSystem, "UI.EventSystem", engine::Component) {
    using E = engine::ui::EventSystem;
    t.Field("pixelDragThreshold", &E::dragThreshold_);
    t.Field("sendNavigationEvents", &E::sendNavigationEvents_);
}

ENGINE_TYPE(engine::ui::GraphicRaycaster, "UI.GraphicRaycaster", engine::Component) {
    t.Field("ignoreReversedGraphics", &engine::ui::GraphicRaycaster::ignoreReversedGraphics);
}
