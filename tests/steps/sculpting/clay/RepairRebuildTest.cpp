// The returning piece rebuilt from a stored record on the shipped head and parts: which parts come back by
// the record's number, the stain and its number, part loading from stored bundle paths, and the cleaning
// progress read from the stain's texels.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "engine/paint/Paintable.h"
#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/flow/Level.h"
#include "game/scenes/ManageBundle.h"
#include "game/stage/SnapReceiver.h"
#include "services/startup/switches/ABTest2_8_0.h"
#include "steps/sculpting/clay/MeshSerializationUtility.h"
#include "steps/sculpting/clay/RepairSculptureClearStep.h"
#include "steps/sculpting/clay/RepairSculptureUtility.h"
#include "steps/sculpting/clay/SculptDecal.h"
#include "steps/sculpting/core/SculptableMesh.h"

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;

namespace {

// Runs on the game's own content but with a private data folder. The stored records, the debug
// switch, the stain number and the two paths are static and outlive a test, so they are put back
// on the way out.
class RepairRebuild : public ::testing::Test {
protected:
    RepairRebuild() {
        dir_ = fs::temp_directory_path() / ("repair_rebuild_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Set before anything is stored, so the test's records do not mix with data from
        // elsewhere.
        engine::Paths::SetPersistentDataPath(dir_.string());
        engine::Content::SetRoot(GAME_SOURCE_DIR "/content");
        world_ = std::make_unique<engine::World>();
        // Starts from an empty record list; a record left by an earlier test would otherwise be
        // rebuilt here.
        RepairSculptureUtility::Reset();
        level_ = engine::DataAsset::CreateInstance<Game::Level>();
        // Needs the content root set above, since the head is loaded from there.
        level_->prefab = engine::Resources::Load<GameObject>("models/DecorHeadPiece");
        level_->parts.emplace_back();
        // The name matters: a stain is hung under the object of this name above the head, and
        // without one there is no stain.
        root_ = GameObject::Create("HeadLocator");
    }
    ~RepairRebuild() override {
        // The world is taken down first, while the content root and the data path its objects were
        // made with are still set.
        world_.reset();
        // -1 means no numbered stain, so a test that does not choose one gets any of the four.
        ABTest2_8_0::blotIndex = -1;
        RepairSculptureUtility::Reset();
        RepairSculptureUtility::DebugRepeatCustomer = false;
        engine::Content::SetRoot("");
        engine::Paths::SetPersistentDataPath("");
        fs::remove_all(dir_);
    }
    static RepeatCustomerBodyData Part(const char* socket, const char* asset) {
        RepeatCustomerBodyData b;
        b.snapReceiverName = socket;
        b.modelBundleName = asset;
        // As an older install stored it: a folder that is no longer ours.
        b.modelBundlePath = std::string("/old/install/AssetBundles/android/") + asset;
        // The receiver's offset, the part's offset and its scale are all different numbers, so the
        // pose test can tell which value ended up on which transform.
        b.snapReceiverLocalPosition = Vec3(0.f, 0.f, -0.5f);
        b.snapReceiverLocalScale = Vec3(1.f);
        b.modelLocalPosition = Vec3(0.f, 0.02f, 0.f);
        b.modelLocalScale = Vec3(1.5f);
        return b;
    }
    // The stored robot: eye, antenna and the right bolt are the parts to put back, the left bolt stays.
    void Store(int id) {
        // The id steers the rebuild: it decides whether parts are missing and whether there is a
        // stain.
        RepeatCustomerData d;
        d.id = id;
        d.levelResource = "level_robot";
        // Both bolts use the same asset, so only the receiver's name can tell the one that comes
        // off from the one that stays.
        d.body = {Part("Snap_EyeR", "robot_eye_round"), Part("Snap_Antenna", "antenna_ball"),
                  Part("Snap_BoltR", "bolt_hex"), Part("Snap_BoltL", "bolt_hex")};
        engine::Mesh head;
        // A single triangle: 3 vertices are enough to tell the stored head from the template's.
        head.SetVertices({Vec3(0.f), Vec3(1.f, 0.f, 0.f), Vec3(0.f, 1.f, 0.f)});
        head.SetTriangles({0, 1, 2});
        d.headMeshSavePath = (fs::path(d.Folder()) / "head.mesh").string();
        // A failed ASSERT leaves just this helper, not the calling test. No record is added then,
        // so the rebuild that follows finds nothing and fails there.
        ASSERT_TRUE(MeshSerializationUtility::SaveMeshData(head, d.headMeshSavePath));
        RepairSculptureUtility::SculptDB().models.push_back(d);
    }
    // A receiver counts as holding a part as soon as it has a child. Empty receivers are skipped,
    // so the set shows what really came back.
    std::set<std::string> Held() const {
        std::set<std::string> out;
        for (SnapReceiver* r : root_->GetComponentsInChildren<SnapReceiver>(true))
            if (r->GetTransform()->GetChildCount() > 0) out.insert(r->GetGameObject()->GetName());
        return out;
    }
    fs::path dir_;
    std::unique_ptr<engine::World> world_;
    Game::Level* level_ = nullptr;
    GameObject* root_ = nullptr;
};

TEST_F(RepairRebuild, TheRecordsNumberDecidesWhichPartsComeBackAndWhetherItIsStained) {
    struct Case {
        int id;
        bool debug;
        std::set<std::string> held;
        bool stained;
    };
    const std::set<std::string> all = {"Snap_EyeR", "Snap_Antenna", "Snap_BoltR", "Snap_BoltL"};
    const Case cases[] = {
        {1, false, all, true},              // the first return: whole, stained
        {2, false, {"Snap_BoltL"}, false},  // the second: broken, clean
        {3, false, {"Snap_BoltL"}, true},   // later ones: both
        {1, true, {"Snap_BoltL"}, true},    // the debug switch always breaks and stains
        {2, true, {"Snap_BoltL"}, true},
    };
    for (const Case& c : cases) {
        // Drops the record of the row before, so the rebuild sees one record, with this row's
        // number.
        RepairSculptureUtility::Reset();
        RepairSculptureUtility::DebugRepeatCustomer = c.debug;
        // Goes from the last child to the first, because each removal shortens the list; counting
        // upwards would skip children.
        for (int i = root_->GetTransform()->GetChildCount() - 1; i >= 0; --i)
            engine::DestroyImmediate(root_->GetTransform()->GetChild(i)->GetGameObject());
        Store(c.id);
        GameObject* piece = RepairSculptureUtility::RebuildSculpture(level_, root_);
        ASSERT_NE(piece, nullptr) << c.id;
        EXPECT_EQ(Held(), c.held) << "record " << c.id << (c.debug ? " (debug)" : "");
        // Looked for from the locator and not from the piece, because the stain hangs beside the
        // piece under the locator.
        EXPECT_EQ(root_->GetComponentInChildren<SculptDecal>(true) != nullptr, c.stained) << c.id;
        EXPECT_EQ(piece->GetTransform()->GetParent(), root_->GetTransform());
    }
}

TEST_F(RepairRebuild, ThePiecesHeadAndPartsTakeTheirStoredShapeAndPose) {
    // Record 3 comes back broken, so the left bolt is the one receiver that still holds a part to
    // measure.
    Store(3);
    GameObject* piece = RepairSculptureUtility::RebuildSculpture(level_, root_);
    ASSERT_NE(piece, nullptr);
    auto* head = piece->GetComponentInChildren<SculptableMesh>();
    ASSERT_NE(head, nullptr);
    // The prepared head draws through a mesh filter; its collider takes the same mesh.
    auto* filter = head->GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(filter && filter->GetSharedMesh());
    EXPECT_EQ(filter->GetSharedMesh()->GetVertexCount(), 3) << "the stored head, not the template's";
    // The same object and not merely an equal shape, so the head is hit exactly where it is drawn.
    EXPECT_EQ(head->GetComponent<engine::MeshCollider>()->GetSharedMesh(), filter->GetSharedMesh());
    engine::Transform* bolt = piece->GetTransform()->Find("Snap_BoltL");
    ASSERT_NE(bolt, nullptr);
    EXPECT_NEAR(bolt->GetLocalPosition().z, -0.5f, 1e-5f);
    // One child exactly: the part must not be added twice, and GetChild(0) below relies on it.
    ASSERT_EQ(bolt->GetChildCount(), 1);
    engine::Transform* part = bolt->GetChild(0);
    EXPECT_NEAR(part->GetLocalPosition().y, 0.02f, 1e-5f);
    EXPECT_NEAR(part->GetLocalScale().x, 1.5f, 1e-5f);
    // The asset may have no collider at all; if it has one, the first found must be off.
    if (auto* c = part->GetGameObject()->GetComponentInChildren<engine::Collider>(true)) {
        EXPECT_FALSE(c->IsEnabled()) << "a rebuilt part is not picked up";
    }
}

TEST_F(RepairRebuild, WithoutAStoredPieceNothingIsBuilt) {
    engine::Log::Capture log;
    // With no record the result is null, an error is logged and the locator stays empty, so a
    // caller has to check before using the piece.
    EXPECT_EQ(RepairSculptureUtility::RebuildSculpture(level_, root_), nullptr);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "no stored piece"));
    EXPECT_EQ(root_->GetTransform()->GetChildCount(), 0);
}

TEST_F(RepairRebuild, TheStainIsTheNumberedOneOrOneOfTheFour) {
    // Record 2 is rebuilt without a stain, so the stains looked at below all come from the direct
    // calls.
    Store(2);
    GameObject* piece = RepairSculptureUtility::RebuildSculpture(level_, root_);
    ASSERT_NE(piece, nullptr);
    auto* head = piece->GetComponentInChildren<SculptableMesh>();
    const std::set<std::string> any = {"sculpt_decal_001", "sculpt_decal_002", "sculpt_decal_003",
                                       "sculpt_decal_004"};
    // Numbers with no stain of their own pick one of the four, as -1 does.
    for (int n : {3, 1, 4, -1, 0, 5, 99}) {
        ABTest2_8_0::blotIndex = n;
        // An unlisted number may give a different stain on each call, so several tries are made
        // and every one must be among the four.
        for (int k = 0; k < 6; ++k) {
            GameObject* blot = RepairSculptureUtility::AddSculptDecal(head);
            ASSERT_NE(blot, nullptr) << n;
            EXPECT_EQ(blot->GetTransform()->GetParent(), root_->GetTransform()) << "under the head locator";
            if (n >= 1 && n <= 4)
                EXPECT_EQ(blot->GetName(), RepairSculptureUtility::DecalName(n));
            else
                EXPECT_TRUE(any.count(blot->GetName())) << n << " gave " << blot->GetName();
            // Removed at once, so stains from earlier tries do not pile up under the locator.
            engine::DestroyImmediate(blot);
        }
    }
    EXPECT_EQ(RepairSculptureUtility::DecalName(3), "sculpt_decal_003");

    // A head with no locator above it gets no stain.
    root_->SetName("Turntable");
    engine::Log::Capture log;
    EXPECT_EQ(RepairSculptureUtility::AddSculptDecal(head), nullptr);
    EXPECT_TRUE(log.Contains("tHeadLocator is null"));
}

TEST_F(RepairRebuild, APartLoadsFromOurOwnBundlesWhateverFolderWasStored) {
    // The stored path points to an old install, so a successful load shows that the folder is
    // ignored and the part comes from the current content.
    GameObject* eye = RepairSculptureUtility::LoadModel(Part("Snap_EyeR", "robot_eye_round"));
    ASSERT_NE(eye, nullptr);
    EXPECT_TRUE(eye->GetComponent<Game::ManageBundle>() != nullptr) << "it holds its bundle";

    // One capture covers the failures below. The first two checks look for different texts, so one
    // message cannot stand in for the other.
    engine::Log::Capture log;
    RepeatCustomerBodyData missingBundle = Part("Snap_EyeR", "no_such_part");
    EXPECT_EQ(RepairSculptureUtility::LoadModel(missingBundle), nullptr);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "Couldn't load bundle at: "));
    // Here the bundle is found but has no asset of that name, which is a separate failure with its
    // own message.
    RepeatCustomerBodyData wrongAsset = Part("Snap_EyeR", "robot_eye_round");
    wrongAsset.modelBundleName = "not_in_it";
    EXPECT_EQ(RepairSculptureUtility::LoadModel(wrongAsset), nullptr);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, " named: not_in_it"));
    RepeatCustomerBodyData escaping = Part("Snap_EyeR", "robot_eye_round");
    // The path now ends in a step upwards instead of a bundle's name, so nothing may load even
    // though the asset name is a good one.
    escaping.modelBundlePath = "/old/install/..";
    EXPECT_EQ(RepairSculptureUtility::LoadModel(escaping), nullptr);
}

// A stain of 100 texels, 40 of them washed by hand as a brush would.
TEST_F(RepairRebuild, CleaningIsDoneWhenThirtyPerCentOfTheStainIsGone) {
    GameObject* blot = GameObject::Create("Blot", root_->GetTransform());
    auto* filter = blot->AddComponent<engine::MeshFilter>();
    auto quad = std::make_shared<engine::Mesh>();
    quad->SetVertices({Vec3(-1, -1, 0), Vec3(1, -1, 0), Vec3(1, 1, 0), Vec3(-1, 1, 0)});
    // The corners of the quad span the whole texture, so every texel lies on the surface.
    quad->SetUV0({engine::Vec2(0, 0), engine::Vec2(1, 0), engine::Vec2(1, 1), engine::Vec2(0, 1)});
    quad->SetTriangles({0, 1, 2, 0, 2, 3});
    filter->SetSharedMesh(quad);
    blot->AddComponent<engine::MeshRenderer>();
    auto* paint = blot->AddComponent<engine::PaintableTexture>();
    // 10 by 10 gives 100 texels, so one texel is one per cent of the stain.
    paint->width = paint->height = 10;
    // Kept off so that the test decides when the stain exists; the progression is read once before
    // that and must be 0.
    paint->activateOnStart = false;
    auto* counter = blot->AddComponent<engine::ChannelCounter>();
    GameObject* step = GameObject::Create("Step");
    auto* clear = step->AddComponent<RepairSculptureClearStep>();
    GameObject* sparkle = GameObject::Create("Sparkle", step->GetTransform());
    clear->finishParticle = sparkle;
    // The step is given the root and not the blot, so the stain has to be under the locator before
    // this call. The sparkle was created active, so hiding it is part of the start.
    clear->InitWith(level_, nullptr, root_);
    EXPECT_FALSE(sparkle->IsActiveSelf());
    EXPECT_EQ(clear->GetProgression(), 0.f) << "nothing counted before the stain lies on the head";

    ASSERT_TRUE(paint->Activate());
    // Counted while the stain is still whole, so the first row, with nothing washed, must read 0.
    counter->Recount();
    struct Case {
        int washed;  // texels taken off so far
        float progression;
        bool sparkle;
    };
    // Progression is the share washed divided by 30 per cent and capped at 1: 15 texels give 15/30
    // = 0.5, and 100 still give 1. The sparkle is off at 26/30, about 0.87, and on at 28/30, about
    // 0.93, so it appears a little before cleaning is complete.
    const Case cases[] = {{0, 0.f, false},         {15, 0.5f, false}, {26, 26.f / 30.f, false},
                          {28, 28.f / 30.f, true}, {30, 1.f, true},   {100, 1.f, true}};
    int done = 0;
    for (const Case& c : cases) {
        // The washed numbers are running totals: done carries over between rows, so going from 15
        // to 26 clears 11 more texels.
        for (; done < c.washed; ++done)
            paint->WriteTexel(done, engine::Color32{0, 0, 0, 0});
        // No frame is run in this loop, so the sparkle has to follow from the calls made here.
        // Keep this read before the check of the sparkle.
        EXPECT_NEAR(clear->GetProgression(), c.progression, 1e-4f) << c.washed << " washed";
        EXPECT_EQ(sparkle->IsActiveSelf(), c.sparkle) << c.washed << " washed";
    }
    EXPECT_EQ(clear->GetScore(), 100);
    EXPECT_EQ(clear->GetLocation(), "cleanStepEnd");
}

}  // namespace
