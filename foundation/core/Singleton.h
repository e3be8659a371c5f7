#pragma once
// Long-lived services made by providers and entered in the type registry.
//   class NativeBinding : public GeneralDefaultSingleton<NativeBinding>, public ISingletonCreateHandler { ...
//   }; NativeBinding::Instance()->ShowAlertView(...);

#include <string>
#include <type_traits>

#include "foundation/core/FoundationLog.h"
#include "foundation/core/InstanceContainer.h"
#include "foundation/core/TypeName.h"

namespace Ostrel::Core::Singleton {

class ISingletonCreateHandler {
public:
    virtual ~ISingletonCreateHandler() = default;
    virtual void OnSingletonCreated() = 0;
};
class IMonoSingletonAwakeHandler {
public:
    virtual ~IMonoSingletonAwakeHandler() = default;
    virtual void OnSingletonAwake() = 0;
};
class IMonoSingletonDestroyHandler {
public:
    virtual ~IMonoSingletonDestroyHandler() = default;
    virtual void OnSingletonDestroy() = 0;
};

template <class T>
class ISingletonProvider {
public:
    virtual ~ISingletonProvider() = default;
    virtual T* ProvideSingleton() = 0;
};
class IResourceSingletonProvider {
public:
    virtual ~IResourceSingletonProvider() = default;
    virtual std::string SingletonResourcePath() const = 0;
};

struct SingletonUtil {
    // "singleton/" followed by T's short name.
    template <class T>
    static std::string DefaultResourcePath() {
        return "singleton/" + ShortTypeName<T>();
    }

    template <class T, class P>
    static T* Create() {
        if (T* existing = Get<T>()) return existing;
        P provider;
        T* made = provider.ProvideSingleton();
        if (made == nullptr) {
            LogError("SingletonUtil->Create: can NOT create singleton [" + ShortTypeName<T>() +
                     "] by provider [" + ShortTypeName<P>() + "]");
            return nullptr;
        }
        Bind(made);
        CallOnCreateIfPossible(made);
        return made;
    }

    template <class T>
    static T* Get() {
        return InstanceContainer::Get<T>();
    }
    template <class T>
    static void Bind(T* instance) {
        InstanceContainer::Bind(instance);
    }
    template <class T>
    static void Unbind(T* instance) {
        InstanceContainer::UnbindAll(instance);
    }

    template <class T>
    static void CallOnCreateIfPossible(T* instance) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (auto* h = dynamic_cast<ISingletonCreateHandler*>(instance)) h->OnSingletonCreated();
        }
    }
    template <class T>
    static void CallOnAwakeIfPossible(T* instance) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (auto* h = dynamic_cast<IMonoSingletonAwakeHandler*>(instance)) h->OnSingletonAwake();
        }
    }
    template <class T>
    static void CallOnDestroyIfPossible(T* instance) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (auto* h = dynamic_cast<IMonoSingletonDestroyHandler*>(instance)) h->OnSingletonDestroy();
        }
    }
};

// Makes a new T with its parameterless constructor. The singleton owns it for the rest of the process.
template <class T>
class GeneralSingletonProvider : public ISingletonProvider<T> {
public:
    T* ProvideSingleton() override { return new T(); }
};

// Plain-class singleton: made on first access, never cleared; a failed creation is tried again next time.
template <class T, class P>
class GeneralSingleton {
public:
    static T* Instance() {
        if (instance == nullptr) instance = SingletonUtil::Create<T, P>();
        return instance;
    }

protected:
    GeneralSingleton() = default;

private:
    static inline T* instance = nullptr;
};

template <class T>
using GeneralDefaultSingleton = GeneralSingleton<T, GeneralSingletonProvider<T>>;

}  // namespace Ostrel::Core::Singleton
