#pragma once
// Long-lived services made by providers and entered in the type registry.
//   class NativeBinding : public GeneralDefaultSingleton<NativeBinding>, public ISingletonCreateHandler { ...
//   }; NativeBinding::Instance()->ShowAlertView(...);

#include "foundation/core/GeneralSingleton.h"
#include "foundation/core/GeneralSingletonProvider.h"
#include "foundation/core/IMonoSingletonAwakeHandler.h"
#include "foundation/core/IMonoSingletonDestroyHandler.h"
#include "foundation/core/IResourceSingletonProvider.h"
#include "foundation/core/ISingletonCreateHandler.h"
#include "foundation/core/ISingletonProvider.h"
#include "foundation/core/SingletonUtil.h"

namespace Ostrel::Core::Singleton {

template <class T>
using GeneralDefaultSingleton = GeneralSingleton<T, GeneralSingletonProvider<T>>;

}  // namespace Ostrel::Core::Singleton
