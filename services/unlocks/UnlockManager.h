#pragma once
// Lock, unlock and purchase state of every item id, how each id unlocks (always, after days since install,
// at a level, or only by a gift) and what it costs once unlocked.
//
// Saved per id: 0 (or missing) locked, 1 unlocked, 2 purchased.

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "services/wallet/Currency.h"

class UnlockManager : public engine::Component {
public:
    // -1 gift only, 0 always, N >= 1 "UnlockOn(N+1)": at level N, or on day N + 1 since install.
    enum class UnlockType : int {
        LockedUntilMet = -1,
        Unlocked = 0,
        UnlockOn2 = 1,
        UnlockOn3 = 2,
        UnlockOn50 = 49
    };

    struct Pricing {
        Currency currency = Currency::Coin;
        int amount = 0;
        Pricing() = default;
        Pricing(Currency c, int a) : currency(c), amount(a) {}
        bool isFree() const { return amount == 0; }
    };
    struct Unlock {
        std::string id;
        UnlockType unlockType = UnlockType::Unlocked;
        bool dayUnlock = false;
        Pricing pricing;
        std::string ToString() const;
    };
    struct UnlockList {
        std::string name;
        std::vector<Unlock> unlocks;
    };

    static constexpr int itemLockedSaveValue = 0;
    static constexpr int itemUnlockedSaveValue = 1;
    static constexpr int itemPurchasedSaveValue = 2;

    // Scene values.
    float newUnlocksDelayReset = 60.f;
    bool DEBUGEverythingUnlocked = false;
    bool DEBUGEverythingFree = false;
    std::vector<UnlockList> allUnlocks;
    std::string unlockOnDayFormatting = "unlockondayformatting";
    std::string unlockOnLevelFormatting = "unlockonlevelformatting";
    std::vector<std::string> bodyList{"bust",           "armybody",       "armybody3",        "bustblue",
                                      "bustgreen",      "footballbust03", "footballbust04",   "hulkbody",
                                      "armybody2",      "bustpink",       "bustred",          "bustwhite",
                                      "footballbust01", "footballbust02", "soccerplayerbody", "yellowbody"};

    static inline engine::Ref<UnlockManager> inst;
    static UnlockManager* Instance() { return inst.Get(); }
    // Remote tuning.
    static inline int UnlocksIndex = 2;
    static inline int UnlockGlowRV = 6;
    static inline int UnlockGlowCoin = 7;
    static inline int UnlockGlowMix = 8;
    static inline int ImproveClay = 9;
    static inline int PriceMultiplier = 1;
    static inline int RewardMultiplier = 1;
    static inline Pricing freePricing{Currency::Coin, 0};
    // A coin price times the multiplier; a multiplier below 1 from outside counts as 1, so an item is
    // never free or paying by mistake.
    static int CoinCost(int amount);

    static inline engine::Event<std::string, bool> OnUnlocked;
    static inline engine::Event<std::string> OnLocked;
    static inline engine::Event<std::string> OnPurchased;
    static inline engine::Event<std::string> OnUnPurchased;
    // The store is read and set up at start-up; what a killed run left behind is settled here.
    static inline engine::Event<> OnReady;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focus) override;

    std::vector<Unlock>& GetUnlocks();
    UnlockType GetUnlockType(const std::string& id, UnlockType def);
    UnlockType GetUnlockType(const std::string& id, UnlockType def, bool& dayUnlock);
    UnlockType GetDefaultUnlockType(const std::string& id, UnlockType def);
    bool UnlockNow(const std::string& id, bool save, bool automatic, bool newUnlock);
    bool LockNow(const std::string& id, bool save, bool unNew);
    void UnlockAll();
    void CheckForAutomaticUnlocks(int level);
    bool isPurchased(const std::string& id);
    Pricing GetPricing(const std::string& id);
    bool PurchaseNow(const std::string& id, bool save, bool showDoublePurchaseError);
    bool UnpurchaseNow(const std::string& id, bool save, bool relock, bool unNew);
    void SetNewUnlock(const std::string& id, bool isNew);
    bool isNewUnlock(const std::string& id) const;
    std::string GetUnlockTranslatedString(UnlockType type, bool dayUnlock) const;
    static int SortByUnlock(UnlockType type);
    static std::string UnlockTypeName(UnlockType type);
    void Verify();
    void WriteInstallDate();
    // Whether the active list says how the id unlocks; a locked id without one can never be opened
    // by the player.
    bool HasEntry(const std::string& id) { return Find(id) != nullptr; }

    // The game's entry points: no manager in the scene does nothing.
    static void CheckForAutomaticUnlocksIfAny(int level);
    static void UnlockAllIfAny();

private:
    const Unlock* Find(const std::string& id);
    int ActiveListIndex() const;
    bool IsAuctionBody(const std::string& id) const;
    // Unlocked whatever is saved for it: then locking it cannot take effect.
    bool UnlockedRegardless(const std::string& id);
    void ApplyTutorialShift();
    void AppendDecorationUnlocks();

    std::unordered_set<std::string> newUnlocks;
    float lastNewUnlocksResetTime = 0.f;
};
