#pragma once
// The type registry: which live object serves each type. A type is served by at most one object.

#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/core/TypeName.h"

namespace Ostrel::Core {

class InstanceContainer {
public:
    // Binds under the instance's runtime type.
    template <class T>
    static void Bind(T* instance) {
        if (instance == nullptr) return;
        BindImpl(Identity(instance), Control(instance), RuntimeShortTypeName(instance), false,
                 {RuntimeEntry(instance)});
    }
    // Binds under each of the listed types (the instance must be one of them).
    template <class... As, class T>
    static void BindAs(T* instance) {
        if (instance == nullptr) return;
        BindImpl(Identity(instance), Control(instance), RuntimeShortTypeName(instance), false,
                 {TypedEntry<As>(instance)...});
    }
    template <class T>
    static void Rebind(T* instance) {
        if (instance == nullptr) return;
        BindImpl(Identity(instance), Control(instance), RuntimeShortTypeName(instance), true,
                 {RuntimeEntry(instance)});
    }
    template <class... As, class T>
    static void RebindAs(T* instance) {
        if (instance == nullptr) return;
        BindImpl(Identity(instance), Control(instance), RuntimeShortTypeName(instance), true,
                 {TypedEntry<As>(instance)...});
    }
    // Removes the binding of the instance's runtime type.
    template <class T>
    static void Unbind(T* instance) {
        if (instance == nullptr) return;
        UnbindImpl(Identity(instance), {RuntimeEntry(instance).type});
    }
    template <class... As, class T>
    static void UnbindAs(T* instance) {
        if (instance == nullptr) return;
        UnbindImpl(Identity(instance), {std::type_index(typeid(As))...});
    }
    template <class T>
    static void UnbindAll(T* instance) {
        if (instance == nullptr) return;
        UnbindAllImpl(Identity(instance));
    }

    template <class T>
    static T* Get() {
        return static_cast<T*>(Get(std::type_index(typeid(T))));
    }
    static void* Get(std::type_index type);

    // Types bound to the object, in binding order; empty when it has no entry.
    template <class T>
    static std::vector<std::type_index> TypesOf(const T* instance) {
        return instance ? TypesOfImpl(Identity(instance)) : std::vector<std::type_index>{};
    }
    // Whether the object has an entry (possibly with an empty type set).
    template <class T>
    static bool HasEntry(const T* instance) {
        return instance != nullptr && HasEntryImpl(Identity(instance));
    }

private:
    struct Entry {
        std::type_index type;
        void* pointer;  // the instance as that type
        std::string typeName;
    };
    // Engine objects are watched: once destroyed they serve nothing and leave the registry.
    template <class T>
    static std::shared_ptr<engine::ObjectControl> Control(const T* p) {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            return p->GetControl();
        } else {
            return nullptr;
        }
    }

    template <class T>
    static const void* Identity(const T* p) {
        if constexpr (std::is_polymorphic_v<T>) {
            return dynamic_cast<const void*>(p);
        } else {
            return static_cast<const void*>(p);
        }
    }
    template <class T>
    static Entry RuntimeEntry(T* p) {
        if constexpr (std::is_polymorphic_v<T>) {
            return Entry{std::type_index(typeid(*p)), const_cast<void*>(dynamic_cast<const void*>(p)),
                         ShortTypeName(typeid(*p))};
        } else {
            return Entry{std::type_index(typeid(T)), static_cast<void*>(p), ShortTypeName(typeid(T))};
        }
    }
    template <class A, class T>
    static Entry TypedEntry(T* p) {
        static_assert(std::is_base_of_v<A, T> || std::is_same_v<A, T>,
                      "an object binds only under its own types");
        return Entry{std::type_index(typeid(A)), static_cast<void*>(static_cast<A*>(p)),
                     ShortTypeName(typeid(A))};
    }

    static void BindImpl(const void* identity, std::shared_ptr<engine::ObjectControl> control,
                         const std::string& instanceName, bool force, const std::vector<Entry>& types);
    static void UnbindImpl(const void* identity, const std::vector<std::type_index>& types);
    static void UnbindAllImpl(const void* identity);
    static std::vector<std::type_index> TypesOfImpl(const void* identity);
    static bool HasEntryImpl(const void* identity);
};

}  // namespace Ostrel::Core
