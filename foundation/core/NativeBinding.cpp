#include "foundation/core/NativeBinding.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"
#include "foundation/core/DebugSettings.h"
#include "foundation/core/FoundationLog.h"
#include "foundation/core/NativeEditorOnlyDebugData.h"
#include "platform/common/ImGuiLayer.h"
#include "platform/device/DevicePlugin.h"

namespace Ostrel::Native {

using Core::LogError;
using Core::LogWarning;

std::vector<std::string> AlertButtons(const std::string& defaultButton, const std::string& otherButton,
                                      const std::string& thirdButton) {
    std::vector<std::string> buttons{defaultButton};
    if (!otherButton.empty()) buttons.push_back(otherButton);
    if (!thirdButton.empty()) buttons.push_back(thirdButton);
    return buttons;
}

// --- NativeBinding -----------------------------------------------------------------------------------------

void NativeBinding::OnSingletonCreated() {
    AndroidNativeBinding* impl = AndroidNativeBinding::Instance();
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

// --- AndroidNativeBinding ----------------------------------------------------------------------------------

void AndroidNativeBinding::OnSingletonCreated() {
    engine::DevicePlugin::Instance();
    _connected = true;
}

void AndroidNativeBinding::ShowAlertView(const std::string& title, const std::string& message,
                                         const std::string& defaultButton, const std::string& otherButton,
                                         const std::string& thirdButton, AlertClickAction clickAction) {
    _alertViewClickAction = std::move(clickAction);
    _alertViewButtons = AlertButtons(defaultButton, otherButton, thirdButton);
    engine::Ref<AndroidNativeBinding> self(this);
    const std::vector<std::string> titles = _alertViewButtons;
    // The plugin reports by button title; the stand-in answers with a position, turned back into its title.
    engine::DevicePlugin::Instance().ShowAlertView(
        title, message, defaultButton, otherButton, thirdButton, [self, titles](int index) {
            AndroidNativeBinding* binding = self.Get();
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
    FinishAlert(it == _alertViewButtons.end() ? -1 : static_cast<int>(it - _alertViewButtons.begin()));
}

void AndroidNativeBinding::OnAlertViewCancelled() {
    FinishAlert(-1);
}

void AndroidNativeBinding::FinishAlert(int index) {
    _alertViewButtons.clear();
    if (!_alertViewClickAction) return;
    AlertClickAction action = std::move(_alertViewClickAction);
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

// --- Off-device alert
// ----------------------------------------------------------------------------------------

EditorAlertLayout EditorAlertLayout::Compute(float W, float H, int n) {
    EditorAlertLayout l;
    float w, h;
    if (W >= H) {
        h = 0.5f * H;
        w = h * 4.f / 3.f;
    } else {
        w = 0.8f * W;
        h = w * 3.f * 0.25f;
    }
    l.view = {(W - w) * 0.5f, (H - h) * 0.5f, w, h};
    const float mw = 0.9f * w, mh = 0.6f * h;
    l.message = {(W - mw) * 0.5f, (H - mh) * 0.5f, mw, mh};
    if (n > 0) {
        const float bh = 0.16f * h;
        const float bw =
            (w - 0.04f * w * static_cast<float>(n - 1) - 0.06f * w * 2.f) / static_cast<float>(n);
        const float by = l.view.y + h - bh - 0.02f * w;
        float bx = l.view.x + 0.06f * w;
        for (int i = 0; i < n; ++i) {
            l.buttons.push_back({bx, by, bw, bh});
            bx += 0.04f * w + bw;
        }
        l.fontSize = std::max(16, static_cast<int>(std::floor(bh * 0.5f)));
    }
    return l;
}

void EditorAlertView::Init(std::string title, std::string message, std::vector<std::string> buttons,
                           AlertClickAction clickAction) {
    _title = std::move(title);
    _message = std::move(message);
    _buttons = std::move(buttons);
    _clickAction = std::move(clickAction);
}

void EditorAlertView::Click(int index) {
    if (_clickAction) {
        AlertClickAction action = std::move(_clickAction);
        _clickAction = nullptr;
        action(index);
    }
    engine::Destroy(GetGameObject());
}

void EditorAlertView::OnGUI() {
    if (!engine::ImGuiLayer::IsActive()) return;
    if (!_isInitialized) {
        _layout = EditorAlertLayout::Compute(static_cast<float>(engine::Screen::Width()),
                                             static_cast<float>(engine::Screen::Height()),
                                             static_cast<int>(_buttons.size()));
        _isInitialized = true;
    }
    const float scale = static_cast<float>(_layout.fontSize) / ImGui::GetFontSize();
    const auto& v = _layout.view;
    ImGui::SetNextWindowPos(ImVec2(v.x, v.y));
    ImGui::SetNextWindowSize(ImVec2(v.width, v.height));
    ImGui::Begin("##alert", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings);
    ImGui::SetWindowFontScale(scale);
    ImGui::TextUnformatted(_title.c_str());
    const auto& m = _layout.message;
    ImGui::SetCursorScreenPos(ImVec2(m.x, m.y));
    ImGui::PushTextWrapPos(m.x + m.width);
    ImGui::TextUnformatted(_message.c_str());
    ImGui::PopTextWrapPos();
    int pressed = -1;
    const size_t count = std::min(_buttons.size(), _layout.buttons.size());
    for (size_t i = 0; i < count; ++i) {
        const auto& b = _layout.buttons[i];
        ImGui::SetCursorScreenPos(ImVec2(b.x, b.y));
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Button(_buttons[i].c_str(), ImVec2(b.width, b.height))) pressed = static_cast<int>(i);
        ImGui::PopID();
    }
    ImGui::End();
    if (pressed >= 0) Click(pressed);
}

// --- EditorNativeBinding
// -------------------------------------------------------------------------------------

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
    engine::Ref<EditorNativeBinding> self(this);
    view->Init(title, message, AlertButtons(defaultButton, otherButton, thirdButton),
               [self, action = std::move(clickAction)](int index) {
                   EditorNativeBinding* binding = self.Get();
                   if (binding == nullptr || !binding->_alertViewIsShowing) return;
                   binding->_alertViewIsShowing = false;
                   if (action) action(index);
               });
}

std::string EditorNativeBinding::GetCountryCode() {
    auto* s = NativeEditorOnlyDebugData::SettingsInstance();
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
    return "nativeplugin/" + fileName + "/" + key;
}
std::string EditorNativeBinding::NativeGetString(const std::string& key, const std::string& fileName) {
    return engine::PlayerPrefs::GetString(StoreKey(key, fileName), "");
}
void EditorNativeBinding::NativeSetString(const std::string& key, const std::string& value,
                                          const std::string& fileName) {
    engine::PlayerPrefs::SetString(StoreKey(key, fileName), value);
    engine::PlayerPrefs::Save();
}

}  // namespace Ostrel::Native

ENGINE_TYPE(Ostrel::Native::AndroidNativeBinding, "Ostrel.Native.AndroidNativeBinding", engine::Component) {
    t.Method("OnAlertViewClicked", &Ostrel::Native::AndroidNativeBinding::OnAlertViewClicked);
    t.Method("OnAlertViewCancelled", &Ostrel::Native::AndroidNativeBinding::OnAlertViewCancelled);
}
ENGINE_TYPE(Ostrel::Native::EditorNativeBinding, "Ostrel.Native.EditorNativeBinding", engine::Component) {}
ENGINE_TYPE(Ostrel::Native::EditorAlertView, "Ostrel.Native.EditorAlertView", engine::Component) {}
