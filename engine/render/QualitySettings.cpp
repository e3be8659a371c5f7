/*
 * Holds the shadow distance and vsync count for the whole process, limited when set so that
 * readers need no checks.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

namespace {
float gShadowDistance = 150.f;
int gVSync = 1;
}  // namespace

float QualitySettings::GetShadowDistance() {
    return gShadowDistance;
}
void QualitySettings::SetShadowDistance(float distance) {
    gShadowDistance = std::max(distance, 0.f);
}
int QualitySettings::GetVSyncCount() {
    return gVSync;
}
void QualitySettings::SetVSyncCount(int count) {
    // 9 is stored as 4, and -1 as 0.
    gVSync = std::clamp(count, 0, 4);
}

}  // namespace engine
