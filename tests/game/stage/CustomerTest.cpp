// A customer's walk, goodbye and idles; its bubble and the portrait.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"
#include "game/stage/CharacterEmotion.h"
#include "game/stage/Customer.h"
#include "game/stage/Portrait.h"

namespace {

using Game::Customer;
using Type = AnimPlayer::Idle::Type;

// Each test gets its own world and steps it by hand, so timings do not depend on the real clock.
class CustomerTest : public ::testing::Test {
protected:
    Customer* Make(engine::Vec3 at = engine::Vec3(0.f)) {
        auto* go = engine::GameObject::Create("Customer");
        go->GetTransform()->SetPosition(at);
        return go->AddComponent<Customer>();
    }
    engine::World world;
};

TEST_F(CustomerTest, WalkingArrivesOnTheTargetOnceAndGoesIdle) {
    // At 5.1 per second a 1/60 s frame covers 0.085, so 3 units take about 36 frames, within the
    // 40 allowed. The 0.5 s frame could cover 2.55 and has to be cut short at 0.3.
    struct Case {
        engine::Vec3 target;
        float frame;
        int framesAtMost;
    } cases[] = {
        {{0.2f, 0, 0}, 1.f / 60, 1},  // already within reach: the first frame
        {{3.f, 0, 0}, 1.f / 60, 40},  // 5.1 per second
        {{0.3f, 0, 0}, 0.5f, 1},      // a long frame overshoots, still arrives, on the target
    };
    for (const Case& k : cases) {
        Customer* c = Make();
        int arrived = 0;
        c->WalkTo(k.target, false, [&] { ++arrived; });
        EXPECT_TRUE(c->isWalking());
        EXPECT_EQ(c->GetPlayingAnim(), "Walking");
        // The loop ends at the first arrival, so the state is read right after the frame that
        // brought it.
        for (int i = 0; i < k.framesAtMost && arrived == 0; ++i)
            world.Step(k.frame);
        EXPECT_EQ(arrived, 1);
        EXPECT_TRUE(c->isIdle());
        EXPECT_NEAR(c->GetTransform()->GetPosition().x, k.target.x, 1e-5f);
        // Extra frames after the arrival would show a callback that is still armed.
        world.RunFrames(5);
        EXPECT_EQ(arrived, 1) << "the callback runs once";
    }
}

TEST_F(CustomerTest, SayingByeWaitsForTheWaveThenWalksAndAnUnforcedRepeatKeepsTheStart) {
    // Doubling the speed halves the wave from 0.75 s to 0.375 s, which is why 0.3 s below still
    // counts as waving.
    Customer::SayingByeSpeedup = 2.f;
    Customer* c = Make();
    int arrived = 0;
    c->SayBye(engine::Vec3(1, 0, 0), false, false, nullptr);
    EXPECT_EQ(c->GetState(), Customer::State::SayingBye);
    EXPECT_EQ(c->GetPlayingAnim(), "Bye");
    const float started = c->GetStateChangeTime();
    world.RunFor(0.2f);
    // An unforced repeat replaces the target, the callback and the animation but not the start
    // time. If it restarted the clock, repeated calls could keep the customer waving on the spot.
    c->SayBye(engine::Vec3(2, 0, 0), true, false, [&] { ++arrived; });
    EXPECT_FLOAT_EQ(c->GetStateChangeTime(), started);
    EXPECT_EQ(c->GetPlayingAnim(), "Refused");
    world.RunFor(0.1f);
    EXPECT_EQ(c->GetState(), Customer::State::SayingBye) << "0.75 / 2 s of waving first";
    world.RunFor(1.f);
    EXPECT_EQ(arrived, 1) << "the new target and callback were kept";
    EXPECT_NEAR(c->GetTransform()->GetPosition().x, 2.f, 1e-5f);
}

TEST_F(CustomerTest, IdlesAreDrawnWithinTheirTypeAndAPlayOnceIdleIsNotPlayedTwiceInARow) {
    Customer* c = Make();
    // After the name come the shortest and longest duration, the weight in the draw, and whether
    // the idle is play-once. A weight of 0 keeps "Never" out of the draw.
    c->idles = {{Type::Idle, "A", 1, 1, 1, true},
                {Type::Happy, "Joy", 1, 1, 1, false},
                {Type::Idle, "Never", 1, 1, 0, false}};
    c->PlayIdle(Type::Idle, false, true, true);
    EXPECT_EQ(c->GetPlayingAnim(), "A");
    // A is to be avoided now and nothing else of the type has weight: the sequence holds.
    c->PlayIdle(Type::Idle, false, true, true);
    EXPECT_EQ(c->GetPlayingAnim(), "A");
    EXPECT_TRUE(c->HasIdleSequence());
    c->idles.push_back({Type::Idle, "B", 1, 1, 1, false});
    // B could be drawn now, but without force the running sequence is left alone.
    c->PlayIdle(Type::Idle, false, false, true);
    EXPECT_EQ(c->GetPlayingAnim(), "A") << "an unforced call waits for the held sequence";
    // With force a new draw is made: A is play-once and has just played, "Never" has no weight, so
    // B is the one candidate left.
    c->PlayIdle(Type::Idle, false, true, true);
    EXPECT_EQ(c->GetPlayingAnim(), "B");
    // Entering a state draws from the idles of that state's type, and "Joy" is the sole happy one.
    c->SetState(Customer::State::Happy, false);
    EXPECT_EQ(c->GetPlayingAnim(), "Joy");
    // With next idles on, the player moves on by itself after the idle's duration.
    c->idles = {{Type::Idle, "A", 0.2f, 0.2f, 1, true}, {Type::Idle, "B", 0.2f, 0.2f, 1, true}};
    c->GoToIdle(true);
    std::vector<std::string> seen{c->GetPlayingAnim()};
    // 90 frames are 1.5 s, room for about seven idles. Only changes of animation are recorded, so
    // an idle repeated back to back would not add to the count; five entries leave slack for frame
    // rounding.
    for (int i = 0; i < 90; ++i) {
        world.Step(1.f / 60.f);
        if (c->GetPlayingAnim() != seen.back()) seen.push_back(c->GetPlayingAnim());
    }
    EXPECT_GE(seen.size(), 5u) << "two play-once idles alternate every 0.2 s";
}

TEST_F(CustomerTest, LookatTurnsOnlyAboutTheUpAxis) {
    Customer* c = Make();
    // The target lies 5 up as well as 3 behind. Its height is dropped, so the customer faces
    // straight along -z and does not lean back; the turn is complete without stepping the world.
    c->Lookat(engine::Vec3(0, 5, -3), true);
    const engine::Vec3 f = c->GetTransform()->Forward();
    EXPECT_NEAR(f.y, 0.f, 1e-5f);
    EXPECT_NEAR(f.z, -1.f, 1e-5f);
}

TEST(CharacterEmotionTest, ConsecutiveBubblesCycleThroughTheSprites) {
    engine::World world;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    Game::CharacterEmotion::Emotion happy{Game::CharacterEmotion::Type::Happy, {}};
    for (int i = 0; i < 3; ++i) {
        // The emotion is handed plain pointers, so this vector keeps the sprites alive while the
        // bubbles use them.
        sprites.push_back(engine::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2), {0, 0, 2, 2}));
        happy.emotions.emplace_back(sprites.back().get());
    }
    auto make = [&] {
        auto* go = engine::GameObject::Create("Bubble");
        auto* face = engine::GameObject::Create("Face", go->GetTransform());
        auto* image = face->AddComponent<engine::ui::Image>();
        // The bubble is switched off before the component is added and on again once its fields
        // are filled, because the sprite is chosen on activation and needs them.
        go->SetActive(false);
        auto* e = go->AddComponent<Game::CharacterEmotion>();
        e->emotionImage = image;
        e->emotionImageGroup = face;
        e->emotions = {happy};
        e->currentEmotion = Game::CharacterEmotion::Type::Happy;
        go->SetActive(true);
        return image;
    };
    // The index is shared by all bubbles and runs past the list, so it is taken modulo the sprite
    // count: 4 % 3 picks sprite 1, and the next bubble gets 5 % 3, sprite 2.
    Game::CharacterEmotion::Emotion::emotionIndex = 4;
    engine::ui::Image* first = make();
    engine::ui::Image* second = make();
    EXPECT_EQ(first->GetSprite(), sprites[1].get());
    EXPECT_EQ(second->GetSprite(), sprites[2].get());
}

TEST(PortraitTest, TheTextureGoesWhereThePortraitShowsIt) {
    engine::World world;
    auto* go = engine::GameObject::Create("Notepad");
    auto* pic = engine::GameObject::Create("Picture", go->GetTransform());
    auto* raw = pic->AddComponent<engine::ui::RawImage>();
    // The border sits on the portrait's own object and the raw image on a child, so the picture
    // can be hidden while the frame stays.
    auto* frame = go->AddComponent<engine::ui::Image>();
    auto* p = go->AddComponent<Game::Portrait>();
    p->rawImage = raw;
    p->borderImage = frame;
    p->InitWith(nullptr, engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(go->IsActiveSelf()) << "a raw image and no texture: the portrait stays";
    EXPECT_FALSE(pic->IsActiveSelf());
    engine::Texture2D tex(4, 4);
    p->InitWith(&tex, engine::Color(0, 1, 0, 1));
    EXPECT_TRUE(pic->IsActiveSelf());
    // The portrait shows the very texture it was given, so the caller has to keep it alive.
    EXPECT_EQ(raw->GetTexture(), &tex);
    EXPECT_EQ(frame->GetColor(), engine::Color(0, 1, 0, 1));

    // This portrait has neither a raw image nor a border, so with no texture either, it switches
    // off its own object.
    auto* bare = engine::GameObject::Create("Board")->AddComponent<Game::Portrait>();
    bare->InitWith(nullptr, engine::Color(1, 1, 1, 1));
    EXPECT_FALSE(bare->GetGameObject()->IsActiveSelf()) << "nothing to show: hidden";
}

}  // namespace
