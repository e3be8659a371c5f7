/*
 * Builds ready-made UI hierarchies in code: it creates game objects, adds components, sets anchors
 * and sizes, and wires references between the parts. Each widget starts from CreateUiObject,
 * directly or through CreateImage and CreateText, so it has a RectTransform before any graphic or
 * control is added. Larger widgets are assembled from smaller ones, and their control component is
 * handed the child graphics and rectangles once those exist. BuildDemoCanvas uses the same public
 * builders and then moves each result into place through its RectTransform.
 */
#include "engine/ui/Factory.h"

#include <memory>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
// Pins the anchors to the parent's corners so the rectangle follows the parent's size, replacing
// whatever size it was created with. The inset is left, bottom, right, top; the last two are
// negated because the max offset is measured from the upper-right corner. An inset of (60, 200,
// 60, 200) in a 1125 x 2436 parent leaves 1005 x 2036.
void Stretch(RectTransform* rt, const Vec4& inset = Vec4(0.f)) {
    rt->SetAnchorMin(Vec2(0.f));
    rt->SetAnchorMax(Vec2(1.f));
    rt->SetOffsetMin(Vec2(inset.x, inset.y));
    rt->SetOffsetMax(Vec2(-inset.z, -inset.w));
}
}  // namespace

GameObject* CreateUiObject(const std::string& name, Transform* parent, const Vec2& size) {
    GameObject* go = GameObject::Create(name, parent);
    // A child takes over its parent's layer as it is at this moment; only a root gets the fixed
    // one.
    if (parent)
        go->SetLayer(parent->GetGameObject()->GetLayer());
    else
        go->SetLayer(5);  // "UI"
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    return go;
}

Canvas* CreateCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = CreateUiObject(name, nullptr);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    go->AddComponent<CanvasScaler>();
    go->AddComponent<GraphicRaycaster>();
    // Runs last, when the sorting order and the scaler are in place, so children added by the
    // caller go under a root that has already been placed.
    canvas->UpdateRootPlacement();
    return canvas;
}

GameObject* CreateEventSystem() {
    // Makes repeated calls harmless: the current event system's object is returned, and no second
    // one is created.
    if (EventSystem* es = EventSystem::Current()) return es->GetGameObject();
    GameObject* go = GameObject::Create("EventSystem");
    go->AddComponent<EventSystem>();
    return go;
}

Image* CreateImage(Transform* parent, const std::string& name, const Color& color, const Vec2& size) {
    GameObject* go = CreateUiObject(name, parent, size);
    auto* img = go->AddComponent<Image>();
    img->SetColor(color);
    return img;
}

Text* CreateText(Transform* parent, const std::string& text, int fontSize, const Vec2& size) {
    GameObject* go = CreateUiObject("Text", parent, size);
    auto* t = go->AddComponent<Text>();
    t->SetText(text);
    t->SetFontSize(fontSize);
    return t;
}

Button* CreateButton(Transform* parent, const std::string& label, const Vec2& size) {
    Image* bg = CreateImage(parent, "Button", Color(1, 1, 1, 1), size);
    auto* b = bg->GetGameObject()->AddComponent<Button>();
    b->SetTargetGraphic(bg);
    // The font takes 40% of the button's height, so the default height of 110 gives 44. The size
    // passed here is replaced by the stretch that follows.
    Text* t = CreateText(bg->GetTransform(), label, static_cast<int>(size.y * 0.4f), size);
    Stretch(t->GetRectTransform());
    t->SetAlignment(TextAnchor::MiddleCenter);
    // Lets the pointer hit the background, which is the button's target graphic, instead of the
    // label lying on top of it.
    t->SetRaycastTarget(false);
    return b;
}

Toggle* CreateToggle(Transform* parent, const std::string& name, bool on) {
    GameObject* go = CreateUiObject(name, parent, Vec2(80.f));
    auto* toggle = go->AddComponent<Toggle>();
    Image* bg = CreateImage(go->GetTransform(), "Background", Color(1, 1, 1, 1), Vec2(80.f));
    Image* mark = CreateImage(bg->GetTransform(), "Checkmark", Color(0.2f, 0.6f, 0.3f, 1), Vec2(56.f));
    mark->SetRaycastTarget(false);
    toggle->SetTargetGraphic(bg);
    toggle->SetGraphic(mark);
    // Comes after SetGraphic so the checkmark is known when the state is applied, and sets the
    // starting state without notifying listeners.
    toggle->SetIsOnWithoutNotify(on);
    return toggle;
}

Slider* CreateSlider(Transform* parent, const std::string& name, const Vec2& size) {
    GameObject* go = CreateUiObject(name, parent, size);
    auto* slider = go->AddComponent<Slider>();
    Image* bg = CreateImage(go->GetTransform(), "Background", Color(0.8f, 0.8f, 0.8f, 1), size);
    // A quarter of the height is cut from the top and the bottom: a slider 60 high gets a bar 30
    // high over its full width.
    Stretch(bg->GetRectTransform(), Vec4(0, size.y * 0.25f, 0, size.y * 0.25f));
    GameObject* fillArea = CreateUiObject("Fill Area", go->GetTransform());
    // Uses the same insets as the background so that the fill lies exactly over the bar.
    Stretch(RectTransform::Of(fillArea), Vec4(0, size.y * 0.25f, 0, size.y * 0.25f));
    Image* fill = CreateImage(fillArea->GetTransform(), "Fill", Color(0.3f, 0.6f, 1, 1));
    fill->SetRaycastTarget(false);
    Stretch(fill->GetRectTransform());
    GameObject* handleArea = CreateUiObject("Handle Slide Area", go->GetTransform());
    Stretch(RectTransform::Of(handleArea));
    Image* handle = CreateImage(handleArea->GetTransform(), "Handle", Color(1, 1, 1, 1), Vec2(size.y));
    // Both x anchors sit on the left edge while y spans the area, so the handle follows the area's
    // height. The size delta must then be (size.y, 0): the delta of size.y in both directions
    // given at creation would add to the stretched height, making 120 instead of 60.
    handle->GetRectTransform()->SetAnchorMin(Vec2(0, 0));
    handle->GetRectTransform()->SetAnchorMax(Vec2(0, 1));
    handle->GetRectTransform()->SetSizeDelta(Vec2(size.y, 0));
    slider->SetTargetGraphic(handle);
    slider->SetFillRect(fill->GetRectTransform());
    slider->SetHandleRect(handle->GetRectTransform());
    // Set after both rectangles are assigned, so the initial value has a fill and a handle to act
    // on.
    slider->SetValueWithoutNotify(0.f);
    return slider;
}

ScrollRect* CreateScrollView(Transform* parent, const std::string& name, const Vec2& size) {
    Image* bg = CreateImage(parent, name, Color(1, 1, 1, 0.4f), size);
    auto* scroll = bg->GetGameObject()->AddComponent<ScrollRect>();
    GameObject* viewport = CreateUiObject("Viewport", bg->GetTransform());
    Stretch(RectTransform::Of(viewport));
    viewport->AddComponent<RectMask2D>();
    auto* vimg = viewport->AddComponent<Image>();
    vimg->SetColor(Color(1, 1, 1, 0.01f));  // takes the drags that start between items
    GameObject* content = CreateUiObject("Content", viewport->GetTransform());
    auto* crt = RectTransform::Of(content);
    // Anchors the content along the viewport's top edge with its pivot at the top, so it grows
    // downwards while its first row stays put. A width delta of 0 means exactly the viewport's
    // width.
    crt->SetAnchorMin(Vec2(0, 1));
    crt->SetAnchorMax(Vec2(1, 1));
    crt->SetPivot(Vec2(0.5f, 1.f));
    crt->SetSizeDelta(Vec2(0, size.y));
    crt->SetAnchoredPosition(Vec2(0.f));
    auto* layout = content->AddComponent<VerticalLayoutGroup>();
    // Rows get their preferred height and are not stretched to share out spare space.
    layout->childForceExpandHeight = false;
    layout->childControlHeight = true;
    layout->spacing = 10.f;
    // Replaces the starting height with what the rows need. The demo's 12 rows of 110 with 11 gaps
    // of 10 take 1430, before any padding, in a view 600 high.
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll->SetContent(crt);
    scroll->SetViewport(RectTransform::Of(viewport));
    scroll->horizontal = false;
    return scroll;
}

GameObject* BuildDemoCanvas() {
    CreateEventSystem();
    Canvas* canvas = CreateCanvas("UiDemoCanvas", 100);
    Transform* root = canvas->GetTransform();
    Image* panel = CreateImage(root, "Panel", Color(0.12f, 0.14f, 0.2f, 0.85f));
    Stretch(panel->GetRectTransform(), Vec4(60, 200, 60, 200));
    Transform* p = panel->GetTransform();

    Text* title = CreateText(p, "UI demo", 90, Vec2(900, 140));
    title->SetColor(Color(1, 1, 1, 1));
    title->SetAlignment(TextAnchor::MiddleCenter);
    title->GetGameObject()->AddComponent<Outline>()->effectDistance = Vec2(3, -3);
    // With both anchors on the same point the title keeps its 900 x 140 size, and its pivot stays
    // 120 units below the panel's top edge.
    title->GetRectTransform()->SetAnchorMin(Vec2(0.5f, 1));
    title->GetRectTransform()->SetAnchorMax(Vec2(0.5f, 1));
    title->GetRectTransform()->SetAnchoredPosition(Vec2(0, -120));

    Image* badge = CreateImage(p, "Badge", Color(1, 0.75f, 0.2f, 1), Vec2(240));
    // The fill method and amount shape the mesh only for this type; 0.7 of a full turn sweeps 252
    // degrees.
    badge->SetType(ImageType::Filled);
    badge->SetFillMethod(FillMethod::Radial360);
    badge->SetFillAmount(0.7f);
    badge->GetRectTransform()->SetAnchoredPosition(Vec2(0, 500));

    Button* button = CreateButton(p, "Tap me");
    button->GetRectTransform()->SetAnchoredPosition(Vec2(0, 250));
    Text* label = button->GetComponentInChildren<Text>();
    // The counter is shared with the closure, so it outlives this function and copies of the
    // closure count together.
    auto clicks = std::make_shared<int>(0);
    button->onClick.Add(button, [label, clicks] {
        ++*clicks;
        // The closure holds a plain pointer, and the label can be destroyed before the button is.
        if (IsAlive(label)) label->SetText("Tapped " + std::to_string(*clicks));
    });

    Toggle* toggle = CreateToggle(p, "Toggle");
    toggle->GetRectTransform()->SetAnchoredPosition(Vec2(-300, 80));
    Text* tl = CreateText(toggle->GetTransform(), "Sounds", 48, Vec2(300, 80));
    tl->SetColor(Color(1, 1, 1, 1));
    tl->GetRectTransform()->SetAnchoredPosition(Vec2(200, 0));
    tl->SetAlignment(TextAnchor::MiddleLeft);

    Slider* slider = CreateSlider(p, "Slider");
    slider->GetRectTransform()->SetAnchoredPosition(Vec2(0, -60));
    slider->SetValueWithoutNotify(0.4f);

    ScrollRect* scroll = CreateScrollView(p, "List", Vec2(800, 600));
    scroll->GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(0, -430));
    for (int i = 0; i < 12; ++i) {
        // Items go under the content object, not the scroll view itself, because the layout group
        // that stacks them sits there.
        Button* item = CreateButton(scroll->GetContent()->GetTransform(), "Item " + std::to_string(i + 1),
                                    Vec2(760, 110));
        // The item's image has no sprite and so reports a preferred height of 0; this gives the
        // layout a real row height.
        item->GetGameObject()->AddComponent<LayoutElement>()->preferredHeight = 110.f;
    }
    return canvas->GetGameObject();
}

}  // namespace engine::ui
