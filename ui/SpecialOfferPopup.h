#pragma once
// The special offer popup: which offer list the player sees.

class SpecialOfferPopup {
public:
    static inline int OffersIndex = 0;
};
