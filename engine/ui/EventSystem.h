#pragma once
// Pointer events for UI (and anything else under a canvas): the EventSystem takes the world's pointer
// every frame, finds what is under it with the canvases' GraphicRaycasters (front to back), and calls the
// handler interfaces components implement.
//
//   class Knob : public engine::Component, public engine::ui::IPointerDownHandler, public
//   engine::ui::IDragHandler {
//       void OnPointerDown(engine::ui::PointerEventData& e) override { ... }
//       void OnDrag(engine::ui::PointerEventData& e) override { Move(e.delta); }
//   };
//   if (engine::ui::EventSystem::Current()->IsPointerOverGameObject()) return;  // the tap was on UI

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
}

namespace engine::ui {

class Graphic;
class GraphicRaycaster;
struct UiDrawEntry;
class Canvas;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    GraphicRaycaster* module = nullptr;
    float distance = 0.f;
    int sortingOrder = 0;
    int depth = 0;  // draw order within its canvas: higher is in front
    int renderModeRank = 0;
    Vec3 worldPosition{0.f};
    Vec2 screenPosition{0.f};
    bool IsValid() const { return gameObject != nullptr; }
};

enum class InputButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
    int pointerId = -1;
    Vec2 position{0.f};
    Vec2 delta{0.f};
    Vec2 pressPosition{0.f};
    Vec2 scrollDelta{0.f};
    InputButton button = InputButton::Left;
    GameObject* pointerEnter = nullptr;
    GameObject* pointerPress = nullptr;
    GameObject* rawPointerPress = nullptr;
    GameObject* lastPress = nullptr;
    GameObject* pointerDrag = nullptr;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<GameObject*> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0.f;
    bool used = false;
    void Use() { used = true; }
    bool IsPointerMoving() const { return delta.x != 0.f || delta.y != 0.f; }
    Camera* GetPressEventCamera() const;
    Camera* GetEnterEventCamera() const;
};

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler : virtual IEventSystemHandler {
    virtual void OnDrop(PointerEventData& e) = 0;
};
struct IScrollHandler : virtual IEventSystemHandler {
    virtual void OnScroll(PointerEventData& e) = 0;
};

namespace ExecuteEvents {
// Calls f on every active and enabled component of `go` implementing H; true when one did.
template <class H, class F>
bool Execute(GameObject* go, F&& f) {
    if (!go || go->IsDestroyed() || !go->IsActiveInHierarchy()) return false;
    bool any = false;
    // A copy: handlers may add or remove components.
    const std::vector<Component*> comps = go->GetComponents<Component>();
    for (Component* c : comps) {
        if (!IsAlive(c) || !c->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) {
            f(*h);
            any = true;
        }
    }
    return any;
}
// The object at or above `go` that handles H (an active, enabled component), else null.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->GetParent()) {
        GameObject* o = t->GetGameObject();
        for (Component* c : o->GetComponents<Component>())
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return o;
    }
    return nullptr;
}
// Executes on the first handler at or above `go`; returns the object that handled it.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& f) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, f);
    return target;
}
}  // namespace ExecuteEvents

class EventSystem : public Component {
public:
    EventSystem();
    ~EventSystem() override;

    // The enabled event system (the last one enabled), else null.
    static EventSystem* Current();

    int GetPixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int px) { dragThreshold_ = px < 0 ? 0 : px; }
    bool GetSendNavigationEvents() const { return sendNavigationEvents_; }

    // True when the pointer is over an object a raycaster hits (checked against this frame's pointer).
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The same on the current event system; false when there is none.
    static bool IsPointerOverUi();
    // Everything under the point, front to back.
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    std::vector<RaycastResult> RaycastAll(const Vec2& screen) const;

    GameObject* GetCurrentSelectedGameObject() const { return selected_.Get(); }
    void SetSelectedGameObject(GameObject* go) { selected_ = go; }
    bool AlreadySelecting() const { return false; }

    // One frame of pointer handling (the UI system calls it from the world's input phase).
    void Process();
    // Handles a pointer state by hand: position, pressed and released this frame, scroll.
    // touch: a finger rather than a mouse - nothing is under it unless it is down (or just lifted).
    void ProcessPointer(const Vec2& position, bool pressedThisFrame, bool releasedThisFrame,
                        const Vec2& scroll = Vec2(0.f), bool touch = false);

    const PointerEventData& GetPointerData() const { return pointer_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    ENGINE_REFLECTED;
    void HandleEnterExit(GameObject* newEnter);
    void Press();
    void Release();
    void Drag();
    void Forget(GameObject*& go) const;

    int dragThreshold_ = 10;
    bool sendNavigationEvents_ = true;
    Ref<GameObject> selected_;
    PointerEventData pointer_;
    bool pressed_ = false;
    bool overUi_ = false;
    bool registered_ = false;
};

// Finds the graphics of its canvas (and nested canvases without a raycaster of their own) under a point.
class GraphicRaycaster : public Component {
public:
    enum class BlockingObjects { None = 0, TwoD = 1, ThreeD = 2, All = 3 };
    bool ignoreReversedGraphics = true;
    BlockingObjects blockingObjects = BlockingObjects::None;

    GraphicRaycaster();
    ~GraphicRaycaster() override;
    Canvas* GetCanvas() const;
    Camera* GetEventCamera() const;
    // Appends hits (unsorted) at the screen point.
    void Raycast(const Vec2& screen, std::vector<RaycastResult>& results);
    // The same against graphics already collected in draw order.
    void Raycast(const Vec2& screen, std::vector<RaycastResult>& results,
                 const std::vector<UiDrawEntry>& drawn);

    void OnEnable() override;
    void OnDisable() override;
    static const std::vector<GraphicRaycaster*>& All();

private:
    bool registered_ = false;
};

}  // namespace engine::ui
