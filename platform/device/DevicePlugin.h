#pragma once
// Stand-in for the phone's native plugin: country and language codes, the app's settings page, a string
// store of its own (never the game's preferences) and alert views with up to three buttons. Alerts are
// queued: a second request waits until the first is answered. On the desktop the current alert is drawn
// with Dear ImGui; tests answer it through PressAlertButton / CancelAlert.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class KeyValueStore;

struct AlertView {
    int id = 0;
    std::string title;
    std::string message;
    std::vector<std::string> buttons;              // the default button first, then the non-empty others
    std::function<void(int buttonIndex)> onClick;  // -1 when cancelled
};

// Where the dialog and its parts sit on a W x H screen (pixels, top left origin).
struct AlertLayout {
    float x = 0, y = 0, width = 0, height = 0;
    float messageX = 0, messageY = 0, messageWidth = 0, messageHeight = 0;
    float buttonY = 0, buttonWidth = 0, buttonHeight = 0;
    std::vector<float> buttonX;
    int fontSize = 16;

    static AlertLayout Compute(float screenWidth, float screenHeight, int buttonCount);
};

struct DevicePluginOptions {
    std::string storePath;  // empty: "native_plugin.db" in the data folder
    // Reads an environment variable (LC_ALL, LC_MESSAGES, LANG); empty: the process environment.
    std::function<std::string(const char* name)> environment;
};

class DevicePlugin {
public:
    static constexpr const char* kStoreFileName = "native_plugin.db";
    static constexpr const char* kDefaultCountry = "US";
    static constexpr const char* kDefaultLanguage = "en";

    // The plugin's instance in the current world; on the desktop its alerts are drawn in the ImGui layer.
    static DevicePlugin& Instance();

    explicit DevicePlugin(DevicePluginOptions options = {});
    ~DevicePlugin();
    DevicePlugin(const DevicePlugin&) = delete;
    DevicePlugin& operator=(const DevicePlugin&) = delete;

    // From the system locale ("fr_CA.UTF-8" gives "CA" and "fr"); "US" and "en" when unset or "C".
    std::string GetCountryCode() const;
    std::string GetLanguageCode() const;
    float GetScreenScaleFactor() const { return 1.f; }

    void OpenAppSettings();
    int OpenAppSettingsCount() const { return openSettingsCount_; }

    // Strings kept by the plugin, one namespace per file name.
    std::string NativeGetString(std::string_view key, std::string_view fileName);
    void NativeSetString(std::string_view key, std::string_view value, std::string_view fileName);

    // Returns the alert's id. The default button always takes position 0, even when empty.
    int ShowAlertView(std::string_view title, std::string_view message, std::string_view defaultButton,
                      std::string_view otherButton, std::string_view thirdButton,
                      std::function<void(int buttonIndex)> onClick);

    bool IsAlertShowing() const { return !alerts_.empty(); }
    const AlertView* CurrentAlert() const { return alerts_.empty() ? nullptr : &alerts_.front(); }
    size_t QueuedAlertCount() const { return alerts_.size(); }

    // Answers the current alert; false when none is showing or the index names no button.
    bool PressAlertButton(int index);
    // By title, as the device reports it: the first button with that title (-1 when none matches).
    bool PressAlertButtonTitled(std::string_view title);
    bool CancelAlert();

    // Draws the current alert; call inside an ImGui frame.
    void DrawImGui();

private:
    static std::string LocalePart(const std::string& locale, bool country);
    std::string Locale() const;
    KeyValueStore& Store();
    void Finish(int index);

    DevicePluginOptions options_;
    std::unique_ptr<KeyValueStore> store_;
    std::deque<AlertView> alerts_;
    int nextAlertId_ = 1;
    int openSettingsCount_ = 0;
    int drawerToken_ = 0;
};

}  // namespace engine
