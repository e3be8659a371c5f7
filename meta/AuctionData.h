#pragma once
// The saved auction record.

struct AuctionData {
    int index = 0;
};
