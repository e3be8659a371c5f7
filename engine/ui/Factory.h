#pragma once
// Ready-made UI objects for code that builds screens by hand, and the demo canvas the app can show.
//   auto* canvas = engine::ui::CreateCanvas("HUD");
//   auto* play = engine::ui::CreateButton(canvas->GetTransform(), "Play");
//   play->onClick += [] { ... };

#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Types.h"

namespace engine::ui {

class Button;
class Canvas;
class Image;
class ScrollRect;
class Slider;
class Text;
class Toggle;

// An object with a RectTransform under `parent` (null: a root in the active scene).
GameObject* CreateUiObject(const std::string& name, Transform* parent, const Vec2& size = Vec2(100.f));
// A screen-space overlay canvas with a scaler (1125 x 2436 reference, matched on width) and a raycaster.
Canvas* CreateCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
// An object with an EventSystem, unless one is already enabled.
GameObject* CreateEventSystem();
Image* CreateImage(Transform* parent, const std::string& name, const Color& color,
                   const Vec2& size = Vec2(100.f));
Text* CreateText(Transform* parent, const std::string& text, int fontSize = 36,
                 const Vec2& size = Vec2(400.f, 80.f));
// A button with an image background and a centred label child named "Text".
Button* CreateButton(Transform* parent, const std::string& label, const Vec2& size = Vec2(320.f, 110.f));
// A toggle: "Background" image with a "Checkmark" image child.
Toggle* CreateToggle(Transform* parent, const std::string& name, bool on = true);
// A slider: "Background", "Fill Area/Fill", "Handle Slide Area/Handle".
Slider* CreateSlider(Transform* parent, const std::string& name, const Vec2& size = Vec2(600.f, 60.f));
// A vertical scroll view: "Viewport" (clipped) with "Content" (a vertical layout sized to its children).
ScrollRect* CreateScrollView(Transform* parent, const std::string& name,
                             const Vec2& size = Vec2(800.f, 600.f));

// A canvas showing a title, an image, a button with a click counter, a toggle, a slider and a scroll list.
// The app may call it to check the UI on a device; it also makes an event system when there is none.
GameObject* BuildDemoCanvas();

}  // namespace engine::ui
