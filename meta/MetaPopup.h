#pragma once
// Popups of the meta screens come from templates in the resources: a copy goes under the given parent and
// its panel tweens in.

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class MetaPopup {
public:
    // The copy, or none (logged) when the template is missing.
    static engine::GameObject* Open(const std::string& templatePath, engine::Transform* parent);
    // The transform under the UI root where popups go (the root itself without one).
    static engine::Transform* Root();
};
