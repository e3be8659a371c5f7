// The auction's screens on their shipped templates, pressed as buttons: the invitation's answers, the
// offers and their endings, the adverts that bring back the best offer or double the price, the payment
// and its events; and the saved auction record.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/math/Random.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "meta/DisplayShelfUtility.h"
#include "meta/GameAuctionManager.h"
#include "meta/GameEnterAuctionScreen.h"
#include "meta/GameStartAuctionScreen.h"
#include "platform/sdk/PublisherSdk.h"
#include "services/ads/AdHandler.h"
#include "services/rewards/Rewarder.h"
#include "services/startup/switches/ABTest2_6_0DataManager.h"
#include "services/wallet/CurrencyCounter.h"
#include "ui/MenuPopupHooks.h"

using engine::GameObject;
using Game::GameManager;
using State = GameStartAuctionScreen::State;

namespace {

// Stands in for the advert handler. It notes each requested placement and holds the two callbacks
// without calling them, so the test decides when a video succeeds or fails. A new request replaces
// the callbacks of the one before.
class FakeAds : public AdHandler {
public:
    std::function<void()> success;
    FailureCallback failure;
    std::vector<std::string> asked;
    void InterstitialOpportunity(const std::string&) override {}
    bool canPlayRewardedAd(bool) override { return true; }
    bool wasInterstitialActive() override { return false; }
    bool wasRewardedAdActive() override { return false; }
    void PlayRewardedAd(const std::string& name, std::function<void()> onSuccess,
                        FailureCallback onFailure) override {
        asked.push_back(name);
        success = std::move(onSuccess);
        failure = std::move(onFailure);
    }
};

// One analytics event as it was sent, copied so that it can be read after the sender is gone.
struct Sent {
    std::string name;
    engine::AnalyticsParams values;
    // A missing key gives -999, so it cannot pass for a real 0 such as the mission id without a
    // game controller. A value held as another type makes std::get throw, which fails the test as
    // well.
    int Int(const char* key) const {
        const engine::AnalyticsValue* v = values.Get(key);
        return v ? static_cast<int>(std::get<int32_t>(*v)) : -999;
    }
    // A missing key reads as false.
    bool Bool(const char* key) const {
        const engine::AnalyticsValue* v = values.Get(key);
        return v && std::get<bool>(*v);
    }
};

class AuctionScreens : public ::testing::Test {
protected:
    // Saved values are cleared and the content root is set before the world and its screens exist,
    // since the screens are built from the shipped templates. The fake handler and the reward
    // queue are created in the world, which owns them; the fixture keeps plain pointers.
    AuctionScreens() {
        engine::PlayerPrefs::DeleteAll();
        engine::Content::SetRoot(GAME_SOURCE_DIR "/content");
        world_ = std::make_unique<engine::World>();
        engine::PublisherSdk::Instance().Settings().advertLength = engine::SdkDelay{1, 0.f};
        ads_ = GameObject::Create("Ads")->AddComponent<FakeAds>();
        // Held still, so that what a sale pays stays in its queue to be read.
        GameObject* queue = GameObject::Create("Rewarder");
        queue->SetActive(false);
        rewarder_ = queue->AddComponent<Rewarder>();
        Rewarder::inst = rewarder_;
        ui_ = GameObject::Create("AuctionUI");
        // The event outlives the fixture and the handler captures this, so the token is kept for
        // the destructor to remove it.
        events_ = GameAuctionManager::AuctionEvent.Add([this](std::string n, engine::AnalyticsParams p) {
            sent_.push_back({n, p});
        });
        gained_ = GameManager::coinsGainedEvent.Add([this](int amount, int) { gains_.push_back(amount); });
    }
    // The handlers go first, so nothing sent while the world is torn down reaches a fixture that
    // is going away. The Rewarder lived in that world, so its static pointer is cleared too, or
    // the next test would find it dangling.
    ~AuctionScreens() override {
        GameAuctionManager::AuctionEvent.Remove(events_);
        GameManager::coinsGainedEvent.Remove(gained_);
        world_.reset();
        Rewarder::inst = nullptr;
        engine::Content::SetRoot("");
        engine::PlayerPrefs::DeleteAll();
    }
    // A sale's screen, its offers drawn.
    GameStartAuctionScreen* Open(uint32_t seed) {
        // Seeding comes before the screen is created, so that the same seed draws the same offers.
        // The single step afterwards lets the screen start. The result is null when the screen
        // could not be created, and callers assert on that.
        engine::Random::InitState(seed);
        closed_ = 0;
        auto* s = GameStartAuctionScreen::Create(ui_->GetTransform(), [this] { ++closed_; });
        if (s) world_->Step(1.f / 60.f);
        return s;
    }
    // A sale whose last offer is (or is not) the highest.
    GameStartAuctionScreen* OpenEndingOnTop(bool top) {
        // Tries seeds until the draw has the wanted ending: 25, 40, 31, 52 ends on top, while 25,
        // 52, 31, 40 does not. A rejected screen is destroyed at once so that one sale is alive at
        // a time. Open resets closed_, so the count belongs to the screen returned. Null means
        // that no seed from 1 to 199 fitted.
        for (uint32_t seed = 1; seed < 200; ++seed) {
            GameStartAuctionScreen* s = Open(seed);
            if (!s) return nullptr;
            const auto& o = s->Offers();
            if ((o.back() == *std::max_element(o.begin(), o.end())) == top) return s;
            engine::DestroyImmediate(s->GetGameObject());
        }
        return nullptr;
    }
    static bool Shown(engine::ui::Button* b) { return b->GetGameObject()->IsActiveInHierarchy(); }
    static std::string TextOf(engine::ui::Text* t) { return t->GetText(); }
    // Gives what the player can see as a set of short names. Comparing whole sets catches a button
    // that should be hidden as well as one that is missing. Visibility is taken through the
    // hierarchy, so a button under a hidden parent counts as hidden.
    static std::set<std::string> ShownButtons(GameStartAuctionScreen* s) {
        std::set<std::string> out;
        const std::pair<const char*, engine::ui::Button*> all[] = {
            {"next", s->m_NextOffer.Get()},      {"take", s->m_SmallAccept.Get()},
            {"top", s->m_BigAccept.Get()},       {"best", s->m_BestAccept.Get()},
            {"double", s->m_DoubleAccept.Get()}, {"no", s->m_NoThanks.Get()}};
        for (const auto& [name, b] : all)
            if (Shown(b)) out.insert(name);
        if (s->m_SaleTip->IsActiveInHierarchy()) out.insert("tip");
        return out;
    }
    // A sale opens on offer 1 of 4, so three presses reach the last.
    static void ToTheLastOffer(GameStartAuctionScreen* s) {
        for (int i = 1; i < 4; ++i)
            s->m_NextOffer->Press();
    }
    // The interstitial of taking an offer is shown and handed back.
    void TakeWithTheAdvert(engine::ui::Button* b) {
        b->Press();
        // At most 120 steps, two seconds of game time, so an advert that never closes fails the
        // test instead of hanging it. The further step after the loop gives the screen a frame to
        // act on the advert's end.
        for (int i = 0; i < 120 && engine::PublisherSdk::Instance().IsAdvertShowing(); ++i)
            world_->Step(1.f / 60.f);
        world_->Step(1.f / 60.f);
    }
    // Searches from the newest event back and gives null if there is none of that name. The
    // pointer leads into sent_, so it holds only until another event is added or the list is
    // cleared.
    const Sent* Last(const std::string& name) const {
        for (auto it = sent_.rbegin(); it != sent_.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    int Count(const std::string& name) const {
        return static_cast<int>(
            std::count_if(sent_.begin(), sent_.end(), [&](const Sent& s) { return s.name == name; }));
    }
    // The queue is held still, so this total grows from sale to sale within a test; a test with
    // several sales must compare against the value before each.
    int Queued() const {
        int coins = 0;
        for (const Reward& r : rewarder_->Queue())
            if (r.currency == Currency::Coin) coins += r.quantity;
        return coins;
    }

    std::unique_ptr<engine::World> world_;
    FakeAds* ads_ = nullptr;
    Rewarder* rewarder_ = nullptr;
    GameObject* ui_ = nullptr;
    std::vector<Sent> sent_;
    std::vector<int> gains_;
    int closed_ = 0;
    engine::EventToken events_ = 0, gained_ = 0;
};

TEST_F(AuctionScreens, FourDifferentOffersInTheRangeShownOneByOneWithTheirEvents) {
    for (uint32_t seed : {3u, 17u, 42u}) {
        // The counts below are for one sale, so the events of the previous seed are dropped.
        sent_.clear();
        GameStartAuctionScreen* s = Open(seed);
        ASSERT_NE(s, nullptr);
        const std::vector<int> offers = s->Offers();
        ASSERT_EQ(offers.size(), 4u);
        EXPECT_EQ(std::set<int>(offers.begin(), offers.end()).size(), 4u) << "offers repeat";
        for (int v : offers) {
            EXPECT_GE(v, 20);
            EXPECT_LE(v, 55);
        }
        EXPECT_EQ(s->GetState(), State::Next_Accept);
        EXPECT_EQ(ShownButtons(s), (std::set<std::string>{"next", "take"}));
        for (int i = 0; i < 4; ++i) {
            // The first offer is on show without a press and sends no event, so four offers make
            // three events. At i = 3 the label reads 4/4 and the event's offerNumber is 4, while
            // the screen's own index is 3.
            if (i > 0) s->m_NextOffer->Press();
            EXPECT_EQ(TextOf(s->m_OfferIndex.Get()), std::to_string(i + 1) + "/4");
            EXPECT_EQ(TextOf(s->m_Price.Get()), std::to_string(offers[static_cast<size_t>(i)]));
            EXPECT_EQ(TextOf(s->m_Pricex2.Get()), std::to_string(2 * offers[static_cast<size_t>(i)]));
            if (i == 0) continue;
            // The trailing space is part of the event's name; the lookup compares exactly and
            // finds nothing without it.
            const Sent* e = Last("auctionNextOffer ");
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->Int("offerNumber"), i + 1);
            EXPECT_EQ(e->Int("coinsValue"), offers[static_cast<size_t>(i)]);
            EXPECT_EQ(e->Int("missionId"), 0) << "no game controller: no mission";
        }
        EXPECT_EQ(Count("auctionNextOffer "), 3);
        // Past the last offer there is no next one.
        s->m_NextOffer->Press();
        EXPECT_EQ(s->CurrentOfferIndex(), 3);
        EXPECT_EQ(Count("auctionNextOffer "), 3);
        engine::DestroyImmediate(s->GetGameObject());
    }
}

TEST_F(AuctionScreens, TheLastOfferEndsOnTheTopOfferOrOnTheBestByVideo) {
    struct Case {
        bool lastIsTop;
        State state;
        std::set<std::string> shown;
    } cases[] = {{true, State::Big_Accept, {"top"}}, {false, State::Best_Accept, {"take", "best"}}};
    // When the last offer is the highest there is nothing better to go back to, so it alone can be
    // taken. Otherwise the player may take the last one or watch a video for the best.
    for (const Case& c : cases) {
        GameStartAuctionScreen* s = OpenEndingOnTop(c.lastIsTop);
        ASSERT_NE(s, nullptr);
        ToTheLastOffer(s);
        EXPECT_EQ(s->GetState(), c.state) << c.lastIsTop;
        EXPECT_EQ(ShownButtons(s), c.shown) << c.lastIsTop;
        engine::DestroyImmediate(s->GetGameObject());
    }
}

TEST_F(AuctionScreens, StateChangesAreAnnouncedBeforeTheyAreStored) {
    std::vector<std::tuple<State, State, int>> heard;
    // Null while the seeds are being tried, because the handler already hears those screens but
    // the test does not yet know which one it will keep.
    GameStartAuctionScreen* seen = nullptr;
    auto token = GameStartAuctionScreen::OnStateChange.Add([&](State from, State to, int index) {
        heard.emplace_back(from, to, index);
        if (seen) {
            EXPECT_EQ(seen->GetState(), from) << "stored before it was announced";
        }
    });
    GameStartAuctionScreen* s = OpenEndingOnTop(true);
    ASSERT_NE(s, nullptr);
    seen = s;
    // Drops what the opening and any rejected screens announced. From here each press makes one
    // announcement, even when the state stays Next_Accept.
    heard.clear();
    s->m_NextOffer->Press();
    s->m_NextOffer->Press();
    s->m_NextOffer->Press();
    // The index is the offer now on show, so the bidder at it can speak.
    const std::vector<std::tuple<State, State, int>> expected = {{State::Next_Accept, State::Next_Accept, 1},
                                                                 {State::Next_Accept, State::Next_Accept, 2},
                                                                 {State::Next_Accept, State::Big_Accept, 3}};
    EXPECT_EQ(heard, expected);
    // The event is static and the handler refers to locals of this test, so it must be gone before
    // they are.
    GameStartAuctionScreen::OnStateChange.Remove(token);
}

TEST_F(AuctionScreens, TheBestOfferByVideoTakesTheHighestAndTheDoublingPaysTwice) {
    GameStartAuctionScreen* s = OpenEndingOnTop(false);
    ASSERT_NE(s, nullptr);
    const auto& o = s->Offers();
    const int best = *std::max_element(o.begin(), o.end());
    // Found by position because the completion event must name the best offer's place, not that of
    // the last one shown.
    const int bestAt = static_cast<int>(std::find(o.begin(), o.end(), best) - o.begin());
    ToTheLastOffer(s);
    s->m_BestAccept->Press();
    ASSERT_EQ(ads_->asked, (std::vector<std::string>{"auctionBestOffer"}));
    // A refused video leaves the screen as it was.
    ads_->failure(nullptr);
    EXPECT_EQ(s->GetState(), State::Best_Accept);
    // The button must still work after the refusal, and the second request brings fresh callbacks
    // to answer.
    s->m_BestAccept->Press();
    ads_->success();
    EXPECT_EQ(s->GetState(), State::Double_Accept);
    // The sale now stands at the best offer although the last one was on show, and the doubled
    // price follows it: a best of 50 shows 100.
    EXPECT_EQ(s->CurrentOffer(), best);
    EXPECT_TRUE(s->IsBestRV());
    EXPECT_EQ(TextOf(s->m_Pricex2.Get()), std::to_string(2 * best));
    EXPECT_EQ(ShownButtons(s), (std::set<std::string>{"double", "tip"}));
    world_->RunFor(3.1f);
    EXPECT_EQ(ShownButtons(s), (std::set<std::string>{"double", "tip", "no"})) << "no thanks after 3 s";

    s->m_DoubleAccept->Press();
    EXPECT_EQ(ads_->asked.back(), "auctionCoinsMultiplier");
    ads_->success();
    // The coins are queued as soon as the video succeeds, while the completion event and the
    // closing follow within the next 2.2 seconds.
    EXPECT_EQ(Queued(), 2 * best);
    EXPECT_FALSE(s->m_NoThanks->IsInteractable()) << "a second payment";
    EXPECT_EQ(Count("auctionComplete "), 0) << "the sale ends after the coins";
    world_->RunFor(2.2f);
    const Sent* done = Last("auctionComplete ");
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->Int("coinsValue"), 2 * best);
    // The event counts from one: a best offer at index 1 is reported as offer 2, even though all
    // four were passed.
    EXPECT_EQ(done->Int("offerNumber"), bestAt + 1);
    EXPECT_TRUE(done->Bool("isBestRV"));
    EXPECT_TRUE(gains_.empty()) << "the doubled payment is no plain gain";
    EXPECT_EQ(closed_, 1);
    EXPECT_EQ(Count("auctionComplete "), 1);
}

TEST_F(AuctionScreens, TakingAnOfferAfterTheAdvertAndNoThanksPaysItOnce) {
    struct Case {
        int nexts;  // offers passed before taking one
    } cases[] = {{0}, {2}};
    // Takes offer 1 in the first pass and offer 3 in the second, neither of them the last, so
    // taking early must work too.
    for (const Case& c : cases) {
        sent_.clear();
        gains_.clear();
        GameStartAuctionScreen* s = OpenEndingOnTop(false);
        ASSERT_NE(s, nullptr);
        for (int i = 0; i < c.nexts; ++i)
            s->m_NextOffer->Press();
        const int offer = s->CurrentOffer();
        // The second pass starts with the first sale's coins still queued, so the payment is
        // measured as a difference.
        const int queued = Queued();
        // Doubling and declining are not there before an offer is taken.
        s->m_NoThanks->Press();
        s->m_DoubleAccept->Press();
        EXPECT_EQ(Queued(), queued);
        TakeWithTheAdvert(s->m_SmallAccept.Get());
        EXPECT_EQ(s->GetState(), State::Double_Accept) << c.nexts;
        // The refusal button appears three seconds after the offer is taken.
        world_->RunFor(3.1f);
        s->m_NoThanks->Press();
        // A second press must neither pay again nor announce another gain.
        s->m_NoThanks->Press();
        EXPECT_EQ(gains_, std::vector<int>{offer}) << c.nexts;
        EXPECT_EQ(Queued() - queued, offer) << c.nexts;
        world_->RunFor(2.2f);
        const Sent* done = Last("auctionComplete ");
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->Int("coinsValue"), offer);
        EXPECT_EQ(done->Int("offerNumber"), c.nexts + 1);
        EXPECT_FALSE(done->Bool("isBestRV"));
        EXPECT_EQ(Count("auctionComplete "), 1);
        // The advert on taking an offer runs through the publisher SDK, not the rewarded handler,
        // so the fake must have been asked for nothing.
        EXPECT_TRUE(ads_->asked.empty()) << "no video for a plain sale";
    }
}

TEST_F(AuctionScreens, TheTopOfferIsTakenAfterTheAdvert) {
    GameStartAuctionScreen* s = OpenEndingOnTop(true);
    ASSERT_NE(s, nullptr);
    ToTheLastOffer(s);
    // This button is hidden on the top offer, but Press still reaches it; the screen itself has to
    // ignore it in this state.
    s->m_SmallAccept->Press();
    EXPECT_EQ(s->GetState(), State::Big_Accept) << "only the top offer is offered";
    TakeWithTheAdvert(s->m_BigAccept.Get());
    EXPECT_EQ(s->GetState(), State::Double_Accept);
    EXPECT_EQ(s->CurrentOffer(), s->Offers().back());
}

class Invitation : public AuctionScreens {
protected:
    // The handler keeps a reference to the caller's list, so the list must live as long as the
    // invitation can still answer.
    GameEnterAuctionScreen* Invite(std::vector<bool>& answers) {
        GameEnterAuctionScreen* s = GameEnterAuctionScreen::Create();
        if (s) s->OnClose = [&answers](bool bid) { answers.push_back(bid); };
        return s;
    }
};

TEST_F(Invitation, SkipComesAfterThreeSecondsAndEveryButtonAnswersOnce) {
    struct Case {
        const char* button;
        bool bid;
    } cases[] = {{"close", false}, {"skip", false}, {"bid", true}};
    for (const Case& c : cases) {
        std::vector<bool> answers;
        GameEnterAuctionScreen* s = Invite(answers);
        ASSERT_NE(s, nullptr);
        // This reference reads as null once the object is destroyed, where the raw screen pointer
        // would dangle.
        engine::Ref<GameObject> go(s->GetGameObject());
        world_->Step(1.f / 60.f);
        EXPECT_FALSE(s->m_SkipBtn->IsActiveSelf()) << c.button;
        // The first step and these 2.8 seconds come to about 2.82, still short of three; the 0.4
        // that follow pass it, at about 3.22.
        world_->RunFor(2.8f);
        EXPECT_FALSE(s->m_SkipBtn->IsActiveSelf()) << c.button;
        world_->RunFor(0.4f);
        ASSERT_TRUE(s->m_SkipBtn->IsActiveSelf()) << c.button;
        // The skip field holds an object whose button must be looked up, while the other two
        // fields are buttons themselves.
        engine::ui::Button* b = std::string(c.button) == "bid" ? s->bidButton.Get()
                                : std::string(c.button) == "close"
                                    ? s->closeButton.Get()
                                    : s->m_SkipBtn->GetComponent<engine::ui::Button>();
        b->Press();
        // Pressed again in the same frame, before the step that removes the invitation, so it must
        // remember that it has answered.
        b->Press();
        EXPECT_EQ(answers, std::vector<bool>{c.bid}) << c.button;
        world_->Step(1.f / 60.f);
        EXPECT_EQ(go.Get(), nullptr) << c.button << ": the invitation stays";
    }
}

class AuctionRecord : public AuctionScreens {
protected:
    // Adds the manager that reads and writes the saved record; the world of the base fixture owns
    // it.
    AuctionRecord() {
        manager_ = GameObject::Create("GameAuctionManager")->AddComponent<GameAuctionManager>();
    }
    GameAuctionManager* manager_ = nullptr;
};

TEST_F(AuctionRecord, TheIndexIsReadBackAndAnythingElseStartsAgainFromTheFirst) {
    struct Case {
        const char* text;  // null: never saved
        int index;
        bool logged;
    } cases[] = {{nullptr, 0, false},           {"", 0, false},        {R"({"index":3})", 3, false},
                 {R"({"index":0})", 0, false},  {"not json", 0, true}, {R"({"index":-2})", 0, true},
                 {R"({"index":"4"})", 0, true}, {R"([1,2])", 0, true}};
    // Nothing saved and an empty text both give index 0 quietly. Broken JSON, a negative index, an
    // index held as text and a list instead of an object give 0 too, but log an error. The capture
    // is new in each pass, so an earlier case's error cannot count.
    for (const Case& c : cases) {
        engine::PlayerPrefs::DeleteAll();
        if (c.text) engine::PlayerPrefs::SetString("AuctionData", c.text);
        engine::Log::Capture log;
        EXPECT_EQ(manager_->GetAuctionData().index, c.index) << (c.text ? c.text : "(none)");
        EXPECT_EQ(log.Contains(engine::Log::Level::Error, "AuctionData"), c.logged) << (c.text ? c.text : "");
    }
    engine::PlayerPrefs::SetString("AuctionData", R"({"index":6})");
    AuctionData d = manager_->GetAuctionData();
    EXPECT_EQ(d.index, 6);
    // Saving without a change must give back the same text, character for character.
    manager_->SaveAuctionData();
    EXPECT_EQ(engine::PlayerPrefs::GetString("AuctionData", ""), R"({"index":6})");
}

TEST_F(AuctionRecord, TheInvitationIsDueOnEvenDaysFromTheSecondWhileTheAuctionIsOn) {
    engine::PlayerPrefs::SetInt("day", 0);
    GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    world_->Step(1.f / 60.f);
    struct Case {
        int day, free, rv;
        bool due;
    } cases[] = {{0, 0, 1, false}, {1, 0, 1, false}, {2, 0, 1, true},  {3, 0, 1, false},
                 {4, 0, 1, true},  {4, 1, 0, true},  {4, 0, 0, false}, {6, 1, 1, true}};
    // Due means an even day from 2 on with at least one of the two switches set: day 4 passes with
    // either, but not with both at 0, and day 0 fails although it is even.
    for (const Case& c : cases) {
        ABTest2_6_0DataManager::auction_body_free = c.free;
        ABTest2_6_0DataManager::auction_body_rv = c.rv;
        engine::PlayerPrefs::SetInt("day", c.day);
        // The manager exists already, so a newly saved day has to be read in before it is asked.
        gm->ReadSavedCounters();
        EXPECT_EQ(GameEnterAuctionScreen::IsDue(), c.due) << c.day << " " << c.free << c.rv;
    }
    ABTest2_6_0DataManager::auction_body_free = 0;
    ABTest2_6_0DataManager::auction_body_rv = 1;
}

class AuctionFlow : public AuctionScreens {
protected:
    // Shelf data goes to a folder of this process. The path is set and the shelf forgotten before
    // a test touches a slot, so nothing an earlier test loaded shows through. The level is saved
    // before the game manager is created, so that it starts at 6.
    AuctionFlow() {
        dir_ = std::filesystem::temp_directory_path() / ("auction_flow_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Paths::SetPersistentDataPath(dir_.string());
        DisplayShelfUtility::Forget();
        engine::PlayerPrefs::SetInt("lev", 6);
        gm_ = GameObject::Create("GameManager")->AddComponent<GameManager>();
        world_->Step(1.f / 60.f);
    }
    // The world is destroyed here, while its data folder still exists; the base destructor then
    // finds the pointer already empty.
    ~AuctionFlow() override {
        GameManager::isAuctionLevel = false;
        DisplayShelfUtility::Forget();
        world_.reset();
        engine::Paths::SetPersistentDataPath("");
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
    GameManager* gm_ = nullptr;
};

TEST_F(AuctionFlow, ABidStartsTheAuctionLevelWithItsEventWhoeverListens) {
    CurrencyCounter::SetCurrency(Currency::Coin, 140, false, false);
    // The level and its event must not depend on somebody having set OnClose, so the second pass
    // leaves it empty.
    for (bool listened : {true, false}) {
        sent_.clear();
        GameManager::isAuctionLevel = false;
        std::vector<bool> answers;
        GameEnterAuctionScreen* s = GameEnterAuctionScreen::Create();
        ASSERT_NE(s, nullptr);
        if (listened) s->OnClose = [&answers](bool bid) { answers.push_back(bid); };
        world_->Step(1.f / 60.f);
        s->bidButton->Press();
        EXPECT_EQ(answers, listened ? std::vector<bool>{true} : std::vector<bool>{});
        EXPECT_TRUE(GameManager::isAuctionLevel) << listened;
        ASSERT_EQ(sent_.size(), 1u) << listened;
        EXPECT_EQ(sent_[0].name, "auctionStart");
        // The level counter of 6 is reported as mission 7, one higher, and the credit is the coin
        // balance set above.
        EXPECT_EQ(sent_[0].Int("missionId"), 7);
        EXPECT_EQ(sent_[0].Int("credit"), 140);
        world_->Step(1.f / 60.f);
    }
}

TEST_F(AuctionFlow, ASaleOnAnAuctionLevelMovesTheIndexOnAndAShelfSaleEmptiesOnlyItsSlot) {
    GameAuctionManager* am = GameAuctionManager::Find();
    ASSERT_NE(am, nullptr);
    const std::string keys[] = {"0123abcd-0000-4000-8000-00000000000a",
                                "0123abcd-0000-4000-8000-00000000000b"};
    struct Case {
        bool auctionLevel;
        int slot;
        int index;  // after the sale
        std::string slot0, slot1;
    } cases[] = {{true, -1, 1, keys[0], keys[1]},
                 {false, 1, 1, keys[0], ""},
                 {true, -1, 2, keys[0], ""},
                 {false, 0, 2, "", ""}};
    DisplayShelfUtility::UpdateSlotData(0, keys[0]);
    DisplayShelfUtility::UpdateSlotData(1, keys[1]);
    // The cases build on each other. An auction level raises the index from 0 to 1 and leaves both
    // slots full, then the sale from slot 1 empties that slot and keeps the index at 1. The third
    // raises it to 2, and the fourth empties slot 0.
    for (const Case& c : cases) {
        GameManager::isAuctionLevel = c.auctionLevel;
        DisplayShelfUtility::auctionSlotId = c.slot;
        // Each pass starts from play, so that going back to the menu can be told from staying put.
        gm_->Play(true);
        am->UnloadAuction();
        // Leaving the auction takes time; 0.7 seconds must be enough for it to finish and for the
        // manager to be free again.
        world_->RunFor(0.7f);
        // Only an auction level goes back to the menu; a shelf sale leaves the game where it was.
        EXPECT_EQ(gm_->GetState(), c.auctionLevel ? GameManager::State::Menu : GameManager::State::Playing);
        EXPECT_FALSE(GameManager::isAuctionLevel);
        // Back to -1, no slot, so that the next sale is not taken for one from the shelf.
        EXPECT_EQ(DisplayShelfUtility::auctionSlotId, -1);
        EXPECT_EQ(am->GetAuctionData().index, c.index) << c.auctionLevel << c.slot;
        EXPECT_EQ(DisplayShelfUtility::GetSlotData(0)->slotDataKey, c.slot0) << c.auctionLevel << c.slot;
        EXPECT_EQ(DisplayShelfUtility::GetSlotData(1)->slotDataKey, c.slot1) << c.auctionLevel << c.slot;
        EXPECT_FALSE(am->IsBusy());
    }
    EXPECT_EQ(gm_->GetCurrentLevel(), 6) << "the auction moved the level counter";
}

TEST_F(AuctionFlow, TheMenusAuctionStepInvitesOnDueDaysAndAnswersOnce) {
    ASSERT_TRUE(MenuPopupHooks::showAuction);
    struct Case {
        int day;
        bool invited;
    } cases[] = {{3, false}, {4, true}, {1, false}, {2, true}};
    // Due and undue days alternate, so an invitation left over from day 4 would be found on day 1.
    for (const Case& c : cases) {
        engine::PlayerPrefs::SetInt("day", c.day);
        gm_->ReadSavedCounters();
        std::vector<bool> answers;
        MenuPopupHooks::showAuction([&answers](bool bid) { answers.push_back(bid); });
        world_->Step(1.f / 60.f);
        auto* invitation = engine::FindObjectOfType<GameEnterAuctionScreen>();
        EXPECT_EQ(invitation != nullptr, c.invited) << c.day;
        // Not due: the step ends at once, without a bid; due: it waits for the player.
        EXPECT_EQ(answers, c.invited ? std::vector<bool>{} : std::vector<bool>{false}) << c.day;
        if (!invitation) continue;
        invitation->closeButton->Press();
        EXPECT_EQ(answers, std::vector<bool>{false}) << c.day;
        // Lets the closed invitation be removed before the next day searches for one.
        world_->Step(1.f / 60.f);
    }
}

TEST_F(AuctionFlow, TheEndOfASaleLeavesTheAuction) {
    GameManager::isAuctionLevel = true;
    GameStartAuctionScreen* s = Open(5);
    ASSERT_NE(s, nullptr);
    TakeWithTheAdvert(s->m_SmallAccept.Get());
    world_->RunFor(3.1f);
    s->m_NoThanks->Press();
    world_->RunFor(2.2f);
    ASSERT_NE(Last("auctionComplete "), nullptr);
    EXPECT_EQ(Last("auctionComplete ")->Int("missionId"), 7);
    world_->RunFor(0.7f);
    EXPECT_FALSE(GameManager::isAuctionLevel);
    EXPECT_EQ(GameAuctionManager::Find()->GetAuctionData().index, 1);
}

}  // namespace
