#pragma once
// Bridge to the device plugin: alert dialogs with up to three buttons, country and language codes, the
// app's settings page and the plugin's own string store.

#include <string>

#include "engine/core/Object.h"
#include "foundation/core/AndroidNativeBinding.h"
#include "foundation/core/INativeBinding.h"
#include "foundation/core/Singleton.h"

namespace Ostrel::Native {

// The facade callers use.
class NativeBinding : public Core::Singleton::GeneralDefaultSingleton<NativeBinding>,
                      public Core::Singleton::ISingletonCreateHandler,
                      public INativeBinding {
public:
    void OnSingletonCreated() override;
    void ShowAlertView(const std::string& title, const std::string& message, const std::string& defaultButton,
                       const std::string& otherButton, const std::string& thirdButton,
                       AlertClickAction clickAction) override;

private:
    INativeBinding* _impl = nullptr;
    engine::Ref<AndroidNativeBinding> _implRef;
};

}  // namespace Ostrel::Native
