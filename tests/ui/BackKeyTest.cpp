// The back key (Esc): the open popup closes first, then the newest screen made at run time, then in the
// menu the quit question opens and closes.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "ui/AndroidBackButton.h"

using Game::AndroidBackButton;

namespace {

// Builds a small menu with a quit question, a settings popup and two options objects, then drives
// the back key through the real input feed. A press goes from the key event through a world step
// to AndroidBackButton, and the tests read the answer from which objects are active and from the
// number of clicks heard. Closers and the click event belong to the class rather than to one
// button, so what a test registers there has to be taken out again. GoogleTest makes a new fixture
// for each test, so a popup left open does not carry over.
class BackKeyTest : public ::testing::Test {
protected:
    BackKeyTest() {
        quit = engine::GameObject::Create("QuitGame");
        quitCanvas = quit->AddComponent<engine::ui::Canvas>();
        quitCanvas->SetEnabled(false);
        quit->SetActive(false);
        settings = engine::GameObject::Create("Settings");
        settings->SetActive(false);
        openOptions = engine::GameObject::Create("Open");
        openOptions->SetActive(false);
        closeOptions = engine::GameObject::Create("Close");
        back = engine::GameObject::Create("BackKey")->AddComponent<AndroidBackButton>();
        back->quitGamePopup = quit;
        // The quit question is in the popup list as well as in its own field, so the table below
        // can expect one press to close it together with the settings popup.
        back->popups = {engine::Ref<engine::GameObject>(quit), engine::Ref<engine::GameObject>(settings)};
        back->openOptions = openOptions;
        back->closeOptions = closeOptions;
        token = AndroidBackButton::OnBackButtonClick.Add([this] { ++heard; });
        world.Step(1.f / 60.f);
    }
    // The event is static and the listener captures this fixture, so leaving it registered would
    // let a later test's press write to a destroyed counter.
    ~BackKeyTest() override { AndroidBackButton::OnBackButtonClick.Remove(token); }
    // Down and up each get a frame of their own, so the key is released again before the next call
    // and two calls count as two separate presses.
    void Press() {
        world.GetInputFeed().KeyDown(engine::Key::Escape);
        world.Step(1.f / 60.f);
        world.GetInputFeed().KeyUp(engine::Key::Escape);
        world.Step(1.f / 60.f);
    }
    engine::Component* Owner(const std::string& name) {
        return engine::GameObject::Create(name)->AddComponent<engine::Component>();
    }

    // Declared first, so it exists before the constructor body creates objects and is destroyed
    // after the destructor has removed the listener.
    engine::World world;
    engine::GameObject *quit = nullptr, *settings = nullptr, *openOptions = nullptr, *closeOptions = nullptr;
    engine::ui::Canvas* quitCanvas = nullptr;
    AndroidBackButton* back = nullptr;
    int heard = 0;
    engine::EventToken token{};
};

TEST_F(BackKeyTest, InTheMenuAPressClosesTheOpenPopupElseTogglesTheQuitQuestion) {
    struct Case {
        const char* name;
        bool settingsOpen, quitOpen;
        bool settingsAfter, quitAfter;
    } cases[] = {
        {"a popup open only closes it", true, false, false, false},
        {"nothing open asks to quit", false, false, false, true},
        {"the question open closes it", false, true, false, false},
        {"a popup over the question closes both", true, true, false, false},
    };
    // The rows share one fixture, so each sets both popups afresh and compares the click count
    // with its value just before the press.
    for (const Case& c : cases) {
        settings->SetActive(c.settingsOpen);
        quit->SetActive(c.quitOpen);
        const int before = heard;
        Press();
        EXPECT_EQ(heard, before + 1) << c.name;
        EXPECT_EQ(settings->IsActiveSelf(), c.settingsAfter) << c.name;
        EXPECT_EQ(quit->IsActiveSelf(), c.quitAfter) << c.name;
    }
}

TEST_F(BackKeyTest, TheQuitQuestionComesWithItsCanvasAndTheOptionsSwitched) {
    Press();
    ASSERT_TRUE(quit->IsActiveSelf());
    // The constructor disabled the canvas and hid openOptions, while closeOptions was left active,
    // so all three expectations need a change made by the press.
    EXPECT_TRUE(quitCanvas->IsEnabled());
    EXPECT_TRUE(openOptions->IsActiveSelf());
    EXPECT_FALSE(closeOptions->IsActiveSelf());
    // Its stay button hides it again.
    back->CloseQuitPopup();
    EXPECT_FALSE(quit->IsActiveSelf());
}

TEST_F(BackKeyTest, RunTimeScreensCloseNewestFirstAndPassOnWhenTheyDecline) {
    std::vector<std::string> asked;
    engine::Component* map = Owner("Map");
    engine::Component* offer = Owner("Offer");
    engine::Component* gone = Owner("Gone");
    bool offerOpen = true;
    AndroidBackButton::AddCloser(map, [&] {
        asked.push_back("map");
        return true;
    });
    AndroidBackButton::AddCloser(offer, [&] {
        asked.push_back("offer");
        // Hands back the old value and stores false, so the offer closes on the first press and
        // declines on the second.
        return std::exchange(offerOpen, false);
    });
    AndroidBackButton::AddCloser(gone, [&] {
        asked.push_back("gone");
        return true;
    });
    // The two newest closers must be passed over without being called: one owner is destroyed
    // here, the other is made inactive below.
    engine::DestroyImmediate(gone->GetGameObject());
    engine::Component* hidden = Owner("Hidden");
    AndroidBackButton::AddCloser(hidden, [&] {
        asked.push_back("hidden");
        return true;
    });
    hidden->GetGameObject()->SetActive(false);

    Press();
    EXPECT_EQ(asked, (std::vector<std::string>{"offer"}));
    Press();
    // The first press stopped at the offer. The second asks it again, gets false and goes on to
    // the map, which returns true, so the quit question stays shut.
    EXPECT_EQ(asked, (std::vector<std::string>{"offer", "offer", "map"}));
    EXPECT_FALSE(quit->IsActiveSelf());
    // A listed popup still comes before any screen.
    settings->SetActive(true);
    Press();
    EXPECT_FALSE(settings->IsActiveSelf());
    EXPECT_EQ(asked.size(), 3u);
    // With the screens gone the menu asks to quit.
    AndroidBackButton::RemoveCloser(map);
    AndroidBackButton::RemoveCloser(offer);
    Press();
    EXPECT_TRUE(quit->IsActiveSelf());
}

TEST_F(BackKeyTest, NothingHappensOnceTheGameIsQuitting) {
    back->OnApplicationQuit();
    Press();
    // The click event itself stays silent too, not just the quit question.
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(quit->IsActiveSelf());
}

}  // namespace
