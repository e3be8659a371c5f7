#pragma once
// Small pieces every screen uses: showing an optional object, and a count put into a localised format.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace screens {

// Shows or hides an optional object; an unset or destroyed one is left alone.
inline void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (engine::GameObject* g = go.Get()) g->SetActive(on);
}
// The same for the object of an optional component (a button, a text, a transform).
template <class C>
void ShowOf(const engine::Ref<C>& c, bool on) {
    if (C* p = c.Get()) p->GetGameObject()->SetActive(on);
}

// The text of key with its first "{0}" replaced by n.
std::string Formatted(const std::string& key, int n);

}  // namespace screens
