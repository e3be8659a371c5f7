#pragma once
// The player takes the end screen's gift: taps Open, sits through the video, waits for the item to show
// and taps it away. RunUntil(cond, frames) and Tap(GameObject*) are the scenario's own.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "ui/GiftDistribution.h"

template <class RunUntil, class Tap>
void TakeTheGift(GiftDistribution* box, RunUntil runUntil, Tap tap) {
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(runUntil([&] { return box->claim->GetGameObject()->IsActiveInHierarchy(); }, 60 * 15))
        << "the gift box offers its video";
    tap(box->claim->GetGameObject());
    // The advert stand-in holds the game a few seconds.
    ASSERT_TRUE(runUntil([&] { return box->IsGiftOpened(); }, 60 * 15));
    tap(box->GetGameObject());
    ASSERT_TRUE(runUntil([&] { return !box->GetGameObject()->IsActiveSelf(); }, 60));
}
