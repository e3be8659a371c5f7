// The once-a-second bus: registration without duplicates, the first call at once, passes on game time.

#include "engine/time/Time.h"
#include "services/timebus/TimeBus.h"
#include "tests/services/EconomyWorld.h"

namespace {

using TimeBusTest = economy_unit::EconomyWorld;

TEST_F(TimeBusTest, PassesOncePerSecondOfGameTime) {
    TimeBus* bus = TimeBus::Instance();
    int a = 0, b = 0;
    EXPECT_TRUE(bus->Register(
        &a, [&] { ++a; }, true));
    EXPECT_EQ(a, 1);
    EXPECT_FALSE(bus->Register(
        &a, [&] { ++a; }, true));
    EXPECT_EQ(a, 1);
    EXPECT_TRUE(bus->Register(
        &b, [&] { ++b; }, false));
    EXPECT_EQ(b, 0);
    world().RunFor(2.5f, 0.05f);  // the first pass at start, then one a second
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 3);
    engine::Time::SetTimeScale(0.f);
    world().RunFor(3.f, 0.05f);
    EXPECT_EQ(b, 3) << "the bus runs on game time";
    engine::Time::SetTimeScale(1.f);
    EXPECT_TRUE(bus->UnRegister(&b));
    EXPECT_FALSE(bus->UnRegister(&b));
    world().RunFor(1.f, 0.05f);
    EXPECT_EQ(b, 3);
}

}  // namespace
