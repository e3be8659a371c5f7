#pragma once

#include <string>

#include "foundation/core/IResourceSingletonProvider.h"
#include "foundation/core/ISingletonProvider.h"
#include "foundation/core/ObjectUtil.h"
#include "foundation/core/SingletonUtil.h"

namespace Ostrel::Core::Singleton {

// A copy of the template object at the resource path, as its T.
template <class T>
class ComponentResourceSingletonProvider : public ISingletonProvider<T>, public IResourceSingletonProvider {
public:
    std::string SingletonResourcePath() const override { return SingletonUtil::DefaultResourcePath<T>(); }
    T* ProvideSingleton() override {
        return ObjectUtil::InstantiateComponent<T>(SingletonResourcePath(), nullptr, StayOption::Local);
    }
};

}  // namespace Ostrel::Core::Singleton
