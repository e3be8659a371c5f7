/*
 * Draws the alert as one fixed ImGui window and turns a button press into a single call of the
 * click action, after which the alert's game object is destroyed. Init fills in the texts and the
 * action, OnGUI lays them out and draws them, and Click ends the alert. Init has to come before
 * the first active OnGUI, because the layout takes its button count then and is kept.
 */
#include "foundation/core/EditorAlertView.h"

#include <algorithm>

#include <imgui.h>

#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "platform/common/ImGuiLayer.h"

namespace Ostrel::Native {

void EditorAlertView::Init(std::string title, std::string message, std::vector<std::string> buttons,
                           AlertClickAction clickAction) {
    _title = std::move(title);
    _message = std::move(message);
    _buttons = std::move(buttons);
    _clickAction = std::move(clickAction);
}

void EditorAlertView::Click(int index) {
    if (_clickAction) {
        // Emptying _clickAction before the call keeps a second Click, even one made from inside
        // the action, from answering twice.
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
    // A layout size of 24 over a current font size of 12 gives a scale of 2.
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
        // The index as ID keeps two buttons with the same label apart.
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Button(_buttons[i].c_str(), ImVec2(b.width, b.height))) pressed = static_cast<int>(i);
        ImGui::PopID();
    }
    ImGui::End();
    // Waits until after End, since Click runs the caller's action and destroys this object, which
    // must not happen with the window half drawn.
    if (pressed >= 0) Click(pressed);
}

}  // namespace Ostrel::Native

ENGINE_TYPE(Ostrel::Native::EditorAlertView, "Ostrel.Native.EditorAlertView", engine::Component) {}
