#pragma once
// The end-of-step popups: made from their templates under the UI root, gone after a while.

#include <functional>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"

class EndPopupBase : public engine::Component {
public:
    float autoDestroyTime = 2.f;
    std::function<void()> destroyAction;
    void Start() override;

protected:
    // The popup component of a fresh copy of the named template; null (and an error) when it is missing.
    template <class T>
    static T* CreateFrom(const char* templateName) {
        engine::GameObject* go = InstantiateTemplate(templateName);
        if (!go) return nullptr;
        T* popup = go->GetComponent<T>();
        return popup ? popup : go->AddComponent<T>();
    }

private:
    static engine::GameObject* InstantiateTemplate(const char* templateName);
    engine::Coroutine DestroyLater();
};
