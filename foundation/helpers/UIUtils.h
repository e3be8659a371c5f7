#pragma once
// Small helpers for interface code: name searches in a hierarchy, number texts, transform reset.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class Texture2D;
}

struct UIUtils {
    // The first descendant (depth first, each child before its children, the object itself excluded) named
    // exactly name; none when the object is none or nothing matches.
    static engine::GameObject* FindInChildren(engine::GameObject* go, const std::string& name);
    static engine::GameObject* FindInChilderWithEnd(engine::GameObject* go, const std::string& suffix);
    template <class T>
    static T* FindComponentInChildren(engine::GameObject* go, const std::string& name) {
        engine::GameObject* found = FindInChildren(go, name);
        return found ? found->GetComponent<T>() : nullptr;
    }
    // includeSelf does not change the result: the object's own component is always looked at first.
    template <class T>
    static T* GetComponentInChildren(engine::GameObject* go, bool /*includeSelf*/, bool includeInactive) {
        return go ? go->GetComponentInChildren<T>(includeInactive) : nullptr;
    }
    template <class T>
    static T* AddSingleComponent(engine::GameObject* go) {
        if (go == nullptr) return nullptr;
        if (T* existing = go->GetComponent<T>()) return existing;
        return go->AddComponent<T>();
    }
    // The components of T on the object and its active descendants, each once.
    template <class T>
    static std::vector<T*> GetObjectComponentsInChildrenIncludSelf(engine::GameObject* go) {
        if (go == nullptr) return {};
        return go->GetComponentsInChildren<T>(false);
    }
    // Group separators, no decimals: 1234567 -> "1,234,567".
    static std::string GetNumValueStr(long long value);
    // Whether any UI element of the current event system lies under the screen point.
    static bool IsPointerOverUIObject(const engine::Vec2& screenPoint);
    static int GetInputCount();
    // A new texture of that size, in the source's format and without mip levels, sampled bilinearly.
    static std::unique_ptr<engine::Texture2D> ScaleTexture(const engine::Texture2D* source, int width,
                                                           int height);
    // Re-parents keeping the world placement, then local position 0, world rotation identity, local scale 1.
    static void ResetTransform(engine::GameObject* go, engine::Transform* parent);
    static void AddPlayBtnClickAudio(engine::GameObject*) {}
};
