/*
 * Forwards alert requests to the Android binding, fetched when the singleton is created and again
 * at a call if it has gone.
 */
#include "foundation/core/NativeBinding.h"

#include "foundation/core/FoundationLog.h"

namespace Ostrel::Native {

using Core::LogError;

void NativeBinding::OnSingletonCreated() {
    AndroidNativeBinding* impl = AndroidNativeBinding::Instance();
    // The two fields change together: the reference tells whether the binding still exists, the
    // raw pointer makes the call through the interface and can't tell that itself.
    _implRef = impl;
    _impl = impl;
}

void NativeBinding::ShowAlertView(const std::string& title, const std::string& message,
                                  const std::string& defaultButton, const std::string& otherButton,
                                  const std::string& thirdButton, AlertClickAction clickAction) {
    if (!_implRef) {
        // Made again when a new binding copy woke since; none after the application began to quit.
        AndroidNativeBinding* impl = AndroidNativeBinding::Instance();
        _implRef = impl;
        _impl = impl;
    }
    if (!_implRef) {
        LogError("NativeBinding->ShowAlertView: no native binding");
        return;
    }
    _impl->ShowAlertView(title, message, defaultButton, otherButton, thirdButton, std::move(clickAction));
}

}  // namespace Ostrel::Native
