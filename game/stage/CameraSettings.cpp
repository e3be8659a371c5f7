/*
 * Registers the pose and lens fields of CameraSettings with the engine's reflection, under the
 * members' own names.
 */
#include "game/stage/CameraSettings.h"

#include "engine/core/Reflection.h"

ENGINE_STRUCT(CameraSettings, "CameraSettings") {
    t.Field("position", &CameraSettings::position);
    t.Field("rotation", &CameraSettings::rotation);
    t.Field("fov", &CameraSettings::fov);
    t.Field("zNear", &CameraSettings::zNear);
    t.Field("zFar", &CameraSettings::zFar);
}
