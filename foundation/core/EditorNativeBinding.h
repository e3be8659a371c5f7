#pragma once
// Runs without the device plugin: answers from the debug settings and draws its own alert.

#include <string>

#include "engine/core/Object.h"
#include "foundation/core/ComponentSingleton.h"
#include "foundation/core/EditorAlertView.h"
#include "foundation/core/INativeBinding.h"

namespace Ostrel::Native {

class EditorNativeBinding : public Core::Singleton::MonoDefaultSingleton<EditorNativeBinding>,
                            public INativeBinding {
public:
    void ShowAlertView(const std::string& title, const std::string& message, const std::string& defaultButton,
                       const std::string& otherButton, const std::string& thirdButton,
                       AlertClickAction clickAction) override;
    virtual std::string GetCountryCode();
    virtual std::string GetLanguageCode();
    virtual float GetScreenScaleFactor();
    virtual void Log(const std::string& message);
    virtual void OpenAppSettings();
    virtual std::string NativeGetString(const std::string& key, const std::string& fileName);
    virtual void NativeSetString(const std::string& key, const std::string& value,
                                 const std::string& fileName);

    bool IsAlertShowing() const { return _alertViewIsShowing; }
    EditorAlertView* CurrentAlert() const { return _view.Get(); }
    // Plugin strings live under their own prefix in the preference store, apart from the game's keys.
    static std::string StoreKey(const std::string& key, const std::string& fileName);

private:
    bool _alertViewIsShowing = false;
    engine::Ref<EditorAlertView> _view;
};

}  // namespace Ostrel::Native
