/*
 * Stands in for the device bridge: it shows one alert at a time through an EditorAlertView,
 * answers country, language and scale from the debug settings, and keeps strings in PlayerPrefs.
 * _alertViewIsShowing links the two ends of an alert: ShowAlertView sets it, and the lambda handed
 * to the view clears it when a button is pressed.
 */
#include "foundation/core/EditorNativeBinding.h"

#include "engine/core/Reflection.h"
#include "engine/io/PlayerPrefs.h"
#include "foundation/core/FoundationLog.h"
#include "foundation/core/NativeEditorOnlyDebugData.h"
#include "foundation/core/ObjectUtil.h"

namespace Ostrel::Native {

using Core::LogError;
using Core::LogWarning;

void EditorNativeBinding::ShowAlertView(const std::string& title, const std::string& message,
                                        const std::string& defaultButton, const std::string& otherButton,
                                        const std::string& thirdButton, AlertClickAction clickAction) {
    if (_alertViewIsShowing) {
        // Only one alert at a time; the caller still gets an answer (as a cancel) instead of waiting forever.
        LogWarning("EditorNativeBinding->ShowAlertView: an alert is already showing, request dropped");
        if (clickAction) clickAction(-1);
        return;
    }
    _alertViewIsShowing = true;
    engine::GameObject* go =
        Core::ObjectUtil::InstantiateOrCreate(std::string_view(), GetTransform(), Core::StayOption::Local);
    EditorAlertView* view = go->AddComponent<EditorAlertView>();
    _view = view;
    // The lambda holds a Ref and not a raw this, so a click that comes after the binding is gone
    // finds null and runs no action.
    engine::Ref<EditorNativeBinding> self(this);
    view->Init(title, message, AlertButtons(defaultButton, otherButton, thirdButton),
               [self, action = std::move(clickAction)](int index) {
                   EditorNativeBinding* binding = self.Get();
                   if (binding == nullptr || !binding->_alertViewIsShowing) return;
                   // Cleared before the action runs, so the action may itself call ShowAlertView;
                   // in the other order that request would be answered with -1.
                   binding->_alertViewIsShowing = false;
                   if (action) action(index);
               });
}

std::string EditorNativeBinding::GetCountryCode() {
    auto* s = NativeEditorOnlyDebugData::SettingsInstance();
    // Without settings the answer is "US"; language and scale below fall back to "en" and 1 in the
    // same way.
    return s ? s->countryCode : "US";
}
std::string EditorNativeBinding::GetLanguageCode() {
    auto* s = NativeEditorOnlyDebugData::SettingsInstance();
    return s ? s->languageCode : "en";
}
float EditorNativeBinding::GetScreenScaleFactor() {
    auto* s = NativeEditorOnlyDebugData::SettingsInstance();
    return s ? s->screenScaleFactor : 1.f;
}
void EditorNativeBinding::Log(const std::string& message) {
    LogError(message);
}
void EditorNativeBinding::OpenAppSettings() {
    LogWarning("OpenAppSettings: only available on the devices.");
}

std::string EditorNativeBinding::StoreKey(const std::string& key, const std::string& fileName) {
    // Key "volume" in file "audio" is stored as "nativeplugin/audio/volume".
    return "nativeplugin/" + fileName + "/" + key;
}
std::string EditorNativeBinding::NativeGetString(const std::string& key, const std::string& fileName) {
    // A missing key reads as "", the same as a stored empty string.
    return engine::PlayerPrefs::GetString(StoreKey(key, fileName), "");
}
void EditorNativeBinding::NativeSetString(const std::string& key, const std::string& value,
                                          const std::string& fileName) {
    engine::PlayerPrefs::SetString(StoreKey(key, fileName), value);
    engine::PlayerPrefs::Save();
}

}  // namespace Ostrel::Native

ENGINE_TYPE(Ostrel::Native::EditorNativeBinding, "Ostrel.Native.EditorNativeBinding", engine::Component) {}
