/*
 * Rebuilds the piece recorded in shelf slot 0 under a new scene object, for a developer to look
 * at.
 */
#include "devtools/tools/MainSceneTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "meta/DisplayShelfUtility.h"

engine::GameObject* MainSceneTest::CreateShelfModel() {
    DisplayShelfSlotData* slot = DisplayShelfUtility::GetSlotData(0);
    const LevelRecordData* record = slot ? slot->levelRecordData() : nullptr;
    // Covers both a missing slot and a slot without a record, and runs before Create so that a
    // failure leaves no empty "Shelf" behind.
    if (!record) {
        engine::Log::Error("tShelfData == null");
        return nullptr;
    }
    engine::GameObject* shelf = engine::GameObject::Create("Shelf");
    DisplayShelfUtility::CreateSculpt(*record, shelf);
    return shelf;
}

ENGINE_TYPE(MainSceneTest, "MainSceneTest", engine::Component) {
    t.Method("CreateShelfModel", &MainSceneTest::CreateShelfModel);
}
