/*
 * Decides whether an item id is locked, unlocked or purchased from three sources: debug and test
 * switches, the id's entry in the active unlock list, and the integer saved in PlayerPrefs under
 * the id itself. Awake first prepares the list (lower-casing, tutorial shift, decoration entries),
 * then opens what is due and raises OnReady last. Lookups go through Find on the list that
 * GetUnlocks picks at that moment, so a changed index changes the answers at once. Methods that
 * change an item's saved state write the value before raising their event, so listeners read the
 * new state.
 */
#include "services/unlocks/UnlockManager.h"

#include <algorithm>
#include <climits>

#include "engine/content/Content.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/io/DateTime.h"
#include "engine/io/Format.h"
#include "engine/io/Parse.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "foundation/text/TextManager.h"
#include "services/hooks/GameHooks.h"
#include "services/startup/switches/ABTest2_6_0DataManager.h"
#include "services/startup/switches/ABTest3_0_0.h"
#include "services/unlocks/NewDecorationUnlockData.h"

using engine::PlayerPrefs;
using UT = UnlockManager::UnlockType;

namespace {
constexpr const char* kInstallKey = "install";

bool StartsWith(const std::string& s, const char* p) {
    return s.rfind(p, 0) == 0;
}
bool Contains(const std::string& s, const char* p) {
    return s.find(p) != std::string::npos;
}
// Ids of the studio skills' levels ("shop_2", "canon_3", "offlinegains_2").
bool IsSkillId(const std::string& id) {
    return Contains(id, "shop") || Contains(id, "canon") || StartsWith(id, "offlinegains");
}
// In C++ the result of % takes the sign of i, so the second step moves negative results into 0 to
// n - 1: with n = 10, -1 becomes 9. n must be above zero, which GetUnlocks ensures by handling an
// empty list first.
int PositiveMod(int i, int n) {
    return ((i % n) + n) % n;
}
}  // namespace

// The number in the name is one above the enum value: 1 gives "UnlockOn2" and 49 gives
// "UnlockOn50". The enum registration below builds the same names, so the two must change
// together.
std::string UnlockManager::UnlockTypeName(UnlockType type) {
    const int v = static_cast<int>(type);
    if (v == -1) return "LockedUntilMet";
    if (v == 0) return "Unlocked";
    return "UnlockOn" + std::to_string(v + 1);
}

std::string UnlockManager::Unlock::ToString() const {
    if (id.empty()) return "UNASSIGNED";
    std::string s = id + " / " + UnlockTypeName(unlockType);
    if (pricing.amount != 0)
        s += " / x" + std::to_string(pricing.amount) + " " + CurrencyName(pricing.currency);
    return s;
}

// The product is taken in 64 bits and capped at INT_MAX, so a large multiplier cannot wrap into a
// negative cost. For an amount of 5, a multiplier of 3 gives 15 and a multiplier of 0 gives 5.
int UnlockManager::CoinCost(int amount) {
    const long long cost = static_cast<long long>(amount) * std::max(1, PriceMultiplier);
    return static_cast<int>(std::min<long long>(cost, INT_MAX));
}

// ---- lifecycle

void UnlockManager::Awake() {
    DEBUGEverythingUnlocked = false;
    DEBUGEverythingFree = false;
    // The older manager is destroyed before inst is set, and OnDestroy clears inst only while it
    // points at the manager being destroyed, so the newest one ends up as the instance.
    if (UnlockManager* old = inst.Get(); old && old != this) {
        engine::Log::Error("There is another UnlockManager in the scene!");
        engine::DestroyImmediate(old);
    }
    inst = this;
    lastNewUnlocksResetTime = engine::Time::GetTime();
    // Ids are lower-cased before anything reads or saves them, so no state lands under a mixed-case key.
    for (Unlock& u : GetUnlocks())
        u.id = engine::ToLowerAscii(u.id);
    // Both list edits come before the automatic check, so shifted and appended entries are judged
    // in this same start. Verify runs after them to catch duplicates they bring in.
    ApplyTutorialShift();
    AppendDecorationUnlocks();
    if (PlayerPrefs::HasKey(kInstallKey)) {
        CheckForAutomaticUnlocks(-1);
        // The saved "day" value is passed as the level. Its default of 0 opens no level entry,
        // because those start at type 1.
        CheckForAutomaticUnlocks(PlayerPrefs::GetInt("day", 0));
    } else {
        WriteInstallDate();
    }
    Verify();
    if (OnReady.HasSubscribers()) OnReady.Invoke();
}

void UnlockManager::OnDestroy() {
    if (inst.Get() == this) inst.Reset();
}

void UnlockManager::OnApplicationFocus(bool focus) {
    // -1 means "no level", so returning to the game can open only the entries counted in days.
    if (focus) CheckForAutomaticUnlocks(-1);
}

void UnlockManager::ApplyTutorialShift() {
    if (!ABTest3_0_0::Idle_mechanic_tutorial()) return;
    // The day 2 switch wins if both are on. Its shift of 13 turns type 14 into 1, while type 5
    // stops at 0, which is always unlocked. With neither switch the types stay as they are and
    // only the "_2" prices change.
    const int shift = ABTest3_0_0::Tutorial_day2() ? 13 : (ABTest3_0_0::Tutorial_day3() ? 12 : 0);
    // The entries are changed in place, so a second call on the same list would shift them again.
    for (Unlock& u : GetUnlocks()) {
        if (!IsSkillId(u.id)) continue;
        // Only timed entries move, and never past "always": a gift-only entry stays gift-only and a
        // timed one never falls below every type that unlocks.
        const int type = static_cast<int>(u.unlockType);
        if (type >= 1) u.unlockType = static_cast<UT>(std::max(0, type - shift));
        if (Contains(u.id, "_2")) u.pricing = Pricing(Currency::free, 0);
    }
}

void UnlockManager::AppendDecorationUnlocks() {
    if (!ABTest3_0_0::Exaggerated_3D_decorations()) return;
    auto* data = engine::Resources::Load<NewDecorationUnlockData>(NewDecorationUnlockData::kResourcePath);
    if (!data) {
        engine::Log::Error("Unlock: no \"{}\" asset, the new decorations stay unpriced",
                           NewDecorationUnlockData::kResourcePath);
        return;
    }
    // The video list wins when both switches are on; with neither, nothing is added.
    const std::vector<Unlock>* extra = ABTest3_0_0::Decorations_rv()      ? &data->rvLock
                                       : ABTest3_0_0::Decorations_coins() ? &data->coinLock
                                                                          : nullptr;
    if (!extra) return;
    // Each entry is copied, so lower-casing its id leaves the loaded asset unchanged. push_back
    // may move the list's storage, so a pointer from an earlier Find must not be kept across this.
    for (Unlock u : *extra) {
        u.id = engine::ToLowerAscii(u.id);
        GetUnlocks().push_back(std::move(u));
    }
}

// Only reports duplicates and removes nothing; Find then answers with the first entry of that id.
void UnlockManager::Verify() {
    const std::vector<Unlock>& list = GetUnlocks();
    for (size_t i = 0; i < list.size(); ++i)
        for (size_t j = i + 1; j < list.size(); ++j)
            if (engine::ToLowerAscii(list[i].id) == engine::ToLowerAscii(list[j].id))
                engine::Log::Error("Unlock: {} is duplicated", list[i].id);
}

// The date is kept as decimal text, which CheckForAutomaticUnlocks parses back as a 64-bit
// integer. Calling this again restarts the count of days.
void UnlockManager::WriteInstallDate() {
    const engine::DateTime now(engine::Time::UtcNowTicks(), engine::DateTimeKind::Utc);
    PlayerPrefs::SetString(kInstallKey, std::to_string(now.ToBinary()));
    PlayerPrefs::Save();
}

// ---- lists

int UnlockManager::ActiveListIndex() const {
    // A negative answer from the hook, which is also the fallback here, means no override, so the
    // remote index applies.
    const int glow = GameHooks::Ask(GameHooks::Get().glowUnlockList, -1);
    return glow >= 0 ? glow : UnlocksIndex;
}

std::vector<UnlockManager::Unlock>& UnlockManager::GetUnlocks() {
    static std::vector<Unlock> none;
    if (allUnlocks.empty()) {
        // Callers get a reference they may append to, so the shared fallback is emptied each time
        // to keep earlier additions from showing up.
        none.clear();
        return none;
    }
    // A negative remote index wraps like a positive one instead of reading outside the list.
    return allUnlocks[static_cast<size_t>(
                          PositiveMod(ActiveListIndex(), static_cast<int>(allUnlocks.size())))]
        .unlocks;
}

// The match is exact, so callers must pass the lower-cased id. The pointer refers into the active
// list and is valid only until that list is changed.
const UnlockManager::Unlock* UnlockManager::Find(const std::string& id) {
    for (const Unlock& u : GetUnlocks())
        if (u.id == id) return &u;
    return nullptr;
}

bool UnlockManager::IsAuctionBody(const std::string& id) const {
    return ABTest2_6_0DataManager::IsAuction() && GameHooks::Ask(GameHooks::Get().isAuctionLevel, false) &&
           std::find(bodyList.begin(), bodyList.end(), id) != bodyList.end();
}

// ---- state

UT UnlockManager::GetUnlockType(const std::string& id, UT def) {
    bool day = false;
    return GetUnlockType(id, def, day);
}

// The order decides the result: switches come first, then an always-unlocked entry, then the saved
// value, and only then the entry's own condition. A saved 1 or 2 therefore unlocks even an id
// without an entry, and def is used only for an empty id or one with neither an entry nor a saved
// unlock. dayUnlock can be true only when the entry's own type is returned.
UT UnlockManager::GetUnlockType(const std::string& id, UT def, bool& dayUnlock) {
    dayUnlock = false;
    if (id.empty()) return def;
    if (DEBUGEverythingUnlocked) return UT::Unlocked;
    if (ABTest2_6_0DataManager::IsShopItemsOnStart() &&
        (StartsWith(id, "shop") || StartsWith(id, "canon") || StartsWith(id, "offlinegains")))
        return UT::Unlocked;
    if (IsAuctionBody(id)) return UT::Unlocked;
    const Unlock* u = Find(id);
    if (u && u->unlockType == UT::Unlocked) return UT::Unlocked;
    if (PlayerPrefs::GetInt(id, itemLockedSaveValue) > itemLockedSaveValue) return UT::Unlocked;
    if (!u) return def;
    dayUnlock = u->dayUnlock;
    return u->unlockType;
}

UT UnlockManager::GetDefaultUnlockType(const std::string& id, UT def) {
    const Unlock* u = Find(id);
    return u ? u->unlockType : def;
}

// Repeats the tests of GetUnlockType that give "unlocked" without reading the saved value. A new
// rule of that kind belongs in both, or LockNow would save a lock that has no effect.
bool UnlockManager::UnlockedRegardless(const std::string& id) {
    if (DEBUGEverythingUnlocked || IsAuctionBody(id)) return true;
    if (ABTest2_6_0DataManager::IsShopItemsOnStart() &&
        (StartsWith(id, "shop") || StartsWith(id, "canon") || StartsWith(id, "offlinegains")))
        return true;
    const Unlock* u = Find(id);
    return u && u->unlockType == UT::Unlocked;
}

// Returns true only when the saved state really changes. An id already saved as purchased is
// refused, so 2 is never lowered to 1 here. With save false, the caller has to call
// PlayerPrefs::Save, as the batch callers do once at the end.
bool UnlockManager::UnlockNow(const std::string& id, bool save, bool automatic, bool newUnlock) {
    if (id.empty()) return false;
    const Unlock* u = Find(id);
    if (u && u->unlockType == UT::Unlocked) return false;
    if (PlayerPrefs::GetInt(id, itemLockedSaveValue) > itemLockedSaveValue) return false;
    PlayerPrefs::SetInt(id, itemUnlockedSaveValue);
    if (save) PlayerPrefs::Save();
    if (newUnlock) newUnlocks.insert(id);
    if (OnUnlocked.HasSubscribers()) OnUnlocked.Invoke(id, automatic);
    return true;
}

bool UnlockManager::LockNow(const std::string& id, bool save, bool unNew) {
    if (GetUnlockType(id, UT::LockedUntilMet) != UT::Unlocked) return false;
    if (UnlockedRegardless(id)) {
        // Saving 0 would change nothing the player sees: say so instead of reporting a lock.
        engine::Log::Warning("Unlock: {} is always unlocked, it cannot be locked", id);
        return false;
    }
    // Writing 0 also replaces a saved 2, so locking a purchased item drops its purchase.
    PlayerPrefs::SetInt(id, itemLockedSaveValue);
    if (save) PlayerPrefs::Save();
    if (unNew) newUnlocks.erase(id);
    if (OnLocked.HasSubscribers()) OnLocked.Invoke(id);
    return true;
}

void UnlockManager::UnlockAll() {
    // The ids are copied first because UnlockNow runs OnUnlocked listeners, and the list should
    // not be under iteration while they run.
    std::vector<std::string> ids;
    for (const Unlock& u : GetUnlocks())
        ids.push_back(u.id);
    for (const std::string& id : ids)
        if (GetUnlockType(id, UT::LockedUntilMet) != UT::Unlocked) UnlockNow(id, false, true, true);
    if (!ids.empty()) PlayerPrefs::Save();
}

void UnlockManager::CheckForAutomaticUnlocks(int level) {
    const float now = engine::Time::GetTime();
    // The "new" tags expire only when this method is called after the delay has passed, not on a
    // timer. This runs before the unlocks below, so the tags they add survive the clearing.
    if (now - lastNewUnlocksResetTime >= newUnlocksDelayReset) {
        newUnlocks.clear();
        lastNewUnlocksResetTime = now;
    }
    if (!PlayerPrefs::HasKey(kInstallKey)) {
        WriteInstallDate();
        return;
    }
    const std::string text = PlayerPrefs::GetString(kInstallKey, "");
    const auto binary = engine::Parse::Int64(text);
    const auto install = binary ? engine::DateTime::FromBinary(*binary) : std::nullopt;
    if (!install) {
        // A damaged date would block day unlocks for good: start counting again from today.
        engine::Log::Error("Unlock: cannot read the install date \"{}\", counting days from now", text);
        WriteInstallDate();
        return;
    }
    const engine::DateTime today(engine::Time::UtcNowTicks(), engine::DateTimeKind::Utc);
    const int days = engine::DateTime::DaysBetween(install->ToUniversalTime(), today);
    std::vector<std::string> due;
    for (const Unlock& u : GetUnlocks()) {
        const int type = static_cast<int>(u.unlockType);
        if (type < 1) continue;
        // A day entry of type 1 is due once days reaches 2, a level entry of type 1 once the level
        // reaches 1. Both tests use "at least", so an unlock missed earlier is caught up on later.
        if (u.dayUnlock ? days >= type + 1 : (level != -1 && type <= level)) due.push_back(u.id);
    }
    bool any = false;
    // UnlockNow stands on the left of || so that it runs for every due id; the other way round,
    // the first success would skip the rest.
    for (const std::string& id : due)
        any = UnlockNow(id, false, true, true) || any;
    if (any) PlayerPrefs::Save();
}

void UnlockManager::CheckForAutomaticUnlocksIfAny(int level) {
    if (UnlockManager* m = inst.Get()) m->CheckForAutomaticUnlocks(level);
}

void UnlockManager::UnlockAllIfAny() {
    if (UnlockManager* m = inst.Get()) m->UnlockAll();
}

// ---- prices and purchases

UnlockManager::Pricing UnlockManager::GetPricing(const std::string& id) {
    // The listed price is returned without the multiplier, which CoinCost applies separately. An
    // id without an entry is free.
    if (id.empty() || DEBUGEverythingFree) return freePricing;
    const Unlock* u = Find(id);
    return u ? u->pricing : freePricing;
}

// Anything without a price, listed or not, counts as purchased, so the saved value is compared
// only for priced entries.
bool UnlockManager::isPurchased(const std::string& id) {
    if (id.empty() || DEBUGEverythingFree || IsAuctionBody(id)) return true;
    const Unlock* u = Find(id);
    if (!u || u->pricing.amount == 0) return true;
    return PlayerPrefs::GetInt(id, itemLockedSaveValue) == itemPurchasedSaveValue;
}

// Records the purchase and raises the event, but takes no payment itself. Because isPurchased is
// asked first, free and unlisted ids are turned away here before the lock is checked.
bool UnlockManager::PurchaseNow(const std::string& id, bool save, bool showDoublePurchaseError) {
    if (id.empty()) return false;
    if (isPurchased(id)) {
        if (showDoublePurchaseError)
            engine::Log::Error("Item: {} is purchased already, cannot purchase again", id);
        return false;
    }
    if (!DEBUGEverythingUnlocked && GetUnlockType(id, UT::Unlocked) != UT::Unlocked) {
        engine::Log::Error("Item: {} is locked, cannot purchase", id);
        return false;
    }
    PlayerPrefs::SetInt(id, itemPurchasedSaveValue);
    if (save) PlayerPrefs::Save();
    if (OnPurchased.HasSubscribers()) OnPurchased.Invoke(id);
    return true;
}

bool UnlockManager::UnpurchaseNow(const std::string& id, bool save, bool relock, bool unNew) {
    if (id.empty() || !isPurchased(id)) return false;
    const Unlock* u = Find(id);
    // isPurchased is also true for free and unlisted ids, which have no purchase to undo, so they
    // are refused here.
    if (!u || u->pricing.amount == 0) return false;
    // Without relock the item drops from 2 to 1 and can be bought again at once; with relock it
    // goes back to 0.
    PlayerPrefs::SetInt(id, relock ? itemLockedSaveValue : itemUnlockedSaveValue);
    if (unNew) newUnlocks.erase(id);
    if (save) PlayerPrefs::Save();
    if (OnUnPurchased.HasSubscribers()) OnUnPurchased.Invoke(id);
    return true;
}

// ---- "new" tags and captions

void UnlockManager::SetNewUnlock(const std::string& id, bool isNew) {
    if (isNew)
        newUnlocks.insert(id);
    else
        newUnlocks.erase(id);
}

bool UnlockManager::isNewUnlock(const std::string& id) const {
    if (!newUnlocks.contains(id)) return false;
    // A tagged id with nothing saved still counts as new, while a saved 0 hides the tag because
    // the item was locked again.
    return !PlayerPrefs::HasKey(id) || PlayerPrefs::GetInt(id, 0) != 0;
}

std::string UnlockManager::GetUnlockTranslatedString(UT type, bool dayUnlock) const {
    if (type == UT::LockedUntilMet || type == UT::Unlocked) return "";
    const std::string format =
        Brae::Txt::TextManager::T(dayUnlock ? unlockOnDayFormatting : unlockOnLevelFormatting, "global");
    // The caption shows the enum value plus one, so type 2 reads as 3, for days and levels alike.
    return engine::Format::CSharp(format, static_cast<int>(type) + 1);
}

int UnlockManager::SortByUnlock(UT type) {
    // Gift-only items have the value -1 and would sort first; INT_MAX puts them after every timed
    // one.
    return type == UT::LockedUntilMet ? INT_MAX : static_cast<int>(type);
}

// ---- reflection

namespace {
// The initializer runs during static initialization and registers values 1 to 49 by name,
// including those with no enumerator of their own, such as 13 as "UnlockOn14".
[[maybe_unused]] const bool kUnlockTypeRegistered = [] {
    std::vector<std::pair<std::string, int64_t>> values{{"LockedUntilMet", -1}, {"Unlocked", 0}};
    for (int n = 2; n <= 50; ++n)
        values.emplace_back("UnlockOn" + std::to_string(n), n - 1);
    return engine::Reflection::RegisterEnum<UT>("UnlockManager.UnlockType", std::move(values));
}();
}  // namespace

ENGINE_STRUCT(UnlockManager::Pricing, "UnlockManager.Pricing") {
    t.Field("currency", &UnlockManager::Pricing::currency);
    t.Field("amount", &UnlockManager::Pricing::amount);
}
ENGINE_STRUCT(UnlockManager::Unlock, "UnlockManager.Unlock") {
    t.Field("id", &UnlockManager::Unlock::id);
    t.Field("unlockType", &UnlockManager::Unlock::unlockType);
    t.Field("dayUnlock", &UnlockManager::Unlock::dayUnlock);
    t.Field("pricing", &UnlockManager::Unlock::pricing);
}
ENGINE_STRUCT(UnlockManager::UnlockList, "UnlockManager.UnlockList") {
    t.Field("name", &UnlockManager::UnlockList::name);
    t.Field("unlocks", &UnlockManager::UnlockList::unlocks);
}
// newUnlocks is neither registered here nor written to PlayerPrefs, so the "new" tags last no
// longer than the manager object.
ENGINE_TYPE(UnlockManager, "UnlockManager", engine::Component) {
    using U = UnlockManager;
    t.Field("newUnlocksDelayReset", &U::newUnlocksDelayReset);
    t.Field("allUnlocks", &U::allUnlocks);
    t.Field("unlockOnDayFormatting", &U::unlockOnDayFormatting);
    t.Field("unlockOnLevelFormatting", &U::unlockOnLevelFormatting);
    t.Field("bodyList", &U::bodyList);
    t.Field("DEBUGEverythingUnlocked", &U::DEBUGEverythingUnlocked).Category("Debug");
    t.Field("DEBUGEverythingFree", &U::DEBUGEverythingFree).Category("Debug");
    t.Method("UnlockAll", &U::UnlockAll);
}
ENGINE_TYPE(NewDecorationUnlockData, "NewDecorationUnlockData", engine::DataAsset) {
    t.Field("coinLock", &NewDecorationUnlockData::coinLock);
    t.Field("rvLock", &NewDecorationUnlockData::rvLock);
}
