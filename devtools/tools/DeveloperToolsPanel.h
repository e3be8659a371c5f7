#pragma once
// The developer tools the debug panel offers in the running game, under "DeveloperTools".

#include "platform/debugpanel/DebugPanel.h"

class DeveloperToolsPanel {
public:
    static constexpr const char* kCategory = "DeveloperTools";
    static constexpr const char* kCaptureFile = "capture.png";

    static engine::DebugOptionContainer Options();
    // Logs the bundles no level of the running game uses.
    static void UnusedBundles();
    // The whole screen as the main camera sees it, to the data folder.
    static void CaptureScreen();
    // The piece kept in the shelf's first slot, built again in the scene as "Shelf".
    static void ShelfModel();
};
