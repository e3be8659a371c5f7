/*
 * Swaps the tool's look once, at Awake, for the model of the skin in use. Each reason to keep the
 * default look is checked before anything is changed.
 */
#include "meta/ToolSkinModelControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "meta/ToolSkinsController.h"
#include "services/startup/switches/ABTest2_8_0.h"

void ToolSkinModelControl::Awake() {
    ReplaceModel();
}

void ToolSkinModelControl::ReplaceModel() {
    engine::Renderer* look = defaultModel.Get();
    // A filled loadModel means the swap was done, so a second call adds no second copy.
    if (!ABTest2_8_0::IsToolSkins() || !look || loadModel.Get()) return;
    const ToolSkinType skin = ToolSkinsController::Instance().usingSkin();
    if (static_cast<int>(skin) < static_cast<int>(ToolSkinType::Tool002)) return;
    // A missing template is logged by the controller; the tool keeps its default look.
    engine::GameObject* tmpl = ToolSkinsController::GetToolSkinModel(skin);
    // Must come before the default look is hidden, or a missing template would leave the tool
    // invisible.
    if (!tmpl) return;
    // Only the renderer is turned off: the copy hangs under this same object and would vanish if
    // the object were deactivated.
    look->SetEnabled(false);
    engine::GameObject* copy = engine::Instantiate(tmpl, look->GetTransform());
    engine::Transform* t = copy->GetTransform();
    t->SetLocalPosition(loadPosition);
    t->SetLocalEulerAngles(engine::Vec3(0.f));
    t->SetLocalScale(loadScale);
    loadModel = copy;
}

ENGINE_TYPE(ToolSkinModelControl, "ToolSkinModelControl", engine::Component) {
    t.Field("defaultModel", &ToolSkinModelControl::defaultModel);
    t.Field("loadPosition", &ToolSkinModelControl::loadPosition);
    t.Field("loadScale", &ToolSkinModelControl::loadScale);
}
