/*
 * Checks the pass that copies remote values into plain variables. Two modules register at
 * namespace scope: one binds keys to the variables below, the other runs in the later Derived
 * phase and copies gInt. FakeRemote turns its maps into a Source, and handing that to
 * RemoteTuning::Apply runs both modules. The variables outlive a test, so the fixture puts back
 * their starting values before each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "services/startup/tuning/RemoteTuning.h"

namespace {

int gInt = 5;
int gNonNegative = 3;
int gFallback = 7;
int gSecondClaim = 11;
bool gBool = false;
float gFloat = 0.5f;
float gSpeed = 2.f;
bool gClaimTwice = false;
// -1 means the derived module has not run, as no test supplies that value for gInt.
int gDerivedSaw = -1;

}  // namespace

GAME_REMOTE_TUNING(RemoteTuningTestValues) {
    RemoteTuning::Int("rt_int", gInt);
    RemoteTuning::NonNegativeInt("rt_nonneg", gNonNegative);
    // The third argument is used when the key is missing, so the variable becomes 0 and does not
    // keep its 7.
    RemoteTuning::Int("rt_fallback", gFallback, 0);
    RemoteTuning::Bool("rt_bool", gBool);
    RemoteTuning::Float("rt_float", gFloat);
    RemoteTuning::Speed("rt_speed", gSpeed);
    // Off by default, since the module body runs again on every Apply and would otherwise claim
    // the key twice in each test.
    if (gClaimTwice) RemoteTuning::Int("rt_int", gSecondClaim);
}

// Runs after every value is in, whatever order the modules registered in.
GAME_REMOTE_TUNING_PHASE(RemoteTuningTestDerived, RemoteTuning::Phase::Derived) {
    gDerivedSaw = gInt;
}

namespace {

struct FakeRemote {
    std::map<std::string, int> ints;
    std::map<std::string, bool> bools;
    std::map<std::string, float> floats;

    RemoteTuning::Source Source() const {
        RemoteTuning::Source s;
        // The getters hold a pointer to this object, so it must outlive the Source. A temporary is
        // fine within a single Apply call, as it lives to the end of that statement.
        s.getInt = [this](const std::string& k, int d) { return ints.count(k) ? ints.at(k) : d; };
        s.getBool = [this](const std::string& k, bool d) { return bools.count(k) ? bools.at(k) : d; };
        s.getFloat = [this](const std::string& k, float d) { return floats.count(k) ? floats.at(k) : d; };
        return s;
    }
};

class RemoteTuningTest : public ::testing::Test {
protected:
    RemoteTuningTest() {
        gInt = 5, gNonNegative = 3, gFallback = 7, gSecondClaim = 11;
        gBool = false, gFloat = 0.5f, gSpeed = 2.f, gClaimTwice = false, gDerivedSaw = -1;
    }
};

TEST_F(RemoteTuningTest, RegisteredKeysTakeTheRemoteValues) {
    FakeRemote remote;
    remote.ints = {{"rt_int", 9}, {"rt_nonneg", 4}, {"rt_fallback", 2}};
    remote.bools = {{"rt_bool", true}};
    remote.floats = {{"rt_float", 0.25f}, {"rt_speed", 1.5f}};
    RemoteTuning::Apply(remote.Source());
    EXPECT_EQ(gInt, 9);
    EXPECT_EQ(gNonNegative, 4);
    EXPECT_EQ(gFallback, 2);
    EXPECT_TRUE(gBool);
    EXPECT_FLOAT_EQ(gFloat, 0.25f);
    EXPECT_FLOAT_EQ(gSpeed, 1.5f);
    EXPECT_EQ(gDerivedSaw, 9);
}

TEST_F(RemoteTuningTest, MissingKeysKeepThePresentValueOrTheFixedFallback) {
    RemoteTuning::Apply(FakeRemote{}.Source());
    EXPECT_EQ(gInt, 5);
    EXPECT_EQ(gNonNegative, 3);
    EXPECT_EQ(gFallback, 0);
    EXPECT_FALSE(gBool);
    EXPECT_FLOAT_EQ(gSpeed, 2.f);
}

TEST_F(RemoteTuningTest, ChecksRejectBadValues) {
    struct Case {
        float speed;
        float want;
    };
    // A rejected speed becomes 1 and does not keep the present value of 2. The limit lies between
    // 0.01, which is refused, and 0.02, which passes unchanged.
    for (const Case& c : {Case{0.f, 1.f}, Case{0.01f, 1.f}, Case{-3.f, 1.f}, Case{NAN, 1.f},
                          Case{INFINITY, 1.f}, Case{0.02f, 0.02f}}) {
        FakeRemote remote;
        remote.ints = {{"rt_nonneg", -1}};
        remote.floats = {{"rt_speed", c.speed}};
        gNonNegative = 3;
        RemoteTuning::Apply(remote.Source());
        EXPECT_EQ(gNonNegative, 3) << "a negative index keeps the default";
        EXPECT_FLOAT_EQ(gSpeed, c.want) << c.speed;
    }
}

TEST_F(RemoteTuningTest, AKeyClaimedTwiceGoesToTheFirstTarget) {
    gClaimTwice = true;
    FakeRemote remote;
    remote.ints = {{"rt_int", 9}};
    RemoteTuning::Apply(remote.Source());
    EXPECT_EQ(gInt, 9);
    EXPECT_EQ(gSecondClaim, 11);
}

TEST_F(RemoteTuningTest, ReadsOutsideThePassChangeNothing) {
    int v = 4;
    // No Apply is running, so there is no source to read and v keeps its 4.
    RemoteTuning::Int("rt_int", v);
    EXPECT_EQ(v, 4);
}

TEST_F(RemoteTuningTest, DerivedModulesRunAfterTheValues) {
    const auto names = RemoteTuning::Modules();
    auto values = std::find(names.begin(), names.end(), "RemoteTuningTestValues");
    auto derived = std::find(names.begin(), names.end(), "RemoteTuningTestDerived");
    ASSERT_NE(values, names.end());
    ASSERT_NE(derived, names.end());
    EXPECT_LT(values, derived);
}

}  // namespace
