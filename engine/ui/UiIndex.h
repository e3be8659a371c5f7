#pragma once
// Enabled UI components by object, so per-frame passes find them with a hash lookup instead of asking
// every component of every object (type checks dominate a frame otherwise).

#include <unordered_map>

#include "engine/core/GameObject.h"

namespace engine::ui {

template <class T>
class ComponentIndex {
public:
    static void Add(T* c) {
        if (c && c->GetGameObject()) Map().emplace(c->GetGameObject(), c);
    }
    static void Remove(T* c) {
        auto& m = Map();
        if (const GameObject* go = c ? c->GetGameObject() : nullptr) {
            auto [a, b] = m.equal_range(go);
            for (auto it = a; it != b; ++it)
                if (it->second == c) {
                    m.erase(it);
                    return;
                }
        }
        for (auto it = m.begin(); it != m.end();) {
            if (it->second == c)
                it = m.erase(it);
            else
                ++it;
        }
    }
    static T* First(const GameObject* go) {
        auto it = Map().find(go);
        return it == Map().end() ? nullptr : it->second;
    }
    template <class F>
    static void ForEach(const GameObject* go, F&& f) {
        auto [a, b] = Map().equal_range(go);
        for (auto it = a; it != b; ++it)
            f(it->second);
    }

private:
    static std::unordered_multimap<const GameObject*, T*>& Map() {
        static std::unordered_multimap<const GameObject*, T*> m;
        return m;
    }
};

}  // namespace engine::ui
