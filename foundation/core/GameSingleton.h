#pragma once
// The game's own lazy singleton: made on first use on an object of its own that survives scene loads.
//   class TimeBus : public MonoSingleton<TimeBus> { ... };   TimeBus::Instance()->...

#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "foundation/core/BuildFlags.h"
#include "foundation/core/FoundationLog.h"
#include "foundation/core/TypeName.h"

template <class T>
class MonoSingleton : public engine::Component {
public:
    // The live T, made when needed; null once the application began to quit.
    static T* Instance() {
        if (applicationIsQuitting) {
            if (Ostrel::Core::BuildFlags::developmentBuild) {
                Ostrel::Core::LogWarning(
                    "[Singleton] " + Ostrel::Core::FullTypeName<T>() +
                    " already destroyed on application quit. Won't create again - returning null.");
            }
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(_lock);
        if (!m_instance) {
            engine::GameObject* go = engine::GameObject::Create(Ostrel::Core::FullTypeName<T>());
            m_instance = go->AddComponent<T>();
            engine::DontDestroyOnLoad(go);
        }
        return m_instance.Get();
    }

    // Start-up work of the service; the base does nothing.
    virtual void Retain() {}

    void OnApplicationQuit() override { applicationIsQuitting = true; }

protected:
    static bool ApplicationIsQuitting() { return applicationIsQuitting; }

private:
    static inline std::mutex _lock;
    static inline bool applicationIsQuitting = false;
    static inline engine::Ref<T> m_instance;
};
