// The wallet: the balance text, colouring, clamping, saving, two counters of one currency, particle adds
// with their remainder, and coins promised but not landed.

#include <climits>

#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/ParticlesAttractor.h"
#include "services/wallet/CurrencyCounter.h"
#include "tests/services/EconomyWorld.h"

namespace {

using economy_unit::EconomyWorld;

// Checks that the amount a player is owed, the balance kept and the figure on disk agree, whether
// coins are added at once, fly in as particles or wait in a queue. The static calls on the counter
// class work on one balance per currency, and counters on screen show and change that same
// balance. Coins still in flight are recorded under a preference key of their own, so an
// interrupted payment can be credited at the next launch. A test that needs saved figures must
// store them before it creates a counter, since the counter reads them as it wakes.
class Wallet : public EconomyWorld {
protected:
    // A counter with a text, and an attractor when asked.
    CurrencyCounter* Counter(bool attractor = false, int max = 0, bool saved = true) {
        engine::GameObject* go = engine::GameObject::Create("Counter", Canvas()->GetTransform());
        // The counter wakes only once its text, limits and attractor are in place, since it reads
        // them at activation.
        go->SetActive(false);
        go->AddComponent<engine::ui::RectTransform>();
        engine::GameObject* label = engine::GameObject::Create("Value", go->GetTransform());
        auto* text = label->AddComponent<engine::ui::Text>();
        auto* c = go->AddComponent<CurrencyCounter>();
        c->value = text;
        c->maxValue = max;
        c->saved = saved;
        if (attractor) go->AddComponent<Brae::Effects::ParticlesAttractor>();
        go->SetActive(true);
        return c;
    }
    engine::ParticleSystem* Emitter() {
        engine::GameObject* go = engine::GameObject::Create("Coins");
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        // The emitter must stay silent until the counter starts it. Its particles have no speed of
        // their own, so only the attractor moves them.
        ps->main.playOnAwake = false;
        ps->main.startLifetime = engine::MinMaxCurve(1.f);
        ps->main.startSpeed = engine::MinMaxCurve(0.f);
        ps->main.simulationSpace = engine::SimulationSpace::World;
        return ps;
    }
};

// Digits are cut off, not rounded, so a player never sees more than they own: 1999 gives 1.9k and
// 999999 stays 999.9k. Thousands keep one decimal and millions two, with trailing zeros dropped,
// which is why 1050 reads 1k but 1050000 reads 1.05M.
TEST(WalletText, ShortensWithKAndMWithoutEverRoundingUp) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"},          {999, "999"},         {1000, "1k"},         {1050, "1k"},
        {1999, "1.9k"},    {999999, "999.9k"},   {1000000, "1M"},      {1050000, "1.05M"},
        {1100000, "1.1M"}, {12345678, "12.34M"}, {99999999, "99.99M"}, {INT_MAX, "2147.48M"}};
    for (const auto& [v, text] : cases)
        EXPECT_EQ(CurrencyCounter::ConvertValueToString(true, v), text) << v;
    EXPECT_EQ(CurrencyCounter::ConvertValueToString(false, 123456), "123456");
}

TEST_F(Wallet, ColoursTheTextOnlyAtOrBelowTheLowValue) {
    CurrencyCounter* c = Counter();
    // The normal colour is noted before the first change, so the last case can prove that the text
    // turns back after being red.
    const engine::Color normal = c->value->GetColor();
    struct Case {
        int low, balance;
        bool red;
    } cases[] = {{0, 0, false}, {5, 5, true}, {5, 4, true}, {5, 6, false}};
    // A low value of 0 switches the colouring off, even at a balance of 0. With 5 the limit itself
    // counts as low and 6 does not.
    for (const Case& k : cases) {
        c->lowValue = k.low;
        c->SetValue(k.balance);
        EXPECT_EQ(c->value->GetColor() == c->colorWhenLowValue, k.red) << k.low << " " << k.balance;
        if (!k.red) {
            EXPECT_EQ(c->value->GetColor(), normal);
        }
    }
}

TEST_F(Wallet, BalancesStayWithinZeroAndTheMaximum) {
    CurrencyCounter* c = Counter(false, 100);
    c->SetValue(30);
    // 30 - 50 would be -20 and stops at 0; the 500 added next stops at the counter's maximum of
    // 100.
    c->AddCurrency(-50);
    EXPECT_EQ(c->GetValue(false), 0);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 0);
    c->AddCurrency(500);
    EXPECT_EQ(c->GetValue(false), 100);
    EXPECT_TRUE(c->isMaxed(false));
    // Without a counter the static add only floors at 0, and a huge sum saturates instead of wrapping.
    CurrencyCounter::AddCurrency(Currency::RewardedVideo, -5, true, false, false);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::RewardedVideo), 0);
    CurrencyCounter::SetCurrency(Currency::RewardedVideo, INT_MAX - 1, true, false);
    CurrencyCounter::AddCurrency(Currency::RewardedVideo, 10, true, false, false);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::RewardedVideo), INT_MAX);
}

TEST_F(Wallet, AnAddAskedToSaveIsOnDiskAlsoWithACounterOnScreen) {
    CurrencyCounter* c = Counter();
    CurrencyCounter::AddCurrency(Currency::Coin, 40, true, true, true);
    EXPECT_EQ(c->GetValue(false), 40);
    EXPECT_EQ(Disk("Coin"), 40);
    CurrencyCounter::AddCurrency(Currency::Coin, 5, true, false, false);
    // The second add changes the running balance only, so the file keeps the earlier 40.
    EXPECT_EQ(Disk("Coin"), 40);  // not asked to save
}

TEST_F(Wallet, TwoCountersOfOneCurrencyShareOneBalance) {
    CurrencyCounter* first = Counter();
    CurrencyCounter* second = Counter();
    EXPECT_EQ(CurrencyCounter::FindCounter(Currency::Coin), first);
    // Both counters hear of the add but it is booked once, giving 30 and not 60.
    CurrencyCounter::AddCurrency(Currency::Coin, 30, true, true, false);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 30);
    EXPECT_EQ(first->GetValue(false), 30);
    EXPECT_EQ(second->GetValue(false), 30);
    // A later change through either one never writes back a stale figure.
    second->AddCurrency(-10);
    // This moves the shown figure only. The balance goes 30 - 10 + 5 = 25; if the display change
    // were booked too, it would be 15.
    first->AddToDisplay(-10);
    first->AddCurrency(5);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 25);
}

TEST_F(Wallet, ParticleAddsBurstUpToTheCapAndCreditTheRestInHalves) {
    struct Case {
        int amount, burst;
    } cases[] = {{10, 10}, {251, 250}, {1000, 250}};
    // At most 250 particles fly. Of 251 coins one is left over, of 1000 there are 750, and these
    // are credited without a particle of their own.
    for (const Case& k : cases) {
        CurrencyCounter* c = Counter(true);
        // The balance outlives the counter of the previous round, so each case starts from 0.
        CurrencyCounter::SetCurrency(Currency::Coin, 0, true, true);
        engine::ParticleSystem* ps = Emitter();
        c->AddCurrencyWithParticles(ps, k.amount);
        ASSERT_EQ(ps->emission.bursts.size(), 1u);
        EXPECT_EQ(ps->emission.bursts[0].maxCount, k.burst) << k.amount;
        EXPECT_EQ(ps->emission.bursts[0].cycleCount, 1);
        EXPECT_FALSE(ps->main.loop);
        Frames(1);
        EXPECT_LT(CurrencyCounter::GetCurrency(Currency::Coin), k.amount)
            << "the coins landed before they flew";
        // The total covers particles and leftover alike from the start, so the full amount counts
        // as promised while little of it has landed.
        EXPECT_EQ(c->GetTotalAnimatingCurrencies(), k.amount);
        EXPECT_TRUE(CurrencyCounter::isAnyCurrencyAnimating());
        Frames(150);
        EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), k.amount) << k.amount;
        EXPECT_EQ(c->GetTotalAnimatingCurrencies(), 0);
        // The record of coins in flight must end at 0, or the next launch would credit them a
        // second time.
        EXPECT_EQ(engine::PlayerPrefs::GetInt(CurrencyCounter::InFlightKey(Currency::Coin), 0), 0);
        EXPECT_EQ(Disk("Coin"), k.amount) << "a finished payment is flushed";
        EXPECT_FALSE(c->particlesAttractor->IsEnabled()) << "the show is over";
        // A counter left from this round would be the one found first in the next, so both objects
        // go and a frame runs before the loop continues.
        engine::Destroy(c->GetGameObject());
        engine::Destroy(ps->GetGameObject());
        Frames(1);
    }
}

TEST_F(Wallet, InBoardModeTheParticlesAreOnlyAShowAndTheHalvesPayTheWhole) {
    // The hook must be in place before the payment starts. 300 coins then show as at most 30
    // particles, and since the balance ends at exactly 300, those particles add nothing of their
    // own.
    GameHooks::Get().boardMode = [] { return true; };
    CurrencyCounter* c = Counter(true);
    engine::ParticleSystem* ps = Emitter();
    c->AddCurrencyWithParticles(ps, 300);
    EXPECT_EQ(ps->main.maxParticles, 30);
    Frames(150);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 300);
}

TEST_F(Wallet, TheAttractorSitsOnTheCounterSeenThroughTheParticlesCamera) {
    engine::GameObject* camGo = engine::GameObject::Create("Cam");
    auto* cam = camGo->AddComponent<engine::Camera>();
    CurrencyCounter* c = Counter(true);
    auto* rt = c->GetComponent<engine::ui::RectTransform>();
    rt->SetSizeDelta({100, 40});
    c->GetTransform()->SetPosition(engine::Vec3(200, 300, 0));
    c->particlesCam = cam;
    // The x and y offsets are fractions of the screen size and z is the distance from the camera:
    // on a screen 1000 pixels wide, 0.1 moves the target 100 pixels to the right.
    c->attractorOffset = engine::Vec3(0.1f, -0.05f, 2.f);
    c->AddCurrencyWithParticles(Emitter(), 5);
    const auto corners = rt->GetWorldCorners();
    // Opposite corners average to the middle of the rectangle, wherever its pivot lies.
    const engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const engine::Vec3 expected = cam->ScreenToWorldPoint(
        engine::Vec3(centre.x + 0.1f * static_cast<float>(engine::Screen::Width()),
                     centre.y - 0.05f * static_cast<float>(engine::Screen::Height()), 2.f));
    const engine::Vec3 got = c->particlesAttractor->attractorPosition;
    EXPECT_NEAR(got.x, expected.x, 1e-3f);
    EXPECT_NEAR(got.y, expected.y, 1e-3f);
    EXPECT_NEAR(got.z, expected.z, 1e-3f);
}

TEST_F(Wallet, DisablingACounterMidFlightCreditsEverythingPromised) {
    CurrencyCounter* c = Counter(true);
    engine::ParticleSystem* ps = Emitter();
    c->AddCurrencyWithParticles(ps, 1000);
    Frames(5);
    const int landed = CurrencyCounter::GetCurrency(Currency::Coin);
    EXPECT_LT(landed, 1000);
    // No frame runs between this and the checks, so the rest must be credited, cleared from the
    // record and saved within the disabling itself.
    c->GetGameObject()->SetActive(false);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 1000);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(CurrencyCounter::InFlightKey(Currency::Coin), 0), 0);
    EXPECT_EQ(Disk("Coin"), 1000);
}

TEST_F(Wallet, ParticlesTheEmitterDropsStillLand) {
    CurrencyCounter* c = Counter(true);
    engine::ParticleSystem* ps = Emitter();
    c->AddCurrencyWithParticles(ps, 40);
    Frames(2);
    // The counter cannot wait for arrivals that will never come, so vanished particles have to
    // count as landed.
    ps->Clear(true);  // every particle gone without reaching the counter
    Frames(30);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 40);
    EXPECT_FALSE(CurrencyCounter::isAnyCurrencyAnimating());
}

TEST_F(Wallet, ALaunchCreditsWhatTheLastRunLeftInFlightOnce) {
    engine::PlayerPrefs::SetInt("Coin", 10);
    // This is the state an interrupted run leaves behind: 10 on the balance and 40 in flight. The
    // first counter turns it into 50 and deletes the key, which keeps the second from paying
    // again.
    engine::PlayerPrefs::SetInt(CurrencyCounter::InFlightKey(Currency::Coin), 40);
    CurrencyCounter* c = Counter();
    EXPECT_EQ(c->GetValue(false), 50);
    EXPECT_EQ(Disk("Coin"), 50);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(CurrencyCounter::InFlightKey(Currency::Coin)));
    Counter();  // a second counter finds nothing left to credit
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 50);
}

TEST_F(Wallet, ItsObjectShowsExactlyWhileTheBalanceIsAboveZero) {
    CurrencyCounter* c = Counter();
    engine::GameObject* badge = engine::GameObject::Create("Badge");
    c->toEnableIfNonZero = badge;
    // The order switches the object on, off and on again, so both directions are covered.
    for (int v : {3, 0, 1}) {
        c->SetValue(v);
        EXPECT_EQ(badge->IsActiveSelf(), v > 0) << v;
    }
}

TEST_F(Wallet, ATemporaryCounterStartsAtZeroOnEveryLaunch) {
    engine::PlayerPrefs::SetInt("Coin", 70);
    // A counter that is not saved ignores the 70 in the preferences.
    CurrencyCounter* c = Counter(false, 0, false);
    EXPECT_EQ(c->GetValue(false), 0);
    c->AddCurrency(5);
    EXPECT_EQ(c->GetValue(false), 5);
}

TEST_F(Wallet, QueuedPickupsLandOnDisableAndBounceShowsItsObject) {
    CurrencyCounter* c = Counter();
    engine::GameObject* shown = engine::GameObject::Create("Shown");
    c->toEnableOnBounce = shown;
    shown->SetActive(false);
    c->Animate3DPickup(engine::GameObject::Create("Pickup"), 3, false);
    c->Animate3DPickup(engine::GameObject::Create("Pickup"), 4, false);
    // Passing true includes pickups still on their way, here 3 + 4. Disabling the counter then
    // books them without waiting for the animation.
    EXPECT_EQ(c->GetValue(true), 7);
    c->GetGameObject()->SetActive(false);
    EXPECT_EQ(CurrencyCounter::GetCurrency(Currency::Coin), 7);
    c->BounceUI();
    EXPECT_TRUE(shown->IsActiveSelf());
}

}  // namespace
