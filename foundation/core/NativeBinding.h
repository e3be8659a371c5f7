#pragma once
// Bridge to the device plugin: alert dialogs with up to three buttons, country and language codes, the
// app's settings page and the plugin's own string store.

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "foundation/core/ComponentSingleton.h"
#include "foundation/core/Singleton.h"

namespace Ostrel::Native {

using AlertClickAction = std::function<void(int buttonIndex)>;

class INativeBinding {
public:
    virtual ~INativeBinding() = default;
    virtual void ShowAlertView(const std::string& title, const std::string& message,
                               const std::string& defaultButton, const std::string& otherButton,
                               const std::string& thirdButton, AlertClickAction clickAction) = 0;
};

// The default button always takes position 0; the other two follow when not empty.
std::vector<std::string> AlertButtons(const std::string& defaultButton, const std::string& otherButton,
                                      const std::string& thirdButton);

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

    const std::vector<std::string>& PendingButtons() const { return _alertViewButtons; }
    bool HasPendingCallback() const { return static_cast<bool>(_alertViewClickAction); }

private:
    void FinishAlert(int index);

    bool _connected = false;
    AlertClickAction _alertViewClickAction;
    std::vector<std::string> _alertViewButtons;
};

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

// Screen rectangle (x, y from the top left, width, height) of the off-device alert.
struct AlertRect {
    float x = 0, y = 0, width = 0, height = 0;
};
struct EditorAlertLayout {
    AlertRect view;
    AlertRect message;
    std::vector<AlertRect> buttons;
    int fontSize = 16;
    static EditorAlertLayout Compute(float screenWidth, float screenHeight, int buttonCount);
};

// The off-device alert, drawn with the immediate-mode layer while it exists.
class EditorAlertView : public engine::Component {
public:
    void Init(std::string title, std::string message, std::vector<std::string> buttons,
              AlertClickAction clickAction);
    // A press on button i (also what the drawing pass calls).
    void Click(int index);
    const std::vector<std::string>& Buttons() const { return _buttons; }

    // Drawn in every immediate-mode pass (nothing is drawn headless).
    void OnGUI() override;

private:
    std::string _title, _message;
    std::vector<std::string> _buttons;
    AlertClickAction _clickAction;
    bool _isInitialized = false;
    EditorAlertLayout _layout;
};

// Runs without the device plugin: answers from the debug settings and draws its own alert.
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
