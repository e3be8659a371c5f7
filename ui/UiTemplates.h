#pragma once
// Screens, popups and overlays made from their templates in the resources, under the UI root.

#include <string>

#include "engine/core/GameObject.h"

namespace UiTemplates {

// A live copy of the named template under parent (the UI root when null); null and an error when the
// template is missing.
engine::GameObject* Create(const std::string& templateName, engine::Transform* parent = nullptr);

// The component T of such a copy (added when the template has none).
template <class T>
T* CreateWith(const std::string& templateName, engine::Transform* parent = nullptr) {
    engine::GameObject* go = Create(templateName, parent);
    if (!go) return nullptr;
    T* c = go->GetComponent<T>();
    return c ? c : go->AddComponent<T>();
}

// Places a UI object by its transform. A fresh copy's rectangle still holds its template's place and would
// put it back at the next layout; it is made to follow the transform first.
void SetLocalPosition(engine::Transform* t, const engine::Vec3& local);
void SetPosition(engine::Transform* t, const engine::Vec3& world);

}  // namespace UiTemplates
