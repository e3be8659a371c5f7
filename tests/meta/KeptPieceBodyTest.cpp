// A kept piece's parts: recorded with the piece, read back from its folder in a later run, and put back
// on their receivers when the shelf builds the piece again.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "game/flow/GameManager.h"
#include "game/scenes/ManageBundle.h"
#include "game/stage/SnapReceiver.h"
#include "meta/DisplayShelfUtility.h"
#include "steps/sculpting/clay/MeshSerializationUtility.h"
#include "steps/sculpting/clay/RepairSculptureUtility.h"
#include "steps/sculpting/clay/TextureToFileUtility.h"
#include "steps/sculpting/core/SculptableMesh.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;

namespace {

// Takes a piece through a full round trip: parts are snapped onto it, RecordLevelData captures
// them, the record goes to disk and is read back through a slot, and CreateSculpt builds the piece
// again under a new parent. The fixture supplies a data folder of its own, the shipped content and
// a world with a GameManager in it, so the shelf code works on real files. Snap poses each part
// with known numbers, and the test looks for those same numbers on the rebuilt piece.
class KeptPieceBody : public ::testing::Test {
protected:
    KeptPieceBody() {
        // The process id keeps test runs going on side by side out of each other's folder; the
        // removal below clears what an earlier run with the same id may have left.
        dir_ = fs::temp_directory_path() / ("kept_piece_body_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        engine::Paths::SetPersistentDataPath(dir_.string());
        engine::Content::SetRoot(GAME_SOURCE_DIR "/content");
        // The shelf is held in static state, so it is dropped once the data path points here; the
        // next access then loads from this folder and not from an earlier test's.
        DisplayShelfUtility::Forget();
        world_ = std::make_unique<engine::World>();
        GameObject::Create("GameManager")->AddComponent<Game::GameManager>();
        world_->Step(1.f / 60.f);
    }
    ~KeptPieceBody() override {
        // The world goes first, while the content root, the data path and the folder are still in
        // place for its objects as they are destroyed.
        world_.reset();
        DisplayShelfUtility::Forget();
        engine::Content::SetRoot("");
        engine::Paths::SetPersistentDataPath("");
        fs::remove_all(dir_);
    }
    // A part as the player snapped it: the receiver nudged, the part turned and grown on it.
    static void Snap(GameObject* piece, const char* socket, const char* asset, float turn) {
        RepeatCustomerBodyData from;
        from.modelBundlePath = asset;
        from.modelBundleName = asset;
        GameObject* part = RepairSculptureUtility::LoadModel(from);
        ASSERT_NE(part, nullptr) << asset;
        engine::Transform* receiver = piece->GetTransform()->Find(socket);
        ASSERT_NE(receiver, nullptr) << socket;
        // This moves the receiver and not the part, so the record has to carry the receiver's own
        // position as well as the part's pose.
        receiver->SetLocalPosition(receiver->GetLocalPosition() + Vec3(0.f, 0.04f, 0.f));
        // Parented first, posed afterwards: the position, turn and scale below are relative to the
        // receiver, the same frame in which the test reads them back.
        part->GetTransform()->SetParent(receiver, false);
        part->GetTransform()->SetLocalPosition(Vec3(0.f, 0.01f, 0.02f));
        part->GetTransform()->SetLocalEulerAngles(Vec3(0.f, 0.f, turn));
        part->GetTransform()->SetLocalScale(Vec3(1.25f));
    }
    fs::path dir_;
    std::unique_ptr<engine::World> world_;
};

TEST_F(KeptPieceBody, TheKeptPiecesPartsComeBackOnTheRebuiltShelfPiece) {
    // The studio's shelf is loaded when the game starts, before any piece is kept.
    DisplayShelfUtility::DB();
    GameObject* studio = GameObject::Create("Studio");
    GameObject* piece = engine::Instantiate(engine::Resources::Load<GameObject>("models/DecorHeadPiece"),
                                            studio->GetTransform());
    ASSERT_NE(piece, nullptr);
    Snap(piece, "Snap_BoltL", "bolt_hex", 30.f);
    Snap(piece, "Snap_EyeR", "robot_eye_round", 0.f);
    Snap(piece, "Snap_Ears", "bolt_hex", 0.f);
    // Read after Snap, so it includes the 0.04 nudge. A rebuild that left the receiver at its
    // original height would miss it by far more than the tolerance used at the end.
    const Vec3 boltSocket = piece->GetTransform()->Find("Snap_BoltL")->GetLocalPosition();

    LevelRecordData record = DisplayShelfUtility::RecordLevelData(studio);
    ASSERT_EQ(record.body.size(), 3u) << record.body.dump();
    // A set, because the order of the recorded parts is not part of the rule. Three entries in the
    // body and three different names here also mean that no receiver was recorded twice.
    std::set<std::string> sockets;
    for (const auto& v : record.body) {
        const RepeatCustomerBodyData b = RepeatCustomerBodyData::FromJson(v);
        sockets.insert(b.snapReceiverName);
        EXPECT_FALSE(b.modelBundleName.empty()) << b.snapReceiverName;
    }
    EXPECT_EQ(sockets, (std::set<std::string>{"Snap_BoltL", "Snap_EyeR", "Snap_Ears"}));
    // The picture is taken meanwhile; the piece goes back where it was.
    world_->RunFor(0.5f);
    // Set by hand before saving, as the studio here was put together without loading a level;
    // CreateSculpt looks the level up by this name.
    record.levelResource = "level_robot";
    ASSERT_TRUE(record.SaveJson());
    // The head as sculpted and painted, as the developer's check leaves them in the folder.
    const fs::path folder = dir_ / "LevelRecordData" / record.savekey;
    // One triangle is enough: its three vertices are what the check on the rebuilt head's mesh
    // counts.
    engine::Mesh head;
    head.SetVertices({Vec3(0.f), Vec3(1.f, 0.f, 0.f), Vec3(0.f, 1.f, 0.f)});
    head.SetTriangles({0, 1, 2});
    ASSERT_TRUE(MeshSerializationUtility::SaveMeshData(head, (folder / "head.mesh").string()));
    // The pixels don't matter here, only that a picture file lies in the folder for the rebuild to
    // hang on the head's material.
    engine::Texture2D paint(4, 4);
    ASSERT_FALSE(TextureToFileUtility::SaveTextureToFile(&paint, (folder / "paint.png").string()).empty());
    DisplayShelfUtility::UpdateSlotData(2, record.savekey);

    // A later run reads the slot's record from its folder.
    DisplayShelfUtility::Forget();
    // With the shelf in memory forgotten, both the slot's key and its record have to come from
    // disk. Comparing the whole body covers each stored field, not just the names checked above.
    const LevelRecordData* read = DisplayShelfUtility::GetSlotData(2)->levelRecordData();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->body, record.body);

    GameObject* shelf = GameObject::Create("Shelf");
    // Built from the record that was read back, not from the one still in memory, so a field lost
    // in saving would show up in the piece.
    ASSERT_NE(DisplayShelfUtility::CreateSculpt(*read, shelf), nullptr);
    // The head: the stored mesh on its filter and collider, the stored paint on its own material.
    auto* sculpt = shelf->GetComponentInChildren<SculptableMesh>(true);
    ASSERT_NE(sculpt, nullptr);
    const engine::Mesh* shown = sculpt->GetComponent<engine::MeshFilter>()->GetSharedMesh();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetVertexCount(), 3);
    // The same mesh object is expected on both, not merely an equal one, so that what is drawn and
    // what can be touched cannot drift apart.
    EXPECT_EQ(sculpt->GetComponent<engine::MeshCollider>()->GetSharedMesh(), shown);
    engine::Material* skin = sculpt->GetComponent<engine::MeshRenderer>()->GetSharedMaterial();
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(skin->GetTexture("_Paint"), nullptr);
    // An ear wears the head's clay, unpainted.
    engine::Transform* ears = nullptr;
    // The receiver may sit at any depth below the shelf, so it is found by name among the
    // SnapReceivers and not by a fixed path.
    for (SnapReceiver* r : shelf->GetComponentsInChildren<SnapReceiver>(true))
        if (r->GetGameObject()->GetName() == "Snap_Ears") ears = r->GetTransform();
    ASSERT_TRUE(ears && ears->GetChildCount() == 1);
    auto* earLook = ears->GetChild(0)->GetGameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
    ASSERT_NE(earLook, nullptr);
    engine::Material* clay = earLook->GetSharedMaterial();
    ASSERT_NE(clay, nullptr);
    // Same shader but a separate material: if the ear shared the head's material, the head's paint
    // would appear on it too.
    EXPECT_NE(clay, skin);
    EXPECT_EQ(clay->GetShaderName(), skin->GetShaderName());
    EXPECT_EQ(clay->GetTexture("_Paint"), nullptr);

    engine::Transform* socket = nullptr;
    for (SnapReceiver* r : shelf->GetComponentsInChildren<SnapReceiver>(true))
        if (r->GetGameObject()->GetName() == "Snap_BoltL") socket = r->GetTransform();
    ASSERT_NE(socket, nullptr);
    EXPECT_NEAR(socket->GetLocalPosition().y, boltSocket.y, 1e-5f);
    ASSERT_EQ(socket->GetChildCount(), 1) << "the bolt is not back";
    engine::Transform* part = socket->GetChild(0);
    auto* held = part->GetGameObject()->GetComponent<Game::ManageBundle>();
    ASSERT_NE(held, nullptr);
    // A child on the socket could be any part; the asset name ties it to the one Snap loaded for
    // this receiver.
    EXPECT_EQ(held->assetName, "bolt_hex");
    EXPECT_NEAR(part->GetLocalPosition().z, 0.02f, 1e-5f);
    // Only the bolt on Snap_BoltL was turned, by 30 degrees, so a pose taken from one of the other
    // two parts would read 0 here.
    EXPECT_NEAR(part->GetLocalEulerAngles().z, 30.f, 1e-3f);
    EXPECT_NEAR(part->GetLocalScale().x, 1.25f, 1e-5f);
}

}  // namespace
