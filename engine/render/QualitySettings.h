#pragma once
// Project-wide rendering settings that game code reads and changes at run time.

namespace engine {

class QualitySettings {
public:
    // Beyond this distance from the camera nothing casts shadows (world units, >= 0).
    static float GetShadowDistance();
    static void SetShadowDistance(float distance);
    // 0 = no vertical sync wait, 1 = every refresh.
    static int GetVSyncCount();
    static void SetVSyncCount(int count);
};

}  // namespace engine
