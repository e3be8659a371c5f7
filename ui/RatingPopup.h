#pragma once
// The rating popup: when it asks, and whether it is showing.

class RatingPopup {
public:
    static inline int LevelForRating = 1;
    static inline bool ShowingRateUs = false;
};
