/*
 * Makes a singleton of type T by copying a resource, with one route for components and another for
 * all other types.
 */
#pragma once

#include <string>
#include <type_traits>

#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "foundation/core/IResourceSingletonProvider.h"
#include "foundation/core/ISingletonProvider.h"
#include "foundation/core/ObjectUtil.h"
#include "foundation/core/SingletonUtil.h"

namespace Ostrel::Core::Singleton {

// A copy of the resource at the path.
template <class T>
class InstantiateResourceSingletonProvider : public ISingletonProvider<T>, public IResourceSingletonProvider {
public:
    std::string SingletonResourcePath() const override { return SingletonUtil::DefaultResourcePath<T>(); }
    // Both branches ask the virtual SingletonResourcePath, so a subclass can change the source by
    // overriding that alone.
    T* ProvideSingleton() override {
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            return ObjectUtil::InstantiateComponent<T>(SingletonResourcePath(), nullptr, StayOption::Local);
        } else {
            const T* source = engine::Resources::Load<T>(SingletonResourcePath());
            // A failed load is passed on as null and nothing is instantiated.
            return source ? engine::Instantiate(source) : nullptr;
        }
    }
};

}  // namespace Ostrel::Core::Singleton
