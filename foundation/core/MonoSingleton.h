/*
 * Keeps one live component per T and P in static fields. Instance() makes it on demand through
 * SingletonUtil, while a copy placed in a scene claims the role in Awake. OnDestroy clears the
 * reference and blocks Instance() until another copy wakes and becomes live.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "foundation/core/FoundationLog.h"
#include "foundation/core/SingletonUtil.h"
#include "foundation/core/TypeName.h"

namespace Ostrel::Core::Singleton {

// Component singleton. The first copy to wake is the live one; later copies are destroyed as duplicates.
// Subclasses that override Awake, OnDestroy or OnApplicationQuit call the base first.
template <class T, class P>
class MonoSingleton : public engine::Component {
public:
    static T* Instance() {
        if (isOnDestroying) return nullptr;
        if (!instance) {
            // Set before Create, so that an Awake run during creation skips its own Bind and
            // create callback.
            isCreatedByProvider = true;
            instance = SingletonUtil::Create<T, P>();
        }
        return instance.Get();
    }
    static bool IsOnDestroying() { return isOnDestroying; }
    static bool IsCreatedByProvider() { return isCreatedByProvider; }

    virtual bool IsGlobal() const { return true; }
    virtual bool DestroyObjectIfDuplicate() const { return true; }

    void Awake() override {
        T* self = static_cast<T*>(this);
        // A copy already known to SingletonUtil wins over this one, even when the static reference
        // is empty.
        if (!instance) instance = SingletonUtil::Get<T>();
        if (!instance) {
            instance = self;
            if (!isCreatedByProvider) {
                SingletonUtil::Bind(self);
                SingletonUtil::CallOnCreateIfPossible(self);
            }
        } else if (instance.Get() != self) {
            DestroyDuplicate();
            // Leaves before the lines below, so a duplicate neither reopens Instance() nor is kept
            // across level loads.
            return;
        }
        isOnDestroying = false;
        if (IsGlobal()) engine::DontDestroyOnLoad(GetGameObject());
        SingletonUtil::CallOnAwakeIfPossible(instance.Get());
    }

    void OnDestroy() override {
        T* self = static_cast<T*>(this);
        // A destroyed duplicate stops here and leaves the live copy's state alone.
        if (instance.GetUnchecked() != self) return;
        // The callback runs while the singleton is still bound and referenced.
        SingletonUtil::CallOnDestroyIfPossible(self);
        SingletonUtil::Unbind(self);
        instance.Reset();
        isOnDestroying = true;
        isCreatedByProvider = false;
    }

    void OnApplicationQuit() override { isOnDestroying = true; }

private:
    void DestroyDuplicate() {
        T* live = instance.Get();
        LogWarning(RuntimeShortTypeName(this) + "->DestroyDuplicate: destroy self [" +
                   GetGameObject()->GetName() + "] because instance [" +
                   (live ? live->GetGameObject()->GetName() : std::string()) + "] ALREADY exists.");
        // Returning false from the virtual spares the object and its other components; just this
        // component goes.
        if (DestroyObjectIfDuplicate()) {
            engine::Destroy(GetGameObject());
        } else {
            engine::Destroy(this);
        }
    }

    static inline bool isOnDestroying = false;
    static inline bool isCreatedByProvider = false;
    static inline engine::Ref<T> instance;
};

}  // namespace Ostrel::Core::Singleton
