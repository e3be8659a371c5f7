/*
 * Loads a singleton's data asset from an overridable path and falls back to a newly made one.
 * Because of the fallback, a missing asset shows up as a warning and default field values, not as
 * a failed creation.
 */
#pragma once

#include <string>

#include "engine/content/Resources.h"
#include "foundation/core/FoundationLog.h"
#include "foundation/core/IResourceSingletonProvider.h"
#include "foundation/core/ScriptableSingletonProvider.h"
#include "foundation/core/SingletonUtil.h"
#include "foundation/core/TypeName.h"

namespace Ostrel::Core::Singleton {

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
        // The qualified name skips virtual dispatch; a plain ProvideSingleton() would call this
        // override again without end.
        return ScriptableSingletonProvider<T>::ProvideSingleton();
    }
};

}  // namespace Ostrel::Core::Singleton
