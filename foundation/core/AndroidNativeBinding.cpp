/*
 * Shows alerts through the device plugin and passes its other device calls straight on. An alert's
 * answer travels from the plugin's callback as a position, becomes a title, goes through
 * OnAlertViewClicked or OnAlertViewCancelled, and reaches the stored action as a position again.
 * Both ways end in FinishAlert, which empties the pending state before it runs the action.
 */
#include "foundation/core/AndroidNativeBinding.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "foundation/core/FoundationLog.h"
#include "platform/device/DevicePlugin.h"

namespace Ostrel::Native {

using Core::LogError;

void AndroidNativeBinding::OnSingletonCreated() {
    engine::DevicePlugin::Instance();
    _connected = true;
}

void AndroidNativeBinding::ShowAlertView(const std::string& title, const std::string& message,
                                         const std::string& defaultButton, const std::string& otherButton,
                                         const std::string& thirdButton, AlertClickAction clickAction) {
    // The action and the titles are stored before the plugin is called, so an answer that comes
    // during the call already finds them.
    _alertViewClickAction = std::move(clickAction);
    _alertViewButtons = AlertButtons(defaultButton, otherButton, thirdButton);
    engine::Ref<AndroidNativeBinding> self(this);
    // The callback gets its own copy of the titles, because FinishAlert clears the member. With
    // titles "OK" and "Cancel", answer 1 becomes "Cancel", which is looked up again and gives the
    // action 1.
    const std::vector<std::string> titles = _alertViewButtons;
    // The plugin reports by button title; the stand-in answers with a position, turned back into its title.
    engine::DevicePlugin::Instance().ShowAlertView(
        title, message, defaultButton, otherButton, thirdButton, [self, titles](int index) {
            AndroidNativeBinding* binding = self.Get();
            // The component may be gone by the time the answer comes; the answer is then dropped
            // and the action does not run.
            if (binding == nullptr) return;
            if (index >= 0 && index < static_cast<int>(titles.size())) {
                binding->OnAlertViewClicked(titles[static_cast<size_t>(index)]);
            } else {
                binding->OnAlertViewCancelled();
            }
        });
}

void AndroidNativeBinding::OnAlertViewClicked(const std::string& buttonTitle) {
    auto it = std::find(_alertViewButtons.begin(), _alertViewButtons.end(), buttonTitle);
    // An unknown title counts as a cancel (-1). Equal titles report the position of the first. The
    // position is worked out before FinishAlert clears the list.
    FinishAlert(it == _alertViewButtons.end() ? -1 : static_cast<int>(it - _alertViewButtons.begin()));
}

void AndroidNativeBinding::OnAlertViewCancelled() {
    FinishAlert(-1);
}

void AndroidNativeBinding::FinishAlert(int index) {
    _alertViewButtons.clear();
    // An alert shown without an action, or a second outcome for the same alert, ends here.
    if (!_alertViewClickAction) return;
    AlertClickAction action = std::move(_alertViewClickAction);
    // Cleared before the call, so the action may open another alert without its new callback being
    // wiped afterwards.
    _alertViewClickAction = nullptr;
    action(index);
}

std::string AndroidNativeBinding::GetCountryCode() {
    return engine::DevicePlugin::Instance().GetCountryCode();
}
std::string AndroidNativeBinding::GetLanguageCode() {
    return engine::DevicePlugin::Instance().GetLanguageCode();
}
void AndroidNativeBinding::Log(const std::string& message) {
    LogError(message);
}
void AndroidNativeBinding::OpenAppSettings() {
    engine::DevicePlugin::Instance().OpenAppSettings();
}
std::string AndroidNativeBinding::NativeGetString(const std::string& key, const std::string& fileName) {
    return engine::DevicePlugin::Instance().NativeGetString(key, fileName);
}
void AndroidNativeBinding::NativeSetString(const std::string& key, const std::string& value,
                                           const std::string& fileName) {
    engine::DevicePlugin::Instance().NativeSetString(key, value, fileName);
}

}  // namespace Ostrel::Native

// The two outcome methods are registered by name so they can be reached as messages; the strings
// must stay in step with the sender.
ENGINE_TYPE(Ostrel::Native::AndroidNativeBinding, "Ostrel.Native.AndroidNativeBinding", engine::Component) {
    t.Method("OnAlertViewClicked", &Ostrel::Native::AndroidNativeBinding::OnAlertViewClicked);
    t.Method("OnAlertViewCancelled", &Ostrel::Native::AndroidNativeBinding::OnAlertViewCancelled);
}
