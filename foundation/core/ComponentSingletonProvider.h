#pragma once

#include "engine/core/GameObject.h"
#include "foundation/core/ISingletonProvider.h"
#include "foundation/core/TypeName.h"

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

}  // namespace Ostrel::Core::Singleton
