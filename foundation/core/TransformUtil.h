#pragma once
// Edit a transform one coordinate at a time, clear its children, set layers and parent by a placement rule.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Ostrel::Core {

struct TransformUtil {
    enum class StayOption { Local = 0, World = 1, Reset = 2 };

    static void SetPosX(engine::Transform* t, float v);
    static void SetPosY(engine::Transform* t, float v);
    static void SetPosZ(engine::Transform* t, float v);
    static void SetLocalPosX(engine::Transform* t, float v);
    static void SetLocalPosY(engine::Transform* t, float v);
    static void SetLocalPosZ(engine::Transform* t, float v);
    static void AddPosX(engine::Transform* t, float amount);
    static void AddPosY(engine::Transform* t, float amount);
    static void AddPosZ(engine::Transform* t, float amount);
    static void AddLocalPosX(engine::Transform* t, float amount);
    static void AddLocalPosY(engine::Transform* t, float amount);
    static void AddLocalPosZ(engine::Transform* t, float amount);
    // Destroys (at the end of the frame) the object of every direct child.
    static void RemoveAllChildren(engine::Transform* t);
    // Every descendant gets the layer; the transform's own object keeps its own.
    static void SetChildLayer(engine::Transform* t, int layer);
    static void SetSelfAndChildLayer(engine::Transform* t, int layer);
    static void SetParent(engine::Transform* t, engine::Transform* parent,
                          StayOption option = StayOption::Local);
    static void Reset(engine::Transform* t);
};
using StayOption = TransformUtil::StayOption;
// The same operations as extensions of a transform.
using TransformExtensions = TransformUtil;

}  // namespace Ostrel::Core
