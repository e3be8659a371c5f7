/*
 * Drives the Animation component by hand with two constant clips, one holding x at 5 and the other
 * at 9, and checks which clips play, with what weight and with what settings. The fixture sets up
 * the object and turns automatic play off. Each case then starts or stops clips and, where time
 * matters, moves it on with Tick instead of running world frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// A looping clip that holds localPosition.x at one value.
std::unique_ptr<AnimationClip> Hold(const char* name, float x) {
    // Both keys carry the same value, so the position shows which clip was applied, whatever its
    // time.
    Json doc = {{"wrapMode", "Loop"},
                {"length", 1},
                {"curves", {{{"property", "localPosition.x"}, {"keys", {{0, x}, {1, x}}}}}}};
    std::string error;
    auto clip = AnimationClip::FromJson(doc, name, &error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

class LegacyAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        go_ = GameObject::Create("lid");
        anim_ = go_->AddComponent<Animation>();
        anim_->playAutomatically = false;
        anim_->clips = {a_.get(), b_.get()};
    }
    World world_;
    // The clip list receives plain pointers, so these members own the clips and keep them alive
    // for the whole test.
    std::unique_ptr<AnimationClip> a_ = Hold("a", 5.f), b_ = Hold("b", 9.f);
    GameObject* go_ = nullptr;
    Animation* anim_ = nullptr;
};

TEST_F(LegacyAnimationTest, CrossFadeTradesWeightThenStopsTheOldClip) {
    ASSERT_TRUE(anim_->Play("a"));
    ASSERT_TRUE(anim_->CrossFade("b", 1.f));
    // Half of a 1 s fade has passed, so a has dropped from 1 to 0.5 while b has risen from 0 to
    // 0.5.
    anim_->Tick(0.5f);
    EXPECT_FLOAT_EQ(anim_->GetState("a")->weight, 0.5f);
    EXPECT_FLOAT_EQ(anim_->GetState("b")->weight, 0.5f);
    EXPECT_TRUE(anim_->IsPlaying("a"));
    // The fade is now complete, and the old clip has to stop rather than keep playing at weight 0.
    anim_->Tick(0.5f);
    EXPECT_FALSE(anim_->IsPlaying("a"));
    EXPECT_TRUE(anim_->IsPlaying("b"));
    EXPECT_FLOAT_EQ(anim_->GetState("b")->weight, 1.f);
}

TEST_F(LegacyAnimationTest, CrossFadeOfNoLengthSwitchesAtOnce) {
    ASSERT_TRUE(anim_->Play("a"));
    // No Tick follows, so the switch has to happen inside the call itself.
    ASSERT_TRUE(anim_->CrossFade("b", 0.f));
    EXPECT_FALSE(anim_->IsPlaying("a"));
    EXPECT_TRUE(anim_->IsPlaying("b"));
    EXPECT_FALSE(anim_->CrossFade("missing", 0.5f));
}

TEST_F(LegacyAnimationTest, PlayWithoutANameNeedsTheDefaultClip) {
    // The list already holds two clips, but Play() without a name does not fall back on them.
    EXPECT_FALSE(anim_->Play());
    EXPECT_FALSE(anim_->IsPlaying());
    auto idle = Hold("idle", 0.f);  // the default clip need not be in the list
    anim_->clip = idle.get();
    EXPECT_TRUE(anim_->Play());
    EXPECT_TRUE(anim_->IsPlaying());
    EXPECT_TRUE(anim_->IsPlaying("idle"));
    EXPECT_FALSE(anim_->IsPlaying("missing"));
    anim_->Stop("idle");
    EXPECT_FALSE(anim_->IsPlaying());
}

TEST_F(LegacyAnimationTest, StopAndDisablingStopEveryClip) {
    ASSERT_TRUE(anim_->Play("a"));
    ASSERT_TRUE(anim_->CrossFade("b", 1.f));
    anim_->Stop();
    EXPECT_FALSE(anim_->IsPlaying());
    ASSERT_TRUE(anim_->Play("b"));
    // This moves b's time off 0. Without it the last check would pass even if disabling did not
    // rewind the clip.
    anim_->Tick(0.25f);
    anim_->SetEnabled(false);
    EXPECT_FALSE(anim_->IsPlaying());
    EXPECT_FLOAT_EQ(anim_->GetState("b")->time, 0.f);
}

TEST_F(LegacyAnimationTest, SampleUsesOnlyThePlayingClips) {
    ASSERT_TRUE(anim_->Play("a"));
    // Clip b is in the list but not playing. If it counted, x would be pulled from 5 towards 9.
    anim_->Sample();
    EXPECT_FLOAT_EQ(go_->GetTransform()->GetLocalPosition().x, 5.f);
}

TEST_F(LegacyAnimationTest, StatesKeepTheirSettingsWhenClipsAreAddedOrReplaced) {
    // Speeds other than the default of 1 are set before the list changes, so a state rebuilt from
    // scratch would give itself away.
    anim_->GetState("a")->speed = 2.f;
    anim_->GetState("b")->speed = 3.f;
    auto c = Hold("c", 1.f);
    anim_->clips.push_back(c.get());
    EXPECT_EQ(anim_->GetClipCount(), 3);
    EXPECT_FLOAT_EQ(anim_->GetState("a")->speed, 2.f);
    EXPECT_FLOAT_EQ(anim_->GetState("b")->speed, 3.f);
    ASSERT_NE(anim_->GetState("c"), nullptr);
    EXPECT_FLOAT_EQ(anim_->GetState("c")->speed, 1.f);

    auto other = Hold("other", 3.f);
    anim_->AddClip(other.get(), "a");  // same name: the state takes the new clip
    EXPECT_EQ(anim_->GetState("a")->clip.Get(), other.get());
    // Only the state named "a" changes its clip. The count stays at 3 because the new clip
    // replaces an entry instead of adding one.
    EXPECT_EQ(anim_->GetState("b")->clip.Get(), b_.get());
    EXPECT_EQ(anim_->GetClipCount(), 3);
}

}  // namespace
}  // namespace engine
