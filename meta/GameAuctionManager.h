#pragma once
// The auction of finished pieces: its saved record.

#include "engine/core/Component.h"
#include "meta/AuctionData.h"

class GameAuctionManager : public engine::Component {
public:
    // The saved record (preference "AuctionData"), read once and kept.
    AuctionData& GetAuctionData();

private:
    AuctionData data_;
    bool loaded_ = false;
};
