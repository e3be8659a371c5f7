// The reward queue: one reward at a time with its text and coins, plain credits where there is no show,
// every visible counter updated, rewards journaled until paid, broken translations, and pickups.

#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/FloatingText.h"
#include "foundation/helpers/ParticlesAttractor.h"
#include "foundation/text/TextManager.h"
#include "services/rewards/CurrencyPickuper.h"
#include "services/rewards/Pickup.h"
#include "services/rewards/Rewarder.h"
#include "services/wallet/CurrencyCounter.h"
#include "tests/services/EconomyWorld.h"

namespace {

// Scene helpers for the reward tests. Counter() and MakeRewarder() each build a live object in the
// EconomyWorld scene, and most tests then step frames and compare what the counters show with the
// wallet total.
class Rewards : public economy_unit::EconomyWorld {
protected:
    CurrencyCounter* Counter() {
        engine::GameObject* go = engine::GameObject::Create("Counter", Canvas()->GetTransform());
        // The object stays off while its parts are added, so the counter first becomes active with
        // its RectTransform and attractor already in place.
        go->SetActive(false);
        go->AddComponent<engine::ui::RectTransform>();
        auto* c = go->AddComponent<CurrencyCounter>();
        go->AddComponent<Brae::Effects::ParticlesAttractor>();
        go->SetActive(true);
        return c;
    }
    Rewarder* MakeRewarder(bool withParticles = true) {
        engine::GameObject* go = engine::GameObject::Create("Rewarder");
        go->SetActive(false);
        auto* r = go->AddComponent<Rewarder>();
        // Half a second of delay makes the paying of coins observable: a test can stop before or
        // after it.
        r->particlesDelay = 0.5f;
        if (withParticles) {
            auto* ps = engine::GameObject::Create("Coins")->AddComponent<engine::ParticleSystem>();
            // Nothing may emit before a reward is shown, and the still, half-second particles
            // below keep the length of a show predictable.
            ps->main.playOnAwake = false;
            ps->main.startLifetime = engine::MinMaxCurve(0.5f);
            ps->main.startSpeed = engine::MinMaxCurve(0.f);
            ps->main.duration = 0.5f;
            particles = ps;
            r->visuals.push_back({Currency::Coin, 0, ps});
        }
        go->SetActive(true);
        return r;
    }
    // Stays null after MakeRewarder(false), so only tests that ask for particles may use it.
    engine::ParticleSystem* particles = nullptr;
};

TEST_F(Rewards, QueuedRewardsArePaidOneAfterAnotherAndJournaledUntilPaid) {
    CurrencyCounter* c = Counter();
    Rewarder* r = MakeRewarder();
    const Reward a(Currency::Coin, 30), b(Currency::Coin, 12);
    r->Give(&a);
    r->Give(&b);
    EXPECT_NE(engine::PlayerPrefs::GetString(Rewarder::kPendingKey, ""), "");
    // A second store opened on the same file sees only what has been written out, not what
    // PlayerPrefs holds in memory.
    engine::KeyValueStore disk(engine::Paths::Combine(dir_.string(), "prefs.db"));
    EXPECT_NE(disk.GetString(Rewarder::kPendingKey, ""), "") << "a queued reward is on disk at once";
    Frames(2);
    // Two frames are enough for the first reward to leave the queue and start its show. It no
    // longer counts in Queue(), but isBusy() still covers it.
    EXPECT_EQ(r->Queue().size(), 1u) << "the second waits for the first";
    EXPECT_TRUE(r->isBusy());
    // The second starts only once the first's coins have all landed.
    bool secondStarted = false;
    // The limit of 240 frames turns a stuck queue into a failed check instead of an endless loop.
    for (int i = 0; i < 240 && r->isBusy(); ++i) {
        Frames(1);
        // The queue empties at the moment the second reward is taken out. The first one's 30 must
        // be in the wallet by then, and the flag makes the check run on that frame alone.
        if (r->Queue().empty() && !secondStarted) {
            secondStarted = true;
            EXPECT_GE(CurrencyCounter::GetCurrency(Currency::Coin), 30);
        }
    }
    EXPECT_TRUE(secondStarted);
    // 30 + 12 = 42, on the counter and on disk alike, and the journal is empty once both are paid.
    EXPECT_EQ(c->GetValue(false), 42);
    EXPECT_EQ(Disk("Coin"), 42);
    EXPECT_EQ(engine::PlayerPrefs::GetString(Rewarder::kPendingKey, ""), "");
}

TEST_F(Rewards, AJournaledRewardIsPaidByTheNextRewarder) {
    // Of the three entries only the first can be read: the second lacks the expected fields and
    // the third is a bare number. The bad ones are skipped without losing the good one, so the
    // queue holds one reward of 25.
    engine::PlayerPrefs::SetString(Rewarder::kPendingKey,
                                   R"([{"c":0,"q":25,"f":"rewardformatting"},{"bad":1},7])");
    CurrencyCounter* c = Counter();
    Rewarder* r = MakeRewarder(false);
    // No frame has run yet, so the journal was read while MakeRewarder switched the object on.
    EXPECT_EQ(r->Queue().size(), 1u);
    Frames(3);
    EXPECT_EQ(c->GetValue(false), 25);
    EXPECT_FALSE(r->isBusy());
    // An unreadable journal is dropped with one error, the queue still works.
    engine::PlayerPrefs::SetString(Rewarder::kPendingKey, "{oops");
    // Capture has to start before the rewarder is made, because the journal is read, and the error
    // logged, inside MakeRewarder.
    engine::Log::Capture log;
    Rewarder* again = MakeRewarder(false);
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "pending rewards cannot be read"));
    EXPECT_TRUE(again->Queue().empty());
}

TEST_F(Rewards, WithoutAShowTheRewardIsCreditedAtOnceToEveryCounter) {
    CurrencyCounter* first = Counter();
    CurrencyCounter* second = Counter();
    CurrencyCounter* last = Counter();
    Rewarder* r = MakeRewarder();
    particles->GetGameObject()->SetActive(false);  // an inactive show: plain credit
    const Reward a(Currency::Coin, 9);
    r->Give(&a);
    Frames(2);
    for (CurrencyCounter* c : {first, second, last})
        EXPECT_EQ(c->GetValue(false), 9);
    // The wallet holds 9 and not 27: showing a reward on three counters must not add it three
    // times.
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 9) << "credited once, shown three times";
    // With the show, the last counter gets the coins and the others the figure at once.
    particles->GetGameObject()->SetActive(true);
    const Reward b(Currency::Coin, 20);
    r->Give(&b);
    Frames(2);
    // 0.6 s is just past the 0.5 s particlesDelay. The first two counters already read 9 + 20 =
    // 29, while the last has its attractor switched on to collect the coins.
    world().RunFor(0.6f);
    EXPECT_EQ(first->GetValue(false), 29);
    EXPECT_EQ(second->GetValue(false), 29);
    EXPECT_TRUE(last->particlesAttractor->IsEnabled());
    world().RunFor(2.f);
    EXPECT_EQ(last->GetValue(false), 29);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 29);
}

TEST_F(Rewards, TheCallersRewardKeepsItsKeyAndABrokenTranslationNeverStopsTheQueue) {
    engine::GameObject::Create("Text")->AddComponent<Brae::Txt::TextManager>();
    CurrencyCounter* c = Counter();
    Rewarder* r = MakeRewarder(false);
    const Reward mine(Currency::Coin, 4);
    // The second argument replaces the format on the queued copy only, so the caller's const
    // reward keeps its default key. Both checks run before any frame, while the copy is still at
    // the front of the queue.
    r->Give(&mine, "{0 coins {");
    EXPECT_EQ(mine.quantityFormatting, "rewardformatting");
    EXPECT_EQ(r->Queue().front().quantityFormatting, "{0 coins {");
    // Shown as written, not thrown.
    EXPECT_NE(r->Queue().front().GetFormattedQuantity().find("{0 coins {"), std::string::npos);
    EXPECT_EQ(Reward(Currency::Coin, 7).GetFormattedQuantity(), "+7");
    const Reward next(Currency::Coin, 6);
    r->Give(&next);
    Frames(4);
    // 4 + 6 = 10: the reward with the broken format is paid too, and the one behind it is not held
    // up.
    EXPECT_EQ(c->GetValue(false), 10);
    EXPECT_FALSE(r->isBusy());
}

TEST_F(Rewards, ARewardNoCounterCanTakeWaitsInTheJournal) {
    Rewarder* r = MakeRewarder(false);
    // No counter exists in this scene, so nothing can take the reward.
    const Reward a(Currency::RewardedVideo, 3);
    engine::Log::Capture log;
    r->Give(&a);
    Frames(3);
    EXPECT_TRUE(log.Contains("Couldn't find currency counter for: RewardedVideo NOT giving reward!"));
    // An unpayable reward must not leave the rewarder busy. It stays in the journal with its
    // quantity of 3.
    EXPECT_FALSE(r->isBusy());
    EXPECT_NE(Disk(Rewarder::kPendingKey, 0), 1);
    EXPECT_NE(engine::PlayerPrefs::GetString(Rewarder::kPendingKey, "").find("\"q\":3"), std::string::npos);
    EXPECT_EQ(r->GetClientOfferReward(3), 0);  // no offers: nothing, not a division by zero
    r->clientOffers = {5, 6};
    // With two offers, index 3 gives the second one (3 mod 2 = 1), and so does -1. An index
    // outside the list still yields an offer.
    EXPECT_EQ(r->GetClientOfferReward(3), 6);
    EXPECT_EQ(r->GetClientOfferReward(-1), 6);
}

TEST_F(Rewards, APickupIsCreditedOnceAndAFullCounterTakesNothing) {
    CurrencyCounter* c = Counter();
    c->animateQueueWait = 0.f;  // pickups land at once
    engine::GameObject* coin = engine::GameObject::Create("Coin");
    coin->AddComponent<engine::SphereCollider>();
    auto* p = coin->AddComponent<Pickup>();
    p->quantity = 3;
    int reports = 0;
    // OnPickedUp is static and the listener writes to a local, so it has to be removed before the
    // test returns.
    auto token = Pickup::OnPickedUp.Add([&](Pickup*, engine::GameObject*) { ++reports; });
    engine::GameObject* hand = engine::GameObject::Create("Hand");
    EXPECT_TRUE(CurrencyPickuper::Pickup(hand, p));
    // A successful pickup switches off both the component and its collider, so the same coin
    // cannot be collected again.
    EXPECT_FALSE(p->IsEnabled());
    EXPECT_FALSE(coin->GetComponent<engine::Collider>()->IsEnabled());
    EXPECT_EQ(c->GetValue(false), 3);
    p->PickedUp(hand);  // a second report of the same pickup changes nothing
    EXPECT_EQ(reports, 1);

    // The counter already shows 3, so this limit makes it exactly full.
    c->maxValue = 3;
    engine::GameObject* extra = engine::GameObject::Create("Extra");
    auto* q = extra->AddComponent<Pickup>();
    EXPECT_FALSE(CurrencyPickuper::Pickup(hand, q));
    // The refused pickup credits nothing, yet OnPickedUp still fires for it. Listeners cannot take
    // the event as proof of payment.
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(c->GetValue(false), 3);
    Pickup::OnPickedUp.Remove(token);
}

TEST_F(Rewards, ASweepShorterThanItsMinimumKeepsItsStart) {
    engine::GameObject* hand = engine::GameObject::Create("Hand");
    auto* sweeper = hand->AddComponent<CurrencyPickuper>();
    // -1 sets every bit of the mask, so no layer is left out of the sweep.
    sweeper->castMask = -1;
    Frames(1);
    const engine::Vec3 start = sweeper->LastPosition();
    hand->GetTransform()->SetPosition(engine::Vec3(0.005f, 0.f, 0.f));
    Frames(3);
    // Keeping the old start lets several tiny moves add up to one sweep. Moving it on each time
    // would drop the 0.005 covered here.
    EXPECT_EQ(sweeper->LastPosition(), start);
}

}  // namespace
