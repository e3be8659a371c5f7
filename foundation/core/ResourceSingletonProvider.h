/*
 * Supplies a singleton by loading it from a path that derived providers can override. The load
 * result is passed on as it is, so a null makes SingletonUtil::Create log an error and return
 * null.
 */
#pragma once

#include <string>

#include "engine/content/Resources.h"
#include "foundation/core/IResourceSingletonProvider.h"
#include "foundation/core/ISingletonProvider.h"
#include "foundation/core/SingletonUtil.h"

namespace Ostrel::Core::Singleton {

// The resource at the path itself.
template <class T>
class ResourceSingletonProvider : public ISingletonProvider<T>, public IResourceSingletonProvider {
public:
    std::string SingletonResourcePath() const override { return SingletonUtil::DefaultResourcePath<T>(); }
    T* ProvideSingleton() override { return engine::Resources::Load<T>(SingletonResourcePath()); }
};

}  // namespace Ostrel::Core::Singleton
