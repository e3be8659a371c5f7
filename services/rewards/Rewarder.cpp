/*
 * Pays queued rewards one after another while keeping a stored journal of what is still owed. Give
 * appends to processingQueue and writes the journal; Update moves the front entry to starting_ and
 * starts GiveCR, which pays it into a currency counter or, finding none, moves it to parked_. The
 * journal is rebuilt from those three lists, so a reward has to sit in one of them until it is
 * paid. givingAReward and the counters' animation hold back the next start. Awake reads the
 * journal back into the queue, and SimpleGive pays directly, with neither queue nor journal.
 */
#include "services/rewards/Rewarder.h"

#include <algorithm>

#include <nlohmann/json.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/Format.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Mesh.h"
#include "foundation/helpers/FloatingText.h"
#include "foundation/text/TextManager.h"
#include "services/wallet/CurrencyCounter.h"

using engine::PlayerPrefs;

// ---- reward

bool Reward::HasFormattedQuantity() const {
    return Brae::Txt::TextManager::Instance() != nullptr;
}

std::string Reward::GetFormattedQuantity() const {
    if (!HasFormattedQuantity()) return {};
    // A translation with stray braces comes back unchanged from the formatter; it never stops the queue.
    return engine::Format::CSharp(Brae::Txt::TextManager::T(quantityFormatting, "global"), quantity);
}

std::string Rewarder::Visual::ToString() const {
    const engine::ParticleSystem* p = particles.Get();
    return p ? CurrencyName(currency) + " using " + p->GetGameObject()->GetName() : "UNASSIGNED";
}

// ---- lifecycle and journal

void Rewarder::Awake() {
    if (Rewarder* old = inst.Get(); old && old != this) {
        engine::Log::Error("Multiple Rewarder in the scene!");
        // The older one's queue is still owed: it carries over.
        for (const Reward& r : old->processingQueue)
            processingQueue.push_back(r);
        engine::DestroyImmediate(old);
    }
    inst = this;
    RestoreJournal();
}

void Rewarder::OnDestroy() {
    // A Rewarder that has already been replaced leaves inst alone, so its destruction cannot unset
    // the newer one.
    if (inst.Get() == this) inst.Reset();
}

void Rewarder::RestoreJournal() {
    // A queue carried over from an older Rewarder was journaled when it was given, so reading the
    // journal as well would pay those rewards twice.
    if (!processingQueue.empty()) return;
    const std::string text = PlayerPrefs::GetString(kPendingKey, "");
    if (text.empty()) return;
    // With exceptions off, unreadable text gives a discarded value, which is not an array and so
    // ends in the branch below.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_array()) {
        engine::Log::Error("Rewarder: the pending rewards cannot be read, dropping them: {}", text);
        PlayerPrefs::DeleteKey(kPendingKey);
        return;
    }
    for (const auto& r : doc) {
        if (!r.is_object()) continue;
        auto num = [&r](const char* k) {
            // A missing or non-integer number counts as 0. An entry without a usable "q" thus
            // becomes an empty reward and is left out further down.
            return r.contains(k) && r[k].is_number_integer() ? r[k].get<int>() : 0;
        };
        Reward reward(static_cast<Currency>(num("c")), num("q"),
                      r.contains("f") && r["f"].is_string() ? r["f"].get<std::string>() : std::string());
        if (!reward.isEmpty()) processingQueue.push_back(std::move(reward));
    }
    if (!processingQueue.empty())
        engine::Log::Warning("Rewarder: {} reward(s) from the last run are paid now", processingQueue.size());
}

// Rewrites the whole list instead of editing it, and deletes the key when nothing is owed. It does
// not call PlayerPrefs::Save: leaving that to the caller lets GiveCR put the journal change and
// the payment in one save.
void Rewarder::Journal() {
    nlohmann::json list = nlohmann::json::array();
    auto add = [&list](const Reward& r) {
        list.push_back({{"c", static_cast<int>(r.currency)}, {"q", r.quantity}, {"f", r.quantityFormatting}});
    };
    // Parked rewards come first, then the one being started, then the waiting ones; RestoreJournal
    // queues them in this same order.
    for (const Reward& r : parked_)
        add(r);
    for (const Reward& r : starting_)
        add(r);
    for (const Reward& r : processingQueue)
        add(r);
    if (list.empty())
        PlayerPrefs::DeleteKey(kPendingKey);
    else
        PlayerPrefs::SetString(kPendingKey, list.dump());
}

// ---- queue

void Rewarder::Give(const Reward* reward, const std::string& overrideQuantityFormatting) {
    if (!reward) return;
    // The override goes on a copy, so the caller's reward keeps its own text key.
    Reward r = reward->Clone();
    if (!overrideQuantityFormatting.empty()) r.quantityFormatting = overrideQuantityFormatting;
    processingQueue.push_back(std::move(r));
    Journal();
    PlayerPrefs::Save();
}

// Queues the whole batch before one journal write and one save, so the stored list holds the batch
// complete. A null list does nothing.
void Rewarder::Give(const std::vector<Reward>* rewards) {
    if (!rewards) return;
    for (const Reward& r : *rewards)
        processingQueue.push_back(r);
    Journal();
    PlayerPrefs::Save();
}

bool Rewarder::isBusy() const {
    return !processingQueue.empty() || givingAReward || CurrencyCounter::isAnyCurrencyAnimating();
}

int Rewarder::GetClientOfferReward(int level) const {
    if (clientOffers.empty()) return 0;
    const int n = static_cast<int>(clientOffers.size());
    // Wraps any level into the list, negative ones too. With 3 offers, level 4 gives index 1;
    // level -1 gives (-1 + 3) % 3 = 2, where a plain % would give -1.
    return clientOffers[static_cast<size_t>(((level % n) + n) % n)];
}

void Rewarder::Test(int howMany) {
    const Reward r(Currency::Coin, howMany);
    Give(&r);
}

void Rewarder::Update() {
    if (givingAReward || processingQueue.empty() || CurrencyCounter::isAnyCurrencyAnimating()) return;
    Reward next = processingQueue.front();
    processingQueue.pop_front();
    // Entered here before the coroutine starts, so a Give during the delay, which rewrites the
    // journal, still lists this reward.
    starting_.push_back(next);
    StartCoroutine(GiveCR(std::move(next)));
}

const Rewarder::Visual* Rewarder::FindVisual(Currency c) const {
    for (const Visual& v : visuals)
        if (v.currency == c) return &v;
    return nullptr;
}

engine::Coroutine Rewarder::GiveCR(Reward reward) {
    // Takes the reward out of starting_ and rewrites the journal without it. The first entry is
    // the one being paid, as Update starts no other while givingAReward is set.
    auto done = [this] {
        if (!starting_.empty()) starting_.erase(starting_.begin());
        Journal();
        givingAReward = false;
    };
    if (reward.isEmpty()) {
        done();
        co_return;
    }
    givingAReward = true;
    std::vector<CurrencyCounter*> counters = CurrencyCounter::FindAllCounter(reward.currency);
    if (counters.empty()) {
        // Dropped from this run's queue but kept in the journal: the next launch pays it.
        engine::Log::Error("Couldn't find currency counter for: {} NOT giving reward!",
                           CurrencyName(reward.currency));
        // Must come before done(), which rewrites the journal: the reward moves from starting_ to
        // parked_ and stays listed.
        parked_.push_back(reward);
        done();
        PlayerPrefs::Save();
        co_return;
    }
    // The last counter found takes the payment. It is held as a Ref because it may be destroyed
    // during the delay below.
    engine::Ref<CurrencyCounter> target = counters.back();
    const Visual* visual = FindVisual(reward.currency);
    engine::ParticleSystem* ps = visual ? visual->particles.Get() : nullptr;
    FloatingText* ft = FloatingText::instance.Get();
    // The text appears at the particle system's position, so it needs one; an index of -1 means
    // this currency has no floating text.
    if (ft && visual && visual->floatingTextIndex != -1 && ps && !reward.quantityFormatting.empty())
        ft->InitializeScriptableText(visual->floatingTextIndex, ps->GetTransform()->GetPosition(),
                                     reward.GetFormattedQuantity());
    engine::Ref<engine::ParticleSystem> particles = ps;
    if (ps && ps->GetGameObject()->IsActiveInHierarchy()) {
        // Our particles are camera-facing quads: the coin mesh only picks the renderer that shows them.
        shapetemp = ps->GetComponent<engine::ParticleSystemRenderer>();
        co_await engine::WaitForSecondsRealtime(particlesDelay);
        CurrencyCounter* t = target.Get();
        // The scene may have changed during the wait, so a counter that is gone or inactive is
        // looked up again. If no counter or no particle system is left, the amount is added
        // without the flight.
        if (!t || !t->IsActiveAndEnabled()) t = CurrencyCounter::FindCounter(reward.currency);
        engine::ParticleSystem* live = particles.Get();
        // Off the journal and into flight in one save.
        done();
        // done() cleared the flag; it is set again so the queue stays held until the payment has
        // been handed over.
        givingAReward = true;
        if (t && live)
            t->AddCurrencyWithParticles(live, reward.quantity);
        else
            CurrencyCounter::AddCurrency(reward.currency, reward.quantity, true, false, false);
    } else {
        done();
        givingAReward = true;
        target->AddCurrency(reward.quantity);
    }
    // The payment above credits the amount once. The currency's remaining counters get
    // AddToDisplay instead of AddCurrency, so it is not credited again.
    for (CurrencyCounter* other : CurrencyCounter::FindAllCounter(reward.currency))
        if (other != target.Get()) other->AddToDisplay(reward.quantity);
    PlayerPrefs::Save();
    givingAReward = false;
}

// Pays at once, without waiting for rewards in the queue, and saves right after the counter has
// taken the amount. The text key falls back to the default one, not to the reward's own
// quantityFormatting.
void Rewarder::SimpleGive(const Reward& reward, const engine::Vec3& worldPosition,
                          const std::string& overrideQuantityFormatting) {
    const std::string key =
        overrideQuantityFormatting.empty() ? Reward::defaultQuantityFormatting : overrideQuantityFormatting;
    if (FloatingText* ft = FloatingText::instance.Get())
        ft->InitializeScriptableText(
            simpleRewardFloatingTextIndex, worldPosition,
            engine::Format::CSharp(Brae::Txt::TextManager::T(key, "global"), reward.quantity));
    if (CurrencyCounter* c = CurrencyCounter::FindCounter(reward.currency)) {
        c->AddCurrency(reward.quantity);
        PlayerPrefs::Save();
    } else {
        engine::Log::Error("Couldn't find currency counter for: {} NOT giving reward!",
                           CurrencyName(reward.currency));
    }
}

ENGINE_STRUCT(Reward, "Reward") {
    t.Field("currency", &Reward::currency);
    t.Field("quantity", &Reward::quantity);
    t.Field("quantityFormatting", &Reward::quantityFormatting);
}
ENGINE_STRUCT(Rewarder::Visual, "Rewarder.Visual") {
    t.Field("currency", &Rewarder::Visual::currency);
    t.Field("floatingTextIndex", &Rewarder::Visual::floatingTextIndex);
    t.Field("particles", &Rewarder::Visual::particles);
}
// The queue, the two lists behind the journal and the busy flag are left out here: they are
// run-time state, restored through the journal.
ENGINE_TYPE(Rewarder, "Rewarder", engine::Component) {
    t.Field("visuals", &Rewarder::visuals);
    t.Field("simpleRewardFloatingTextIndex", &Rewarder::simpleRewardFloatingTextIndex);
    t.Field("particlesDelay", &Rewarder::particlesDelay);
    t.Field("clientOffers", &Rewarder::clientOffers);
    t.Field("CoinOld", &Rewarder::CoinOld);
    t.Field("NewCoin", &Rewarder::NewCoin);
    t.Method("Test", &Rewarder::Test);
}
