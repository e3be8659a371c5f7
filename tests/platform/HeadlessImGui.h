#pragma once
// A Dear ImGui context without back ends, so tests can run the stand-ins' drawing code and click on it.

#include <imgui.h>

#include <functional>

#include "platform/common/ImGuiFontBuilder.h"

namespace engine::testing {

class HeadlessImGui {
public:
    explicit HeadlessImGui(float width = 1920, float height = 1080) {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(width, height);
        io.DeltaTime = 1.f / 60.f;
        io.Fonts->FontBuilderIO = SafeImGuiFontBuilder();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~HeadlessImGui() { ImGui::DestroyContext(); }
    HeadlessImGui(const HeadlessImGui&) = delete;
    HeadlessImGui& operator=(const HeadlessImGui&) = delete;

    void Frame(const std::function<void()>& draw) {
        ImGui::NewFrame();
        draw();
        ImGui::Render();
    }

    // Hover, press and release at (x, y), drawing a frame for each.
    void Click(float x, float y, const std::function<void()>& draw) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(x, y);
        io.MouseDown[0] = false;
        Frame(draw);
        io.MouseDown[0] = true;
        Frame(draw);
        io.MouseDown[0] = false;
        Frame(draw);
    }
};

}  // namespace engine::testing
