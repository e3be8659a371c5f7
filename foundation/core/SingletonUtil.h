/*
 * Runs the creation of a singleton: look in the registry, ask a provider if nothing is there, bind
 * the result, then notify it. The registry holds the instances, and this type keeps no state of
 * its own. The awake and destroy notices are not part of Create; whoever manages those moments
 * calls them.
 */
#pragma once
// Making, finding and binding singletons in the type registry.

#include <string>
#include <type_traits>

#include "foundation/core/FoundationLog.h"
#include "foundation/core/IMonoSingletonAwakeHandler.h"
#include "foundation/core/IMonoSingletonDestroyHandler.h"
#include "foundation/core/ISingletonCreateHandler.h"
#include "foundation/core/InstanceContainer.h"
#include "foundation/core/TypeName.h"

namespace Ostrel::Core::Singleton {

struct SingletonUtil {
    // "singleton/" followed by T's short name.
    template <class T>
    static std::string DefaultResourcePath() {
        return "singleton/" + ShortTypeName<T>();
    }

    template <class T, class P>
    static T* Create() {
        // An instance already bound wins, so the provider does not run and OnSingletonCreated is
        // not repeated.
        if (T* existing = Get<T>()) return existing;
        P provider;
        T* made = provider.ProvideSingleton();
        if (made == nullptr) {
            LogError("SingletonUtil->Create: can NOT create singleton [" + ShortTypeName<T>() +
                     "] by provider [" + ShortTypeName<P>() + "]");
            return nullptr;
        }
        // Bind comes before the callback so that OnSingletonCreated can look the singleton up; in
        // the other order, a lookup through Create would make a second one.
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
        // dynamic_cast to an unrelated handler type compiles only for a polymorphic source, so
        // other types skip the call at compile time. A type without the handler gives null and is
        // left alone.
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

}  // namespace Ostrel::Core::Singleton
