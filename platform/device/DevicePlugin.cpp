/*
 * Answers device queries from the process environment, keeps a small string store and runs a queue
 * of alert dialogs. Country and language codes come from the first locale variable that is set,
 * cut into parts and replaced by a default when the part is no plausible code. The store is opened
 * on first use. Alerts join the back of a deque and only the front one can be drawn or answered;
 * button presses, title matches and cancels all end in Finish, which removes the alert and then
 * runs its callback.
 */
#include "platform/device/DevicePlugin.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "engine/io/KeyValueStore.h"
#include "engine/io/Paths.h"
#include "platform/common/ImGuiLayer.h"
#include "platform/common/PlatformLog.h"
#include "platform/common/WorldService.h"

namespace engine {
namespace {

// Accepts two or three letters, so "C" (one letter), "POSIX" (five) and an empty part are all
// rejected and the callers fall back to their defaults.
bool IsCode(const std::string& s) {
    return s.size() >= 2 && s.size() <= 3 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c) != 0; });
}

}  // namespace

// A landscape or square screen sizes the dialog from its height, a portrait one from its width;
// both give a 4:3 box. 1920 x 1080 gives 720 x 540 at (600, 270), and 1080 x 1920 gives 864 x 648.
AlertLayout AlertLayout::Compute(float w, float h, int n) {
    AlertLayout l;
    if (w >= h) {
        l.height = 0.5f * h;
        l.width = l.height * 4.f / 3.f;
    } else {
        l.width = 0.8f * w;
        l.height = l.width * 3.f * 0.25f;
    }
    l.x = (w - l.width) * 0.5f;
    l.y = (h - l.height) * 0.5f;
    l.messageWidth = 0.9f * l.width;
    l.messageHeight = 0.6f * l.height;
    l.messageX = (w - l.messageWidth) * 0.5f;
    l.messageY = (h - l.messageHeight) * 0.5f;
    // Without buttons the division below would be by zero, so the button fields keep their
    // defaults and buttonX stays empty.
    if (n > 0) {
        l.buttonHeight = 0.16f * l.height;
        // The row has a margin of 6% of the dialog width at each end and gaps of 4% between
        // buttons. For a 720 wide dialog with two buttons that is (720 - 28.8 - 86.4) / 2 = 302.4
        // each.
        l.buttonWidth = (l.width - 0.04f * l.width * float(n - 1) - 0.06f * l.width * 2.f) / float(n);
        l.buttonY = l.y + l.height - l.buttonHeight - 0.02f * l.width;
        for (int i = 0; i < n; ++i) {
            l.buttonX.push_back(l.x + 0.06f * l.width + float(i) * (0.04f * l.width + l.buttonWidth));
        }
        // Half the button height, truncated, but at least 16: a height of 86.4 gives 43, a height
        // of 30 gives 16 rather than 15.
        l.fontSize = std::max(16, static_cast<int>(l.buttonHeight * 0.5f));
    }
    return l;
}

DevicePlugin& DevicePlugin::Instance() {
    DevicePlugin& p = WorldInstance<DevicePlugin>();
    // A zero token means no drawer is registered yet, so repeated calls do not add a second one.
    // The lambda holds a reference to this instance, which is why the destructor must remove the
    // drawer.
    if (!p.drawerToken_) p.drawerToken_ = ImGuiLayer::AddDrawer([&p] { p.DrawImGui(); });
    return p;
}

DevicePlugin::DevicePlugin(DevicePluginOptions options) : options_(std::move(options)) {}

DevicePlugin::~DevicePlugin() {
    if (drawerToken_) ImGuiLayer::RemoveDrawer(drawerToken_);
}

// A variable that is set but empty counts as unset and the next one is tried. When
// options_.environment is given, the process environment is not read at all.
std::string DevicePlugin::Locale() const {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string v;
        if (options_.environment) {
            v = options_.environment(name);
        } else if (const char* e = std::getenv(name)) {
            v = e;
        }
        if (!v.empty()) return v;
    }
    return {};
}

std::string DevicePlugin::LocalePart(const std::string& locale, bool country) {
    // language[_territory][.codeset][@modifier]
    const std::string base = locale.substr(0, locale.find_first_of(".@"));
    const auto sep = base.find_first_of("_-");
    // Without a separator the country is empty, while the language is the whole base, since substr
    // up to npos takes everything: "de" gives "" and "de".
    std::string part = country ? (sep == std::string::npos ? "" : base.substr(sep + 1)) : base.substr(0, sep);
    for (auto& c : part) {
        c = static_cast<char>(country ? std::toupper(static_cast<unsigned char>(c))
                                      : std::tolower(static_cast<unsigned char>(c)));
    }
    return part;
}

std::string DevicePlugin::GetCountryCode() const {
    const std::string c = LocalePart(Locale(), true);
    return IsCode(c) ? c : kDefaultCountry;
}

std::string DevicePlugin::GetLanguageCode() const {
    const std::string l = LocalePart(Locale(), false);
    return IsCode(l) ? l : kDefaultLanguage;
}

void DevicePlugin::OpenAppSettings() {
    ++openSettingsCount_;
    platform_detail::LogInfo("NativePlugin: open app settings");
}

KeyValueStore& DevicePlugin::Store() {
    // The path is settled at the first call and the same store serves every later one.
    if (!store_) {
        const std::string path = options_.storePath.empty()
                                     ? Paths::Combine(Paths::PersistentDataPath(), kStoreFileName)
                                     : options_.storePath;
        store_ = std::make_unique<KeyValueStore>(path);
    }
    return *store_;
}

namespace {
// The unit separator cannot appear in a file name, so (file, key) pairs never collide.
std::string StoreKey(std::string_view key, std::string_view fileName) {
    std::string k(fileName);
    k += '\x1f';
    k += key;
    return k;
}
}  // namespace

std::string DevicePlugin::NativeGetString(std::string_view key, std::string_view fileName) {
    return Store().GetString(StoreKey(key, fileName), "");
}

void DevicePlugin::NativeSetString(std::string_view key, std::string_view value, std::string_view fileName) {
    KeyValueStore& s = Store();
    s.SetString(StoreKey(key, fileName), value);
    // Saved after each change, as the class offers callers no separate way to flush.
    s.Save();
}

int DevicePlugin::ShowAlertView(std::string_view title, std::string_view message,
                                std::string_view defaultButton, std::string_view otherButton,
                                std::string_view thirdButton, std::function<void(int)> onClick) {
    AlertView a;
    a.id = nextAlertId_++;
    a.title = title;
    a.message = message;
    a.buttons.emplace_back(defaultButton);
    // Empty buttons are skipped and later ones move up: with otherButton empty, thirdButton is
    // reported as index 1, not 2.
    if (!otherButton.empty()) a.buttons.emplace_back(otherButton);
    if (!thirdButton.empty()) a.buttons.emplace_back(thirdButton);
    a.onClick = std::move(onClick);
    // Logged before the push, so the size counts only the alerts ahead of this one.
    platform_detail::LogInfo(
        "NativePlugin: alert \"" + a.title + "\"" +
        (alerts_.empty() ? std::string() : " queued behind " + std::to_string(alerts_.size())));
    alerts_.push_back(std::move(a));
    return alerts_.back().id;
}

// Needs a non-empty queue, which every caller checks first. References into the front alert are
// dead once this returns.
void DevicePlugin::Finish(int index) {
    // Off the queue before the callback, so that the callback may show the next alert.
    AlertView a = std::move(alerts_.front());
    alerts_.pop_front();
    platform_detail::LogInfo("NativePlugin: alert \"" + a.title + "\" answered " + std::to_string(index));
    if (a.onClick) a.onClick(index);
}

bool DevicePlugin::PressAlertButton(int index) {
    if (alerts_.empty() || index < 0 || index >= static_cast<int>(alerts_.front().buttons.size()))
        return false;
    Finish(index);
    return true;
}

bool DevicePlugin::PressAlertButtonTitled(std::string_view title) {
    if (alerts_.empty()) return false;
    const auto& b = alerts_.front().buttons;
    const auto it = std::find(b.begin(), b.end(), title);
    // An unknown title still answers the alert, with -1 just like a cancel, and the result is
    // true. The index is worked out before Finish moves the buttons away.
    Finish(it == b.end() ? -1 : static_cast<int>(it - b.begin()));
    return true;
}

bool DevicePlugin::CancelAlert() {
    if (alerts_.empty()) return false;
    Finish(-1);
    return true;
}

void DevicePlugin::DrawImGui() {
    if (alerts_.empty()) return;
    const AlertView& a = alerts_.front();
    ImGui::CaptureMouseFromApp(true);  // the alert is modal: the game waits for its answer
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // Computed anew on each draw, so the dialog follows a change of screen size.
    const AlertLayout l = AlertLayout::Compute(screen.x, screen.y, static_cast<int>(a.buttons.size()));
    ImGui::SetNextWindowPos(ImVec2(l.x, l.y));
    ImGui::SetNextWindowSize(ImVec2(l.width, l.height));
    // ImGui hides the text after "##" but counts it in the window's identity, so two alerts with
    // the same title remain separate windows.
    const std::string name = a.title + "##alert" + std::to_string(a.id);
    int pressed = -2;
    if (ImGui::Begin(name.c_str(), nullptr,
                     ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                         ImGuiWindowFlags_NoSavedSettings)) {
        ImGui::SetWindowFontScale(std::max(1.f, float(l.fontSize) / 16.f));
        ImGui::SetCursorScreenPos(ImVec2(l.messageX, l.messageY));
        ImGui::PushTextWrapPos(l.messageX + l.messageWidth);
        ImGui::TextUnformatted(a.message.c_str());
        ImGui::PopTextWrapPos();
        for (size_t i = 0; i < a.buttons.size(); ++i) {
            ImGui::SetCursorScreenPos(ImVec2(l.buttonX[i], l.buttonY));
            // The index suffix keeps buttons with equal or empty titles apart for ImGui.
            const std::string label = a.buttons[i] + "##b" + std::to_string(i);
            if (ImGui::Button(label.c_str(), ImVec2(l.buttonWidth, l.buttonHeight)))
                pressed = static_cast<int>(i);
        }
    }
    // ImGui requires End after Begin even when Begin returned false.
    ImGui::End();
    // Answered only after the loop and End, because PressAlertButton removes the alert that a
    // refers to and its callback may queue another. The initial -2 means that no button was
    // pressed in this frame.
    if (pressed >= 0) PressAlertButton(pressed);
}

}  // namespace engine
