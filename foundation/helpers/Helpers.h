#pragma once
// Small shared helpers: weighted picks, shuffles, index looping and text casing (scene searches below).

#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "foundation/core/RandomSource.h"

namespace engine {
class Camera;
}

namespace Brae::Helpers {

struct Helpers {
    // True for template assets, objects outside every loaded scene, and objects flagged not editable or
    // hidden and never saved.
    static bool isNonSceneObject(const engine::GameObject* go);

    // Every loaded scene component of T, inactive ones included, in hierarchy order.
    template <class T>
    static std::vector<T*> FindComponents(bool onlyEnabled, const std::string& scene = std::string()) {
        std::vector<T*> found = engine::FindObjectsOfTypeAll<T>();
        RemoveNonSceneObjects(found);
        if (onlyEnabled) RemoveDisabledObjects(found);
        if (!scene.empty()) {
            std::erase_if(found, [&](T* c) {
                const engine::Scene* s = c->GetGameObject()->GetScene();
                return s == nullptr || s->GetName() != scene;
            });
        }
        return found;
    }
    template <class T>
    static T* FindComponent(bool onlyEnabled) {
        auto all = FindComponents<T>(onlyEnabled);
        return all.empty() ? nullptr : all.front();
    }
    template <class T>
    static void RemoveNonSceneObjects(std::vector<T*>* list) {
        if (list) RemoveNonSceneObjects(*list);
    }
    template <class T>
    static void RemoveNonSceneObjects(std::vector<T*>& list) {
        std::erase_if(list, [](T* c) { return c == nullptr || isNonSceneObject(c->GetGameObject()); });
    }
    template <class T>
    static void RemoveDisabledObjects(std::vector<T*>& list) {
        std::erase_if(list, [](T* c) { return c == nullptr || !c->GetGameObject()->IsActiveInHierarchy(); });
    }

    static engine::GameObject* FindChildWithTag(engine::GameObject* root, const std::string& tag,
                                                bool includeDisabled);
    // The first descendant (never the root) named exactly name.
    static engine::Transform* FindChildNamed(engine::Transform* root, const std::string& name,
                                             bool includeDisabled);
    // The first transform under root, root and inactive ones included, named one of the names (ignoring
    // case).
    static engine::Transform* FindInChildren(engine::Transform* root, const std::vector<std::string>* names);
    static bool HasOnlyUntaggedParents(const engine::Transform* t);
    static void DestroyAllChildren(engine::Transform* root);
    static void SetLayerRecursive(engine::GameObject* go, int layer);
    static void Reset(engine::Transform* t);
    // Whether the first graphic (else the first renderer) under the transform shows on screen.
    static bool isAnyRendererOrGraphicVisible(engine::Transform* t, const engine::Camera* camera);
    static inline engine::Vec3 tempCorners[4];

    // The destination's component of the source's exact type (added when missing) with the source's
    // designer-set fields copied over; none when either is missing or the type is not registered.
    static engine::Component* CopyComponent(const engine::Component* source, engine::GameObject* destination);
    static void Teleport(engine::Transform* source, engine::Transform* target, bool reparent,
                         const engine::Vec3& offset);

    // One draw per item of non-zero weight; -1 when every weight is 0 or the list is empty.
    template <class T, class WeightFn>
    static int RandomIndex(const std::vector<T>& list, WeightFn weight) {
        int total = 0;
        int result = -1;
        for (size_t i = 0; i < list.size(); ++i) {
            const int w = weight(list[i]);
            if (w == 0) continue;
            const int t = total + w;
            const int r = Ostrel::Core::SharedRandom().Range(0, t);
            if (r >= total) result = static_cast<int>(i);
            total = t;
        }
        return result;
    }

    template <class T, class WeightFn>
    static T Random(const std::vector<T>& list, WeightFn weight) {
        const int i = RandomIndex(list, weight);
        return i < 0 ? T{} : list[static_cast<size_t>(i)];
    }

    // numShuffles Fisher-Yates passes from the end.
    template <class T>
    static void Shuffle(std::vector<T>& list, int numShuffles) {
        for (int k = 0; k < numShuffles; ++k) {
            int n = static_cast<int>(list.size());
            while (n > 1) {
                const int j = Ostrel::Core::SharedRandom().Range(0, n);
                --n;
                if (j != n) std::swap(list[static_cast<size_t>(j)], list[static_cast<size_t>(n)]);
            }
        }
    }

    static int Loop(int index, int count, int loopStart, int& loopAmount) {
        loopAmount = 0;
        if (index < count || count < 2) return index;
        const int i = index - loopStart;
        const int c = count - loopStart;
        if (c == 0) return index;
        loopAmount = i / c;
        return loopStart + i % c;
    }

    static std::string UppercaseFirst(const std::string& s) {
        if (s.empty()) return std::string();
        std::string out = s;
        out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
        return out;
    }
};

}  // namespace Brae::Helpers
