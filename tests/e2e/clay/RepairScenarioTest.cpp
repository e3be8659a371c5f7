// A returning customer's repair visit played headless on the real content pack. A robot kept by an earlier
// run is in the store; the relaunched game sends its customer back with it: the piece comes back with a
// stain and without its eyes and antenna, the player rubs the stain off, puts the parts back from the strip
// and hands it over with Next, and the store lets the piece go. A damaged store file is set aside.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/paint/Paintable.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Selectable.h"
#include "game/flow/ClearNext.h"
#include "game/items/ModelItem.h"
#include "game/stage/CharacterEmotion.h"
#include "game/stage/Pause.h"
#include "game/stage/SnapReceiver.h"
#include "services/startup/switches/ABTest2_8_0.h"
#include "steps/decorating/ModelSelector.h"
#include "steps/decorating/PlacingStep.h"
#include "steps/sculpting/clay/RepairSculptureClearStep.h"
#include "steps/sculpting/clay/RepairSculptureEndStep.h"
#include "steps/sculpting/clay/RepairSculptureLoadStep.h"
#include "steps/sculpting/clay/RepairSculptureRepairStep.h"
#include "steps/sculpting/clay/RepairSculptureUtility.h"
#include "steps/sculpting/clay/SculptDecal.h"
#include "steps/sculpting/clay/ShowStep.h"
#include "tests/e2e/decorating/DecoratingScenario.h"
#include "ui/UIManager.h"

using engine::Vec2;
using engine::Vec3;
using Game::GameManager;

namespace {

// The robot as its customer took it home: eyes, antenna and bolts on sockets, red paint on the head.
struct KeptPart {
    const char* socket;
    const char* item;
};
constexpr KeptPart kKept[] = {{"Snap_EyeR", "robot_eye_round"},
                              {"Snap_EyeL", "robot_eye_round"},
                              {"Snap_Antenna", "antenna_ball"},
                              {"Snap_BoltR", "bolt_hex"},
                              {"Snap_BoltL", "bolt_hex"}};

class RepairScenario : public DecoratingScenario {
protected:
    RepairScenario() : DecoratingScenario("repair", "") {
        Game::GameManager::StartLevelOverride.clear();
        ABTest2_8_0::repair_sculpture = 1;
        ABTest2_8_0::blotIndex = 1;
        RepairSculptureUtility::Reset();
        engine::PlayerPrefs::SetInt("lev", 6);
    }
    ~RepairScenario() override {
        world_.reset();
        ABTest2_8_0::repair_sculpture = 0;
        ABTest2_8_0::blotIndex = -1;
        RepairSculptureUtility::Reset();
    }

    // What the customer stage keeps when a customer leaves rated: the store is left on disk, and the
    // next read comes from the file, as after a relaunch.
    void KeepRobotFromEarlierRun(int piecesBefore) {
        auto* tmpl = engine::Resources::Load<engine::GameObject>("models/DecorHeadPiece");
        ASSERT_NE(tmpl, nullptr);
        engine::GameObject* piece = engine::Instantiate(tmpl);
        for (const KeptPart& k : kKept) {
            auto* item = engine::Resources::Load<ModelItem>(std::string("items/models/") + k.item + "_Model");
            ASSERT_NE(item, nullptr) << k.item;
            engine::GameObject* part = item->Instantiate(Vec3(0.f));
            ASSERT_NE(part, nullptr) << k.item;
            engine::Transform* socket = piece->GetTransform()->Find(k.socket);
            ASSERT_NE(socket, nullptr) << k.socket;
            part->GetTransform()->SetParent(socket, false);
            part->GetTransform()->SetLocalPosition(Vec3(0.f, 0.01f, -0.02f));
        }
        auto* head = piece->GetTransform()->Find("Head")->GetGameObject()->GetComponent<engine::Renderer>();
        auto paint = std::make_shared<engine::Texture2D>(8, 8);
        std::vector<engine::Color32> red(64, engine::Color32{220, 30, 30, 255});
        paint->SetPixels32(red);
        paint->Apply();
        auto own = std::make_shared<engine::Material>(*head->GetSharedMaterial());
        own->SetTexture("_Paint", paint);
        head->SetSharedMaterial(own);
        RepairSculptureUtility::SculptDB().historyCount = piecesBefore;
        ASSERT_TRUE(RepairSculptureUtility::RecordPiece(piece, "robot", 2, "level_robot"));
        engine::DestroyImmediate(piece);
        RepairSculptureUtility::Forget();
    }

    Game::Steps* PlayFromMenu() {
        if (!engine::SceneManager::LoadScene("start")) return nullptr;
        RunUntil(
            [] {
                auto* gm = GameManager::inst;
                return gm && !gm->IsBuilding() && UIManager::inst && UIManager::inst->tapToPlay.Get() &&
                       UIManager::inst->tapToPlay->GetGameObject()->IsActiveInHierarchy();
            },
            60 * 12);
        return nullptr;
    }
    Game::Steps* TapToPlay() {
        Frames(30);
        Tap(CentreOf(UIManager::inst->tapToPlay->GetGameObject()));
        const bool playing = RunUntil(
            [] {
                auto* gm = GameManager::inst;
                return gm && gm->GetState() == GameManager::State::Playing && gm->GetSteps() &&
                       gm->GetSteps()->IsStarted();
            },
            60 * 20);
        return playing ? GameManager::inst->GetSteps() : nullptr;
    }
    Vec2 OnScreen(const Vec3& world) {
        const Vec3 s = engine::Camera::Main()->WorldToScreenPoint(world);
        return Vec2(s.x, s.y);
    }
    // Zigzags a held finger over the stain, as a player rubs it.
    void Rub(engine::GameObject* blot, int passes) {
        auto* filter = blot->GetComponent<engine::MeshFilter>();
        const engine::Bounds b = filter->GetSharedMesh()->GetBounds();
        const Vec2 c = OnScreen(blot->GetTransform()->TransformPoint(b.center));
        const Vec2 edge =
            OnScreen(blot->GetTransform()->TransformPoint(b.center + Vec3(b.extents.x, 0.f, 0.f)));
        const float r = std::max(20.f, std::abs(edge.x - c.x));
        std::vector<Vec2> path;
        const int rows = 8, steps = 12;
        for (int p = 0; p < passes; ++p)
            for (int row = 0; row <= rows; ++row)
                for (int k = 0; k <= steps; ++k) {
                    const float t = static_cast<float>(k) / steps;
                    const float x = c.x + r * ((row % 2 == 0) ? t * 2.f - 1.f : 1.f - t * 2.f);
                    path.push_back(Vec2(x, c.y + r * (static_cast<float>(row) / rows * 2.f - 1.f)));
                }
        Drag(path);
    }
    // A beat is left with its one button, tapped as a player does.
    void TapGo(Game::Step* beat) {
        engine::Transform* go = beat->GetTransform()->Find("UI/Go");
        ASSERT_NE(go, nullptr) << beat->GetGameObject()->GetName();
        ASSERT_TRUE(RunUntil([&] { return go->GetGameObject()->IsActiveInHierarchy(); }, 60 * 4));
        WaitUnpaused();
        Frames(20);
        Tap(CentreOf(go->GetGameObject()));
    }
    static engine::GameObject* HeldBy(SnapReceiver* r) {
        engine::Transform* t = r->GetTransform();
        return t->GetChildCount() > 0 ? t->GetChild(0)->GetGameObject() : nullptr;
    }
};

TEST_F(RepairScenario, TheReturningRobotIsCleanedMendedAndHandedBack) {
    // Five pieces kept before: the sixth makes a customer due, and the visit both stains and breaks it.
    KeepRobotFromEarlierRun(5);
    PlayFromMenu();
    GameManager* gm = GameManager::inst;
    ASSERT_NE(gm, nullptr);
    ASSERT_TRUE(GameManager::isRepairSculptures) << "the due customer's visit is the menu's level";
    EXPECT_EQ(gm->GetLoadedScene(), "steps_repair");
    EXPECT_EQ(gm->GetLevelData()->levelResource, "level_robot");
    engine::GameObject* desk = engine::GameObject::Find("TurntableRoot");
    ASSERT_NE(desk, nullptr);
    auto* deskBlot = desk->GetComponentInChildren<SculptDecal>();
    ASSERT_NE(deskBlot, nullptr) << "the customer brings the piece in stained";
    ASSERT_TRUE(RunUntil([&] { return deskBlot->IsFrozen(); }, 60))
        << "the stain lies on the piece at the desk";

    // The visit opens on the piece coming back, which moves on by itself, then waits for the player.
    Game::Steps* steps = TapToPlay();
    ASSERT_NE(steps, nullptr);
    auto* opening = dynamic_cast<RepairSculptureLoadStep*>(steps->GetCurrentStep());
    ASSERT_NE(opening, nullptr) << "the visit opens with the piece coming back";
    EXPECT_EQ(opening->GetLocation(), "stepend");
    auto* fixIt = WaitForStep<RepairSculptureRepairStep>(steps, 60 * 6);
    ASSERT_NE(fixIt, nullptr);
    Frames(90);
    EXPECT_EQ(steps->GetCurrentStep(), fixIt) << "the beat waits for its button";
    TapGo(fixIt);
    auto* clear = WaitForStep<RepairSculptureClearStep>(steps);
    ASSERT_NE(clear, nullptr);

    // Rebuilt from the files: the stored head paint, the bolts in place, eyes and antenna gone, a stain.
    engine::GameObject* root = clear->GetRoot();
    ASSERT_NE(root, nullptr);
    auto* piece = root->GetComponentInChildren<SculptableMesh>();
    ASSERT_NE(piece, nullptr);
    auto* headMat = piece->GetComponent<engine::Renderer>()->GetSharedMaterial();
    auto* paint = dynamic_cast<engine::Texture2D*>(headMat->GetTexture("_Paint"));
    ASSERT_NE(paint, nullptr) << "the stored paint is back on the head";
    EXPECT_EQ(paint->GetPixel32(3, 3).r, 220);
    auto socket = [&](const char* name) {
        for (SnapReceiver* r : root->GetComponentsInChildren<SnapReceiver>(true))
            if (r->GetGameObject()->GetName() == name) return r;
        ADD_FAILURE() << "no socket " << name;
        return static_cast<SnapReceiver*>(nullptr);
    };
    for (const char* placed : {"Snap_BoltR", "Snap_BoltL"})
        EXPECT_NE(HeldBy(socket(placed)), nullptr) << placed << " came back on the piece";
    for (const char* missing : {"Snap_EyeR", "Snap_EyeL", "Snap_Antenna"})
        EXPECT_EQ(HeldBy(socket(missing)), nullptr) << missing << " is for the player to put back";
    auto* decal = root->GetComponentInChildren<SculptDecal>();
    ASSERT_NE(decal, nullptr);
    EXPECT_EQ(decal->GetGameObject()->GetName(), "sculpt_decal_001");
    WaitUnpaused();
    ASSERT_TRUE(RunUntil([&] { return decal->IsFrozen(); }, 60)) << "the stain lies on the head";
    EXPECT_EQ(clear->GetProgression(), 0.f);

    // Rubbing takes the stain off; the sparkle comes near the end.
    engine::GameObject* blot = decal->paintMeshFilter->GetGameObject();
    for (int i = 0; i < 6 && clear->GetProgression() < 1.f; ++i)
        Rub(blot, 1);
    EXPECT_EQ(clear->GetProgression(), 1.f);
    EXPECT_LT(clear->Remaining(), 0.71f);
    EXPECT_TRUE(clear->finishParticle->IsActiveSelf());
    EXPECT_EQ(clear->GetScore(), 100);
    WaitUnpaused();
    PressNext(clear);

    // The strip offers what the stain knocked off; each lands where it sat on the finished robot.
    auto* placing = WaitForStep<PlacingStep>(steps, 60 * 10);
    ASSERT_NE(placing, nullptr);
    WaitUnpaused();
    ModelSelector* selector = placing->modelSelector.Get();
    ItemsFiller* strip = selector->selector.Get();
    Frames(60);
    for (const char* s : {"Snap_EyeR", "Snap_EyeL", "Snap_Antenna"}) {
        SnapReceiver* r = socket(s);
        PullOntoSocket(selector, strip, std::string(s) == "Snap_Antenna" ? "antenna_ball" : "robot_eye_round",
                       r);
        ASSERT_TRUE(r->isTaken()) << s;
    }
    Frames(30);
    const engine::Vec3 antenna = HeldBy(socket("Snap_Antenna"))->GetTransform()->GetLocalPosition();
    EXPECT_NEAR(antenna.y, 0.01f, 1e-4f);
    EXPECT_NEAR(antenna.z, -0.02f, 1e-4f);
    EXPECT_FLOAT_EQ(placing->GetProgression(), 1.f);
    PressNext(placing);

    // The mended piece is held up; its button takes it to the show.
    auto* mended = WaitForStep<RepairSculptureEndStep>(steps, 60 * 10);
    ASSERT_NE(mended, nullptr);
    Frames(90);
    EXPECT_EQ(steps->GetCurrentStep(), mended);
    TapGo(mended);

    // The show ends with Next: the piece goes home and the store lets it go.
    auto* show = WaitForStep<Game::ShowStep>(steps, 60 * 10);
    ASSERT_NE(show, nullptr);
    WaitUnpaused();
    ASSERT_TRUE(RunUntil(
        [&] {
            auto* ui = show->clearAndNext.Get();
            auto* next = ui ? ui->GetComponentInChildren<Game::ClearAndNextUI>(true) : nullptr;
            return next && next->next.Get() && next->next->IsActiveInHierarchy();
        },
        60 * 8));
    PressNext(show);
    ASSERT_TRUE(RunUntil([] { return !GameManager::isRepairSculptures && !GameManager::inst->IsBuilding(); },
                         60 * 10));
    EXPECT_FALSE(RepairSculptureUtility::RepeatCustomerReady());
    EXPECT_TRUE(RepairSculptureUtility::SculptDB().models.empty());
    RepairSculptureUtility::Forget();
    EXPECT_TRUE(RepairSculptureUtility::SculptDB().models.empty()) << "the file no longer holds the piece";
    EXPECT_FALSE(engine::File::DirectoryExists(RepeatCustomerData::FolderOf(6)));
}

TEST_F(RepairScenario, ADamagedStoreIsSetAsideAndTheDayGoesOn) {
    KeepRobotFromEarlierRun(5);
    engine::PlayerPrefs::SetInt("Coin", 345);
    engine::PlayerPrefs::Save();
    {
        std::ofstream bad(RepeatCustomerDB::FilePath(), std::ios::trunc);
        bad << "{\"historyCount\": 6, \"models\": [ {\"id\": 6, ";
    }
    engine::Log::Capture log;
    PlayFromMenu();
    GameManager* gm = GameManager::inst;
    ASSERT_NE(gm, nullptr);
    EXPECT_FALSE(GameManager::isRepairSculptures) << "no customer comes back for a piece the store lost";
    EXPECT_NE(gm->GetLoadedScene(), "steps_repair");
    size_t errors = 0;
    for (const auto& line : log.Lines())
        if (line.level == engine::Log::Level::Error && line.text.find("RepeatCustomer") != std::string::npos)
            ++errors;
    EXPECT_EQ(errors, 1u) << "one clear error for the damaged store";
    EXPECT_TRUE(engine::File::Exists(RepeatCustomerDB::FilePath() + ".bad")) << "kept aside to be looked at";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coin", 0), 345) << "nothing else is lost";
    EXPECT_EQ(engine::PlayerPrefs::GetInt("lev", 0), 6);

    // The store works again: the next kept piece is written to a fresh file.
    Game::Steps* steps = TapToPlay();
    ASSERT_NE(steps, nullptr);
    EXPECT_TRUE(RepairSculptureUtility::SculptDB().models.empty());
}

}  // namespace
