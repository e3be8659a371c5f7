/*
 * Exercises a ring of fixed capacity that overwrites its oldest element when full and is read from
 * the newest end. Positions given to [], Get and Set count from the oldest element, while
 * GetLastIndex names the storage slot of the newest, so the two differ once writing has wrapped
 * round. Calls that can't be met give a default value instead of throwing.
 */
#include <gtest/gtest.h>

#include "foundation/helpers/CircularBuffer.h"
#include "foundation/helpers/CircularBufferExtensions.h"
#include "tests/foundation/LogCapture.h"

using Brae::Containers::CircularBuffer;
using Brae::Containers::CircularBufferExtensions;
using foundation_test::LogCapture;
using Ostrel::Core::LogLevel;

TEST(CircularBuffer, OverwritesTheOldest) {
    CircularBuffer<int> ring(3);
    for (int v : {1, 2, 3, 4})
        ring.Add(v);
    EXPECT_TRUE(ring.isFull());
    EXPECT_EQ(ring.GetCount(), 3);
    EXPECT_EQ(ring[0], 2);
    EXPECT_EQ(ring[2], 4);
    EXPECT_EQ(ring.Peek(), 4);
    // 1, 2 and 3 fill slots 0 to 2, then 4 replaces 1 in slot 0. The oldest, 2, now sits in slot
    // 1.
    EXPECT_EQ(ring.GetLastIndex(), 0);
    EXPECT_EQ(*ring.ToArraySLOW(), (std::vector<int>{2, 3, 4}));
    EXPECT_TRUE(ring.Contains(3));
    EXPECT_FALSE(ring.Contains(1));
    // Read removes the newest first: 4, then 3, which leaves 2.
    EXPECT_EQ(ring.Read(), 4);
    EXPECT_EQ(ring.Read(), 3);
    EXPECT_EQ(ring.GetCount(), 1);
}

TEST(CircularBuffer, ClearKeepsTheWritePosition) {
    CircularBuffer<int> ring(4);
    ring.Add(1);
    ring.Add(2);
    ring.Clear();
    EXPECT_TRUE(ring.isEmpty());
    EXPECT_EQ(ring.GetLastIndex(), -1);
    ring.Add(9);
    // 1 and 2 took slots 0 and 1. Clear does not go back to the start, so 9 lands in slot 2.
    EXPECT_EQ(ring.GetLastIndex(), 2);
    EXPECT_EQ(ring[0], 9);
}

TEST(CircularBuffer, EmptyRing) {
    LogCapture log;
    CircularBuffer<int> ring(2);
    EXPECT_EQ(ring.Peek(), 0);
    EXPECT_FALSE(ring.ToArraySLOW().has_value());
    EXPECT_EQ(ring.Read(), 0);
    EXPECT_TRUE(log.Contains("Circular buffer is empty"));
    EXPECT_EQ(ring.GetCount(), 0);
    std::vector<int> list{5, 6};
    // The result is empty even though the list passed in held two elements.
    EXPECT_TRUE(ring.ToList(list).empty());
}

TEST(CircularBuffer, PeekAfterReadShowsTheSlotBefore) {
    CircularBuffer<int> ring(3);
    ring.Add(1);
    ring.Add(2);
    EXPECT_EQ(ring.Read(), 2);
    EXPECT_EQ(ring.Peek(), 1);
    // Read moved the write position back, so 7 takes the slot that held 2.
    ring.Add(7);
    EXPECT_EQ(*ring.ToArraySLOW(), (std::vector<int>{1, 7}));
}

TEST(CircularBuffer, PeekWhenTheWritePositionWrappedToTheStart) {
    CircularBuffer<int> ring(3);
    for (int v : {1, 2, 3})
        ring.Add(v);
    // The next write goes to slot 0, so the newest sits in the last slot.
    EXPECT_EQ(ring.GetLastIndex(), 2);
    EXPECT_EQ(ring.Peek(), 3);
    EXPECT_EQ(ring.Read(), 3);
    // Reading steps back across the wrap, from slot 0 to slot 2.
    EXPECT_EQ(ring.Peek(), 2);
}

TEST(CircularBuffer, ZeroCapacityIsRefused) {
    LogCapture log;
    CircularBuffer<float> ring(0);
    // The constructor logs the one error; the calls after it return defaults.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(ring.GetCapacity(), 0);
    ring.Add(1.f);
    EXPECT_EQ(ring.GetCount(), 0);
    EXPECT_EQ(ring.Peek(), 0.f);
    EXPECT_EQ(ring.Read(), 0.f);
    EXPECT_EQ(CircularBufferExtensions::GetAverage(ring), 0.f);
}

TEST(CircularBuffer, OutOfRangePositionsAreRefused) {
    LogCapture log;
    CircularBuffer<int> ring(3);
    ring.Add(4);
    EXPECT_EQ(ring.Get(1), 0);
    EXPECT_EQ(ring.Get(-1), 0);
    EXPECT_FALSE(ring.Set(3, 1));
    EXPECT_TRUE(ring.Set(0, 8));
    EXPECT_EQ(ring[0], 8);
    // One error for each refused call: Get(1) with a single element stored, Get(-1) and Set(3, 1).
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
}

TEST(CircularBuffer, Averages) {
    CircularBuffer<float> f(3);
    EXPECT_EQ(CircularBufferExtensions::GetAverage(f), 0.f);
    f.Add(2.f);
    EXPECT_EQ(CircularBufferExtensions::GetAverage(f), 2.f);
    for (float v : {1.f, 2.f, 3.f, 4.f})
        f.Add(v);
    // Five values went into three slots, so 2, 3 and 4 remain: 9 / 3 = 3.
    EXPECT_FLOAT_EQ(CircularBufferExtensions::GetAverage(f), 3.f);

    CircularBuffer<engine::Vec2> v2(2);
    EXPECT_EQ(CircularBufferExtensions::GetAverage(v2), engine::Vec2(0.f));
    v2.Add({1, 2});
    v2.Add({3, 6});
    EXPECT_EQ(CircularBufferExtensions::GetAverage(v2), engine::Vec2(2, 4));

    CircularBuffer<engine::Vec3> v3(2);
    v3.Add({1, 1, 1});
    // Divides by the number stored, not by the capacity of 2.
    EXPECT_EQ(CircularBufferExtensions::GetAverage(v3), engine::Vec3(1, 1, 1));
}
