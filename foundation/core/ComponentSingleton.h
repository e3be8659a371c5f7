#pragma once
// Component and data-asset singletons of the type registry, and their providers.

#include <string>
#include <type_traits>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "foundation/core/ObjectUtil.h"
#include "foundation/core/Singleton.h"

namespace Ostrel::Core::Singleton {

// A new empty object "_Singleton_<T>" carrying a T.
template <class T>
class ComponentSingletonProvider : public ISingletonProvider<T> {
public:
    T* ProvideSingleton() override {
        engine::GameObject* go = engine::GameObject::Create("_Singleton_" + ShortTypeName<T>());
        return go->AddComponent<T>();
    }
};

// A copy of the template object at the resource path, as its T.
template <class T>
class ComponentResourceSingletonProvider : public ISingletonProvider<T>, public IResourceSingletonProvider {
public:
    std::string SingletonResourcePath() const override { return SingletonUtil::DefaultResourcePath<T>(); }
    T* ProvideSingleton() override {
        return ObjectUtil::InstantiateComponent<T>(SingletonResourcePath(), nullptr, StayOption::Local);
    }
};

// The resource at the path itself.
template <class T>
class ResourceSingletonProvider : public ISingletonProvider<T>, public IResourceSingletonProvider {
public:
    std::string SingletonResourcePath() const override { return SingletonUtil::DefaultResourcePath<T>(); }
    T* ProvideSingleton() override { return engine::Resources::Load<T>(SingletonResourcePath()); }
};

// A copy of the resource at the path.
template <class T>
class InstantiateResourceSingletonProvider : public ISingletonProvider<T>, public IResourceSingletonProvider {
public:
    std::string SingletonResourcePath() const override { return SingletonUtil::DefaultResourcePath<T>(); }
    T* ProvideSingleton() override {
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            return ObjectUtil::InstantiateComponent<T>(SingletonResourcePath(), nullptr, StayOption::Local);
        } else {
            const T* source = engine::Resources::Load<T>(SingletonResourcePath());
            return source ? engine::Instantiate(source) : nullptr;
        }
    }
};

// A new data asset with default field values.
template <class T>
class ScriptableSingletonProvider : public ISingletonProvider<T> {
public:
    T* ProvideSingleton() override { return engine::DataAsset::CreateInstance<T>(); }
};

// The data asset at the path; a default one (with a warning) when it is missing.
template <class T>
class ScriptableResourceSingletonProvider : public ScriptableSingletonProvider<T>,
                                            public IResourceSingletonProvider {
public:
    std::string SingletonResourcePath() const override { return SingletonUtil::DefaultResourcePath<T>(); }
    T* ProvideSingleton() override {
        const std::string path = SingletonResourcePath();
        if (T* asset = engine::Resources::Load<T>(path)) return asset;
        LogWarning(RuntimeShortTypeName(this) + "->ProvideSingleton: can NOT load from resource path " +
                   path + ", provide default.");
        return ScriptableSingletonProvider<T>::ProvideSingleton();
    }
};

// Data-asset singleton: a destroyed asset counts as missing and is made again.
template <class T, class P>
class ScriptableSingleton : public engine::DataAsset {
public:
    static T* Instance() {
        if (!instance) instance = SingletonUtil::Create<T, P>();
        return instance.Get();
    }

private:
    static inline engine::Ref<T> instance;
};

template <class T>
using ScriptableDefaultSingleton = ScriptableSingleton<T, ScriptableSingletonProvider<T>>;
template <class T>
using ScriptableResourceDefaultSingleton = ScriptableSingleton<T, ScriptableResourceSingletonProvider<T>>;

// Component singleton. The first copy to wake is the live one; later copies are destroyed as duplicates.
// Subclasses that override Awake, OnDestroy or OnApplicationQuit call the base first.
template <class T, class P>
class MonoSingleton : public engine::Component {
public:
    static T* Instance() {
        if (isOnDestroying) return nullptr;
        if (!instance) {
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
        if (!instance) instance = SingletonUtil::Get<T>();
        if (!instance) {
            instance = self;
            if (!isCreatedByProvider) {
                SingletonUtil::Bind(self);
                SingletonUtil::CallOnCreateIfPossible(self);
            }
        } else if (instance.Get() != self) {
            DestroyDuplicate();
            return;
        }
        isOnDestroying = false;
        if (IsGlobal()) engine::DontDestroyOnLoad(GetGameObject());
        SingletonUtil::CallOnAwakeIfPossible(instance.Get());
    }

    void OnDestroy() override {
        T* self = static_cast<T*>(this);
        if (instance.GetUnchecked() != self) return;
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

template <class T>
using MonoDefaultSingleton = MonoSingleton<T, ComponentSingletonProvider<T>>;
template <class T>
using MonoResourceDefaultSingleton = MonoSingleton<T, ComponentResourceSingletonProvider<T>>;

}  // namespace Ostrel::Core::Singleton
