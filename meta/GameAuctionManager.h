#pragma once
// The auction: an extra level on even days whose finished piece is sold to bidders in the scene
// "Auction" instead of being rated. Keeps the saved record (which auction level comes next), starts the
// level, and loads and unloads the scene; the same scene also sells a piece from the display shelf.

#include <string>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "meta/AuctionData.h"
#include "platform/sdk/AnalyticsParams.h"

class GameAuctionManager : public engine::Component {
public:
    static constexpr const char* kSaveKey = "AuctionData";
    static constexpr const char* kSceneName = "Auction";
    // The auction's analytics events (name, values); analytics listens.
    static inline engine::Event<std::string, engine::AnalyticsParams> AuctionEvent;
    static void SendAuctionEvent(const std::string& name, const engine::AnalyticsParams& values);
    static GameAuctionManager* Find();

    // Reads the record again; absent, empty or unreadable text gives index 0.
    AuctionData GetAuctionData();
    void SaveAuctionData();
    void Bid();
    void LoadAuction();
    engine::Coroutine LoadAuctionAsync();
    void UnloadAuction();
    engine::Coroutine UnloadAuctionAsync();
    bool IsBusy() const { return busy_; }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnStateChanged(int state);
    AuctionData _AuctionData;
    bool busy_ = false;
};
