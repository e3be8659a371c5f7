/*
 * Pairs each singleton base with a provider that makes or loads the instance, so a class picks its
 * source by picking an alias. A class that needs its own provider derives from the base template
 * directly, as DebugSettings does.
 */
#pragma once
// Component and data-asset singletons of the type registry, and their providers.

#include "foundation/core/ComponentResourceSingletonProvider.h"
#include "foundation/core/ComponentSingletonProvider.h"
#include "foundation/core/InstantiateResourceSingletonProvider.h"
#include "foundation/core/MonoSingleton.h"
#include "foundation/core/ResourceSingletonProvider.h"
#include "foundation/core/ScriptableResourceSingletonProvider.h"
#include "foundation/core/ScriptableSingleton.h"
#include "foundation/core/ScriptableSingletonProvider.h"
#include "foundation/core/Singleton.h"

namespace Ostrel::Core::Singleton {

template <class T>
using ScriptableDefaultSingleton = ScriptableSingleton<T, ScriptableSingletonProvider<T>>;
template <class T>
using ScriptableResourceDefaultSingleton = ScriptableSingleton<T, ScriptableResourceSingletonProvider<T>>;

// The instance is built from nothing: a new object with just a T added.
template <class T>
using MonoDefaultSingleton = MonoSingleton<T, ComponentSingletonProvider<T>>;
// The instance is a copy of a template object, so it starts with whatever that template has set
// up.
template <class T>
using MonoResourceDefaultSingleton = MonoSingleton<T, ComponentResourceSingletonProvider<T>>;

}  // namespace Ostrel::Core::Singleton
