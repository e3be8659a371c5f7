#pragma once
// Popups of the meta screens come from templates in the resources: a copy goes under the given parent and
// its panel tweens in. The popup components include this for the widgets they hold.

#include <functional>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class RawImage;
class Text;
}  // namespace engine::ui

class MetaPopup {
public:
    // The copy, or none (logged) when the template is missing.
    static engine::GameObject* Open(const std::string& templatePath, engine::Transform* parent);
    // The copy's popup component, or none.
    template <class T>
    static T* Open(const std::string& templatePath, engine::Transform* parent) {
        engine::GameObject* go = Open(templatePath, parent);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Destroys the popup's object once, however many taps ask, then runs what waits for it.
    static void Close(engine::Component* popup, bool& closed, std::function<void()> then = {});
    // The transform under the UI root where popups go (the root itself without one).
    static engine::Transform* Root();
};
