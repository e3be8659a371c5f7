#pragma once
// Whether the game runs in debug mode.

class GameDebug {
public:
    // The debug settings' isEnabled flag.
    static bool IsDebugMode();
};
