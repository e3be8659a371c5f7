/*
 * Holds the titles and the click action of one pending alert and offers the device plugin's
 * services as a singleton component. ShowAlertView fills the two fields, an outcome message
 * follows, and FinishAlert empties them and reports the result. The device calls are virtual, so a
 * subclass can replace them one by one.
 */
#pragma once
// Talks to the device plugin.

#include <string>
#include <vector>

#include "foundation/core/ComponentSingleton.h"
#include "foundation/core/INativeBinding.h"
#include "foundation/core/Singleton.h"

namespace Ostrel::Native {

// Talks to the device plugin; lives on the object "_Singleton_AndroidNativeBinding".
class AndroidNativeBinding : public Core::Singleton::MonoDefaultSingleton<AndroidNativeBinding>,
                             public Core::Singleton::ISingletonCreateHandler,
                             public INativeBinding {
public:
    void OnSingletonCreated() override;
    void ShowAlertView(const std::string& title, const std::string& message, const std::string& defaultButton,
                       const std::string& otherButton, const std::string& thirdButton,
                       AlertClickAction clickAction) override;
    virtual std::string GetCountryCode();
    virtual std::string GetLanguageCode();
    virtual float GetScreenScaleFactor() { return 1.f; }
    virtual void Log(const std::string& message);
    virtual void OpenAppSettings();
    virtual std::string NativeGetString(const std::string& key, const std::string& fileName);
    virtual void NativeSetString(const std::string& key, const std::string& value,
                                 const std::string& fileName);

    // Outcome messages of the plugin.
    void OnAlertViewClicked(const std::string& buttonTitle);
    void OnAlertViewCancelled();

    // Refers to the live list, which is emptied when the alert finishes; copy it to keep it
    // longer.
    const std::vector<std::string>& PendingButtons() const { return _alertViewButtons; }
    // Already false while the action itself is running.
    bool HasPendingCallback() const { return static_cast<bool>(_alertViewClickAction); }

private:
    // Takes the button's position in the list, or -1 for a cancel or an unknown title.
    void FinishAlert(int index);

    bool _connected = false;
    AlertClickAction _alertViewClickAction;
    std::vector<std::string> _alertViewButtons;
};

}  // namespace Ostrel::Native
