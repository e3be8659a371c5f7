#pragma once
// The game's entries of the debug panel: fields and buttons that act at once on the running game, each in
// its category.

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Types.h"
#include "platform/debugpanel/DebugPanel.h"
#include "services/startup/switches/ABTest_3_2_0.h"

namespace engine {
class Texture2D;
}

class DebugOptions {
public:
    // The container the panel holds, made once at start-up.
    static inline DebugOptions* Current = nullptr;
    static inline const engine::Color greenColor{0.f, 1.f, 0.f, 1.f};

    engine::Event<DebugOptions*, std::string> PropertyChanged;
    void OnPropertyChanged(const std::string& property) { PropertyChanged.Invoke(this, property); }

    // Levels.
    static int day();
    static void setDay(int n);
    static void Skip();
    static void SkipStep();
    // Game.
    static void SetSpeed(float scale);
    // Cheating.
    static void GiveCoins(int amount);
    static void UnlockEverything();
    static void UnlockDeform();
    // UA: keyable green boards for capturing the studio.
    static void GreenPortrait();
    static engine::Texture2D* GreenTexture();
    // Utilities.
    static void ClearSave();
    static void LogLevelMap();
    // Debug.
    static void VerifyCustomers();
    // 2.6.0_Popup.
    static void AuctionPopup();
    // The level-list test group: reading asks the switches' holder, setting moves its switches.
    static ABTest320Group ABTestGroup() { return ABTest_3_2_0::GetGroup(); }
    static void SetABTestGroup(ABTest320Group g) { ABTest_3_2_0::SetGroup(g); }

    // The entries as one container for the panel.
    static engine::DebugOptionContainer Options();
    // Creates the container, makes it current and adds it to the panel of the running world.
    static void OnStartup();

private:
    static void AddRemoteConfig(engine::DebugOptionContainer& c);
    static void AddNotificationSwitch(engine::DebugOptionContainer& c, const char* name, const char* key,
                                      int& field);
    static std::shared_ptr<engine::Texture2D>& GreenTextureSlot();
};
