// The display shelf and the auction, played headless on the shipped content through taps: a finished
// piece kept on the shelf and sold three times over after a video, and an auction level whose piece is
// sold to a bidder.

#include <filesystem>

#include "engine/content/SceneManager.h"
#include "engine/io/Image.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/flow/ClearNext.h"
#include "game/flow/Steps.h"
#include "game/scenes/ManageBundle.h"
#include "game/stage/CharacterEmotion.h"
#include "meta/DisplayShelfUtility.h"
#include "meta/GameAuctionManager.h"
#include "meta/GameAuctionSceneManager.h"
#include "meta/GameStartAuctionScreen.h"
#include "meta/LevelMainUIView.h"
#include "platform/debugpanel/DebugPanel.h"
#include "services/startup/switches/ABTest2_6_0DataManager.h"
#include "services/startup/switches/ABTest2_7_0.h"
#include "steps/sculpting/clay/MeshSerializationUtility.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "tests/e2e/meta/MetaFixture.h"
#include "ui/EndOfGameScreen.h"
#include "ui/GameMenuPopupManager.h"
#include "ui/MenuPopupHooks.h"
#include "ui/TipsJarPopup.h"
#include "ui/TryPlaceStepPopup.h"

namespace {

using Game::GameManager;
using meta_test::MetaScenario;

std::string TextOf(const std::string& path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    auto* t = go ? go->GetComponent<engine::ui::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
}

class ShelfScenario : public MetaScenario {
protected:
    ShelfScenario() { DisplayShelfUtility::Forget(); }
    ~ShelfScenario() override { DisplayShelfUtility::Forget(); }
    // The level's steps end; the end screen rates it and offers its reward.
    void EndTheLevel() {
        CloseCalendar();
        CloseLuckyBox();
        PlayFromMenu();
        PlayLevel();
        ASSERT_TRUE(RunUntil([] { return Shown("UI/Screens/EndOfGame/Panel/ShelfButtons/Keep"); }, 60 * 15));
        EndOfGameScreen* end = UIManager::inst->endOfGame.Get();
        ASSERT_TRUE(RunUntil([&] { return end->GetRewardValue() > 0; }, 60 * 15));
    }
};

TEST_F(ShelfScenario, AFinishedPieceIsKeptOnTheShelfAndSoldThreeTimesOverAfterAVideo) {
    Boot(1, 2);
    EndTheLevel();
    const int price = UIManager::inst->endOfGame->GetRewardValue();
    Tap("UI/Screens/EndOfGame/Panel/ShelfButtons/Keep");
    ASSERT_TRUE(RunUntil([] { return Shown("UI/DisplayShelfPopup"); }, 60));
    const std::string key = DisplayShelfUtility::tempDisplayShelfKey;
    ASSERT_TRUE(DisplayShelfUtility::IsValidKey(key)) << key;
    // The first-use tip points at the first slot.
    EXPECT_TRUE(Shown("UI/DisplayShelfPopup/Panel/Slot0/Tip"));
    // On the first slot, not under the tile of the slot below it.
    {
        auto box = [](const std::string& path) {
            return Find(path)->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        };
        const auto tip = box("UI/DisplayShelfPopup/Panel/Slot0/Tip"),
                   slot = box("UI/DisplayShelfPopup/Panel/Slot0"),
                   below = box("UI/DisplayShelfPopup/Panel/Slot3");
        EXPECT_GE(tip[0].y, slot[0].y);
        EXPECT_TRUE(tip[2].x < below[0].x || tip[0].x > below[2].x || tip[0].y > below[2].y)
            << "the tip sits under the next row's tile";
    }
    Tap("UI/DisplayShelfPopup/Panel/Slot0");
    EXPECT_TRUE(DisplayShelfUtility::tempDisplayShelfKey.empty());
    EXPECT_EQ(DisplayShelfUtility::GetSlotData(0)->slotDataKey, key);
    EXPECT_TRUE(Shown("UI/DisplayShelfPopup/Panel/Slot0/Used"));
    Seconds(1.f);
    // The picture of the piece: 512 x 512, white and clear where the piece is not.
    const auto icon = dataDir_ / "LevelRecordData" / key / "icon.png";
    ASSERT_TRUE(std::filesystem::exists(icon));
    auto img = engine::Image::Load(icon.string());
    ASSERT_TRUE(img.has_value());
    EXPECT_EQ(img->width, 512);
    EXPECT_EQ(img->height, 512);
    EXPECT_EQ(img->pixels[3], 0) << "the corner is not transparent";
    EXPECT_EQ(img->pixels[0], 255);
    EXPECT_TRUE(std::filesystem::exists(dataDir_ / "LevelRecordData" / key / "data.json"));

    // The developer's shelf check builds the kept piece again from its folder, with the head as sculpted.
    {
        SculptableMesh* sculpted = engine::FindObjectOfType<SculptableMesh>();
        ASSERT_NE(sculpted, nullptr);
        ASSERT_TRUE(MeshSerializationUtility::SaveMeshData(
            *sculpted->GetMesh(), (dataDir_ / "LevelRecordData" / key / "head.mesh").string()));
        // From the debug panel, as a developer would in the running game.
        ASSERT_TRUE(engine::DebugPanel::Instance().Invoke("DeveloperTools/ShelfModel"));
        engine::GameObject* shelf = engine::GameObject::Find("/Shelf");
        ASSERT_NE(shelf, nullptr);
        ASSERT_EQ(shelf->GetTransform()->GetChildCount(), 1);
        auto* rebuilt =
            shelf->GetTransform()->GetChild(0)->GetGameObject()->GetComponentInChildren<SculptableMesh>(true);
        ASSERT_NE(rebuilt, nullptr);
        auto* filter = rebuilt->GetComponent<engine::MeshFilter>();
        ASSERT_NE(filter, nullptr);
        ASSERT_EQ(filter->GetSharedMesh()->GetVertexCount(), sculpted->GetMesh()->GetVertexCount());
        EXPECT_EQ(filter->GetSharedMesh()->GetVertices()[7], sculpted->GetMesh()->GetVertices()[7]);
        EXPECT_NE(shelf->GetComponentInChildren<Game::ManageBundle>(), nullptr)
            << "the level bundle is not held";
        engine::Destroy(shelf);
        Frame();
    }
    Screenshot("shelf_popup.png", [](const engine::Image& shot) { PanelOverDim(shot, 0.5f, 0.62f); });

    // A tap on the full slot offers it for sale at the recorded price.
    Tap("UI/DisplayShelfPopup/Panel/Slot0");
    ASSERT_TRUE(RunUntil([] { return Shown("UI/DisplayShelfSellPopup"); }, 60));
    EXPECT_EQ(TextOf("UI/DisplayShelfSellPopup/Panel/Price/Text"), std::to_string(price));
    EXPECT_FALSE(Shown("UI/DisplayShelfSellPopup/Panel/Left")) << "one piece: no arrows";
    engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
    sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Watched;
    int gainedEvents = 0;
    auto token = GameManager::coinsGainedEvent.Add([&](int, int) { ++gainedEvents; });
    ASSERT_TRUE(PaidOut());
    const int before = Coins();
    Tap("UI/DisplayShelfSellPopup/Panel/SellX3");
    ASSERT_TRUE(RunUntil([&] { return !sdk.IsAdvertShowing(); }, 60 * 10));
    ASSERT_TRUE(PaidOut());
    EXPECT_EQ(Coins() - before, 3 * price);
    EXPECT_EQ(gainedEvents, 0) << "the tripled sale is not a plain coin gain";
    EXPECT_FALSE(Shown("UI/DisplayShelfSellPopup"));
    EXPECT_TRUE(DisplayShelfUtility::GetSlotData(0)->slotDataKey.empty());
    EXPECT_TRUE(Shown("UI/DisplayShelfPopup/Panel/Slot0/Empty"));
    GameManager::coinsGainedEvent.Remove(token);
}

class AuctionScenario : public MetaScenario {
protected:
    ~AuctionScenario() override { ABTest2_6_0DataManager::auction_body_free = 0; }
    // The try-a-body popup as a body-part step brings it up: a video badge and its room, unless the
    // auction's body is free, and a tap on Try asks for the auction's own advert.
    void TryABodyOnTheAuctionLevel() {
        auto* popup = engine::FindObjectOfType<TryPlaceStepPopup>();
        ASSERT_NE(popup, nullptr);
        // The customer's arrival brings the lucky box on its days; it goes first.
        world_->RunFor(1.5f);
        CloseLuckyBox();
        const std::string panel = "UI/Screens/TryStep/Popup/Panel";
        engine::PublisherSdk& sdk = engine::PublisherSdk::Instance();
        sdk.Settings().rewardedOutcome = engine::RewardedOutcome::Watched;
        struct Case {
            int free;
            bool badge;
            float labelX;
            const char* advert;
        } cases[] = {{0, true, 60.f, "auctionBodyRV"}, {1, false, 0.f, "auctionBodyInter"}};
        for (const Case& c : cases) {
            ABTest2_6_0DataManager::auction_body_free = c.free;
            popup->ShowPopup();
            ASSERT_TRUE(Shown(panel + "/Try")) << c.free;
            EXPECT_EQ(Shown(panel + "/Try/Video"), c.badge) << c.free;
            auto* label = Find(panel + "/Try/Label")->GetComponent<engine::ui::RectTransform>();
            EXPECT_FLOAT_EQ(label->GetAnchoredPosition().x, c.labelX) << c.free;
            EXPECT_TRUE(Shown(panel + "/Picture")) << "no contextual videos: the older picture";
            EXPECT_FALSE(Shown(panel + "/NewPicture"));
            Tap(panel + "/Try");
            ASSERT_TRUE(sdk.IsAdvertShowing()) << c.free;
            EXPECT_EQ(sdk.CurrentAdvert()->placement, c.advert);
            ASSERT_TRUE(RunUntil([&] { return !sdk.IsAdvertShowing() && !popup->IsShown(); }, 60 * 15));
        }
        ABTest2_6_0DataManager::auction_body_free = 0;
    }
    // The share of the sold head's rectangle on screen that the offer panel covers.
    static float PieceUnderPanel(GameAuctionSceneManager* scene) {
        auto* head = engine::FindObjectOfType<SculptableMesh>();
        auto* drawn = head ? head->GetComponent<engine::MeshRenderer>() : nullptr;
        engine::Camera* cam = scene->m_Camera.Get();
        engine::GameObject* panel = Find("AuctionRoot/AuctionUI/GameStartAuctionScreen/Panel");
        if (!drawn || !cam || !panel) {
            ADD_FAILURE() << "no head, stage camera or offer panel";
            return 1.f;
        }
        const engine::Bounds b = drawn->GetBounds();
        engine::Vec2 lo(1e9f), hi(-1e9f);
        for (int i = 0; i < 8; ++i) {
            const engine::Vec3 e(i & 1 ? b.extents.x : -b.extents.x, i & 2 ? b.extents.y : -b.extents.y,
                                 i & 4 ? b.extents.z : -b.extents.z);
            const engine::Vec3 s = cam->WorldToScreenPoint(b.center + e);
            lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
            hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
        }
        const auto k = panel->GetComponent<engine::ui::RectTransform>()->GetWorldCorners();
        const float w = std::max(0.f, std::min(hi.x, k[2].x) - std::max(lo.x, k[0].x));
        const float h = std::max(0.f, std::min(hi.y, k[2].y) - std::max(lo.y, k[0].y));
        return w * h / std::max(1e-3f, (hi.x - lo.x) * (hi.y - lo.y));
    }
};

TEST_F(AuctionScenario, AnAuctionLevelIsPlayedAndItsPieceSoldToABidder) {
    Boot(2, 2);
    CloseCalendar();
    GameManager* gm = GameManager::inst;
    ASSERT_TRUE(StudioSignsDrawn()) << "no board in the studio";
    std::vector<std::pair<std::string, engine::AnalyticsParams>> events;
    auto token = GameAuctionManager::AuctionEvent.Add(
        [&](std::string name, engine::AnalyticsParams p) { events.emplace_back(name, p); });
    // The menu chain's auction step on an even day: the invitation, and a bid.
    bool answered = false, bid = false;
    ASSERT_TRUE(MenuPopupHooks::showAuction);
    MenuPopupHooks::showAuction([&](bool v) {
        answered = true;
        bid = v;
    });
    ASSERT_TRUE(Shown("UI/GameEnterAuctionScreen"));
    // Three lines, broken where the text says, never a written-out escape.
    const std::string invite = TextOf("UI/GameEnterAuctionScreen/Panel/Text");
    EXPECT_EQ(invite.find("\\n"), std::string::npos) << invite;
    EXPECT_EQ(std::count(invite.begin(), invite.end(), '\n'), 2) << invite;
    EXPECT_FALSE(Shown("UI/GameEnterAuctionScreen/Panel/Skip"));
    Tap("UI/GameEnterAuctionScreen/Panel/Bid");
    EXPECT_TRUE(answered && bid);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "auctionStart");
    ASSERT_TRUE(
        RunUntil([&] { return gm->GetState() == GameManager::State::Playing && !gm->IsBuilding(); }, 600));
    EXPECT_TRUE(GameManager::isAuctionLevel);
    EXPECT_EQ(gm->GetLevelData()->GetName(), "auction_hulk");
    ASSERT_NO_FATAL_FAILURE(TryABodyOnTheAuctionLevel());

    // The piece's steps run out: no end screen, the auction scene with its bidders instead.
    PlayLevel();
    EXPECT_EQ(gm->GetState(), GameManager::State::Auction);
    ASSERT_TRUE(RunUntil([] { return Shown("AuctionRoot/AuctionUI/GameStartAuctionScreen"); }, 60 * 10));
    Frames(2);
    auto* scene = engine::FindObjectOfType<GameAuctionSceneManager>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->BidderCount(), 4);
    EXPECT_FALSE(StudioSignsDrawn()) << "the studio's board or bubble stands over the stage";
    EXPECT_FALSE(UIManager::inst->endOfGame->GetGameObject()->IsActiveSelf());
    auto* offers = engine::FindObjectOfType<GameStartAuctionScreen>();
    ASSERT_NE(offers, nullptr);
    const auto& list = offers->Offers();
    ASSERT_EQ(list.size(), 4u);
    for (int v : list) {
        EXPECT_GE(v, 20);
        EXPECT_LE(v, 55);
        EXPECT_EQ(std::count(list.begin(), list.end(), v), 1) << "offers repeat";
    }
    EXPECT_EQ(TextOf("AuctionRoot/AuctionUI/GameStartAuctionScreen/Panel/OfferIndex"), "1/4");
    const auto& words = GameAuctionSceneManager::END_DES;
    EXPECT_NE(std::find(words.begin(), words.end(), scene->LastWord(0)), words.end()) << scene->LastWord(0);
    // The called-out word shows as it stands, not as a missing text key.
    bool wordShown = false;
    for (auto* bubble : engine::FindObjectsOfType<Game::CharacterEmotion>())
        if (bubble->emotionText.Get() && bubble->emotionText->GetText() == scene->LastWord(0))
            wordShown = true;
    EXPECT_TRUE(wordShown) << scene->LastWord(0);
    Seconds(1.f);
    EXPECT_LT(PieceUnderPanel(scene), 0.2f) << "the sold piece stands behind the offer panel";
    Screenshot("auction.png", [](const engine::Image& shot) {
        // The purple stage behind, the cream offer panel at the foot.
        const meta_test::Pixel top = At(shot, 0.5f, 0.05f), panel = At(shot, 0.1f, 0.9f);
        EXPECT_GT(panel.Sum(), 600);
        EXPECT_GT(top.b, top.g);
    });

    for (int i = 1; i < 4; ++i) {
        Tap("AuctionRoot/AuctionUI/GameStartAuctionScreen/Panel/NextOffer");
        EXPECT_EQ(TextOf("AuctionRoot/AuctionUI/GameStartAuctionScreen/Panel/OfferIndex"),
                  std::to_string(i + 1) + "/4");
    }
    const bool lastIsTop = offers->CurrentOffer() == *std::max_element(list.begin(), list.end());
    EXPECT_EQ(Shown("AuctionRoot/AuctionUI/GameStartAuctionScreen/Panel/BigAccept"), lastIsTop);
    EXPECT_EQ(Shown("AuctionRoot/AuctionUI/GameStartAuctionScreen/Panel/BestAccept"), !lastIsTop);
    const int sold = offers->CurrentOffer();
    Tap(lastIsTop ? "AuctionRoot/AuctionUI/GameStartAuctionScreen/Panel/BigAccept"
                  : "AuctionRoot/AuctionUI/GameStartAuctionScreen/Panel/SmallAccept");
    ASSERT_TRUE(RunUntil([] { return Shown("AuctionRoot/AuctionUI/GameStartAuctionScreen/Panel/NoThanks"); },
                         60 * 15));
    EXPECT_EQ(TextOf("AuctionRoot/AuctionUI/GameStartAuctionScreen/Panel/DoubleAccept/Price"),
              std::to_string(2 * sold));
    ASSERT_TRUE(PaidOut());
    const int before = Coins();
    ABTest2_7_0::revenge_free = 1;
    // The jar shows by chance; here it always does, so the invitation has to wait for it.
    TipsJarPopup* jar = UIManager::inst->menuPopupManager->tipsJarPopup.Get();
    ASSERT_NE(jar, nullptr);
    const float chance = jar->probability;
    jar->probability = 1.f;
    Tap("AuctionRoot/AuctionUI/GameStartAuctionScreen/Panel/NoThanks");
    ASSERT_TRUE(
        RunUntil([&] { return gm->GetState() == GameManager::State::Menu && !gm->IsBuilding(); }, 60 * 15));
    ASSERT_TRUE(PaidOut());
    EXPECT_EQ(Coins() - before, sold);
    // Back from an auction the chain goes on to the revenge invitation, after the tips jar when it shows.
    jar->probability = chance;
    ASSERT_TRUE(RunUntil([] { return Shown("UI/Screens/TipsJar/Popup"); }, 30));
    Tap("UI/Screens/TipsJar/Popup/Panel/Close");
    EXPECT_TRUE(RunUntil([] { return Shown("UI/RevengePopUp"); }, 60))
        << "no revenge invitation after the auction";
    ABTest2_7_0::revenge_free = 0;
    EXPECT_FALSE(GameManager::isAuctionLevel);
    EXPECT_TRUE(UIManager::inst->menu->IsActiveSelf()) << "the menu did not come back";
    EXPECT_TRUE(StudioSignsDrawn()) << "the board stayed away after the auction";
    EXPECT_EQ(GameAuctionManager::Find()->GetAuctionData().index, 1);
    EXPECT_EQ(gm->GetCurrentLevel(), 2) << "the auction moved the level counter";
    EXPECT_EQ(gm->GetDay(), 2);
    RunUntil([] { return engine::SceneManager::GetSceneByName("Auction") == nullptr; }, 120);
    EXPECT_EQ(engine::SceneManager::GetSceneByName("Auction"), nullptr);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().first, "auctionComplete ");
    const engine::AnalyticsValue* paid = events.back().second.Get("coinsValue");
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(std::get<int32_t>(*paid), sold);
    GameAuctionManager::AuctionEvent.Remove(token);
}

// The auction's piece showed the clay bar and no end screen claimed it; the level the menu builds after
// the sale shows its own bar when played.
TEST_F(AuctionScenario, TheLevelAfterAnAuctionShowsItsClayBar) {
    engine::PlayerPrefs::SetInt("LevelGuide", 1);  // the level list was shown: no guide over the menu
    Boot(2, 2);
    CloseCalendar();
    GameManager* gm = GameManager::inst;
    engine::Transform* bar = UIManager::inst->ClayBar.Get();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(MenuPopupHooks::showAuction);
    MenuPopupHooks::showAuction([](bool) {});
    Tap("UI/GameEnterAuctionScreen/Panel/Bid");
    ASSERT_TRUE(
        RunUntil([&] { return gm->GetState() == GameManager::State::Playing && !gm->IsBuilding(); }, 600));
    PlayLevel();
    ASSERT_EQ(gm->GetState(), GameManager::State::Auction);
    EXPECT_TRUE(UIManager::isShowClay) << "the auction's piece did not show the bar";
    const std::string offers = "AuctionRoot/AuctionUI/GameStartAuctionScreen/Panel";
    ASSERT_TRUE(RunUntil([&] { return Shown(offers + "/SmallAccept"); }, 60 * 10));
    Tap(offers + "/SmallAccept");
    ASSERT_TRUE(RunUntil([&] { return Shown(offers + "/NoThanks"); }, 60 * 15));
    Tap(offers + "/NoThanks");
    ASSERT_TRUE(
        RunUntil([&] { return gm->GetState() == GameManager::State::Menu && !gm->IsBuilding(); }, 60 * 15));
    EXPECT_FALSE(UIManager::isShowClay);
    // The tips jar may greet the return by chance.
    if (RunUntil([] { return Shown("UI/Screens/TipsJar/Popup"); }, 30))
        Tap("UI/Screens/TipsJar/Popup/Panel/Close");
    ASSERT_TRUE(RunUntil([] { return !engine::PublisherSdk::Instance().IsAdvertShowing(); }, 60 * 10));
    // The chain may open the level map after a sale; its Home leads back to the menu's Play.
    Seconds(2.f);
    if (auto* map = engine::FindObjectOfType<LevelMainUIView>();
        map && map->GetGameObject()->IsActiveInHierarchy())
        for (auto* rt : map->GetComponentsInChildren<engine::ui::RectTransform>())
            if (rt->GetGameObject()->GetName() == "Home") {
                Tap(rt);
                Seconds(1.f);
                break;
            }
    PlayFromMenu();
    ASSERT_TRUE(
        RunUntil([&] { return dynamic_cast<Game::MoldingStep*>(gm->GetSteps()->GetCurrentStep()); }, 600));
    Frames(2);
    EXPECT_TRUE(bar->GetGameObject()->IsActiveSelf()) << "the bar stayed away on the next level";
}

}  // namespace
