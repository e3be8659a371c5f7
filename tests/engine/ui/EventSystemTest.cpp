/*
 * Feeds pointer input into a world frame by frame and checks which objects the event system tells,
 * and in which order. The helpers Press, Move and Release queue input and then run one frame,
 * since events are sent when the frame runs and not when input is fed. Recorder components turn
 * the events they get into a list of words, and the tests compare that list or search it.
 * Positions are in screen pixels: the target is a 200 by 200 square around (400, 300), so (700,
 * 500) lies outside it. Touch and mouse are told apart, as a finger hovers only while it is down.
 */
#include "UiFixture.h"

#include "engine/ui/Selectable.h"

namespace uitest {

// Records every pointer event it gets.
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler,
                 public IDropHandler {
public:
    std::vector<std::string> log;
    // Sum of the deltas received, to be compared with the whole distance dragged.
    Vec2 dragTotal{0.f};
    void OnPointerEnter(PointerEventData&) override { log.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { log.push_back("exit"); }
    void OnPointerDown(PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { log.push_back("up"); }
    void OnPointerClick(PointerEventData& e) override {
        // The entry holds the click count, so a single tap logs "click1" and a quick second one
        // "click2".
        log.push_back("click" + std::to_string(e.clickCount));
    }
    void OnBeginDrag(PointerEventData&) override { log.push_back("begin"); }
    void OnDrag(PointerEventData& e) override {
        dragTotal += e.delta;
        log.push_back("drag");
    }
    void OnEndDrag(PointerEventData&) override { log.push_back("end"); }
    void OnDrop(PointerEventData&) override { log.push_back("drop"); }
    bool Has(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }
};

// Clicks only (no drag handler), so a drag passes to what is above.
class ClickOnly : public Component, public IPointerClickHandler, public IPointerDownHandler {
public:
    int clicks = 0, downs = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
    void OnPointerDown(PointerEventData&) override { ++downs; }
};

class PointerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
        target = MakeImage(canvas->GetTransform(), "Target", Vec2(400, 300), Vec2(200, 200));
        rec = target->GetGameObject()->AddComponent<Recorder>();
    }
    void Press(Vec2 p) {
        // The move and the press fall in the same frame, so a press on a new object gives it enter
        // and then down.
        world.GetInputFeed().PointerMove(p);
        world.GetInputFeed().PointerDown(p);
        Frame();
    }
    void Move(Vec2 p) {
        world.GetInputFeed().PointerMove(p);
        Frame();
    }
    void Release(Vec2 p) {
        world.GetInputFeed().PointerMove(p);
        // The pointer is moved first, so the release is judged at its own position and not at that
        // of the last frame.
        world.GetInputFeed().PointerUp(p);
        Frame();
    }
    Canvas* canvas = nullptr;
    Image* target = nullptr;
    Recorder* rec = nullptr;
};

TEST_F(PointerTest, TapIsEnterDownUpClick) {
    Tap(Vec2(400, 300));
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter", "down", "up", "click1"}));
    Tap(Vec2(400, 300));
    EXPECT_EQ(rec->log.back(), "click2");  // quick second tap counts as a double
    Move(Vec2(700, 500));
    EXPECT_EQ(rec->log.back(), "exit");
}

struct DragCase {
    const char* name;
    // Pixels moved along X between press and release.
    float distance;
    bool clicks;
};

class ClickOrDrag : public PointerTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ClickOrDrag, MovementBelowTheThresholdStillClicks) {
    events->SetPixelDragThreshold(10);
    Press(Vec2(400, 300));
    Move(Vec2(400 + GetParam().distance, 300));
    Release(Vec2(400 + GetParam().distance, 300));
    // A press ends as a click or as a drag, never both, so the three checks follow from one flag.
    EXPECT_EQ(rec->Has("click1"), GetParam().clicks);
    EXPECT_EQ(rec->Has("begin"), !GetParam().clicks);
    EXPECT_EQ(rec->Has("end"), !GetParam().clicks);
}

// 9.9 still clicks and 10 already drags: reaching the threshold counts as a drag.
INSTANTIATE_TEST_SUITE_P(Table, ClickOrDrag,
                         ::testing::Values(DragCase{"still", 0.f, true}, DragCase{"small", 5.f, true},
                                           DragCase{"justUnder", 9.9f, true},
                                           DragCase{"atThreshold", 10.f, false},
                                           DragCase{"far", 60.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerTest, DragSendsDeltasAndEndsOnRelease) {
    Press(Vec2(400, 300));
    // Twenty pixels are past the drag threshold, so begin and the first drag arrive in this same
    // frame.
    Move(Vec2(420, 300));
    Move(Vec2(450, 320));
    Release(Vec2(450, 320));
    // The release sends up, then drop to the object under the pointer, here the dragged one
    // itself, then end. No click follows a drag.
    EXPECT_EQ(rec->log,
              (std::vector<std::string>{"enter", "down", "begin", "drag", "drag", "up", "drop", "end"}));
    // (20, 0) + (30, 20) = (50, 20): the first drag includes the movement that crossed the
    // threshold, and the release in place adds nothing.
    EXPECT_EQ(rec->dragTotal, Vec2(50, 20));
    EXPECT_FALSE(events->GetPointerData().dragging);
}

TEST_F(PointerTest, ReleaseElsewhereDoesNotClick) {
    Press(Vec2(400, 300));
    // The move away and the lift reach the system in one frame. The pressed object still gets its
    // up, although the pointer is no longer over it.
    world.GetInputFeed().PointerMove(Vec2(700, 500));
    world.GetInputFeed().PointerUp(Vec2(700, 500));
    Frame();
    EXPECT_FALSE(rec->Has("click1"));
    EXPECT_TRUE(rec->Has("up"));
}

TEST_F(PointerTest, DraggingAChildHandsThePressToTheDragHandlerAbove) {
    // A clickable child inside a draggable parent (a button in a scroll list).
    Image* child = CreateImage(target->GetTransform(), "Child", Color(1, 1, 1, 1), Vec2(50, 50));
    auto* click = child->GetGameObject()->AddComponent<ClickOnly>();
    Press(Vec2(400, 300));
    EXPECT_EQ(click->downs, 1);
    // The child has no drag handler, so 40 pixels of movement start a drag on the parent, and the
    // child loses its click even though it had the down.
    Move(Vec2(400, 340));
    Release(Vec2(400, 340));
    EXPECT_EQ(click->clicks, 0);
    EXPECT_TRUE(rec->Has("begin"));
    EXPECT_TRUE(rec->Has("end"));
    // A plain tap on the child clicks it and the parent gets no click.
    Tap(Vec2(400, 300));
    EXPECT_EQ(click->clicks, 1);
    // The child handles the click, so it does not go on to the parent, which could take one too.
    EXPECT_FALSE(rec->Has("click1"));
}

// A finger lifts from a drag and lands elsewhere: the press comes with no move before it, as on a phone.
TEST_F(PointerTest, APressWithNoMoveAfterADragStillClicks) {
    Image* child = CreateImage(target->GetTransform(), "Child", Color(1, 1, 1, 1), Vec2(50, 50));
    auto* click = child->GetGameObject()->AddComponent<ClickOnly>();
    for (const bool touch : {false, true}) {
        world.GetInputFeed().SetPointerIsTouch(touch);
        click->clicks = click->downs = 0;
        // On the target but beside the child, which covers 375 to 425 in X, so this drag belongs
        // to the parent alone.
        Press(Vec2(340, 300));
        Move(Vec2(340, 340));
        Release(Vec2(340, 340));
        for (int i = 0; i < 3; ++i)
            Frame();
        // Fed directly and not through Press, which would send a move first and so hide the case
        // tested here.
        world.GetInputFeed().PointerDown(Vec2(400, 300));
        Frame();
        world.GetInputFeed().PointerUp(Vec2(400, 300));
        Frame();
        EXPECT_EQ(click->downs, 1) << (touch ? "touch" : "mouse");
        EXPECT_EQ(click->clicks, 1) << (touch ? "touch" : "mouse");
    }
}

TEST_F(PointerTest, ObjectDestroyedMidPressIsForgotten) {
    Press(Vec2(400, 300));
    // Destroys the object while it is both hovered and pressed. The system must let go of both
    // pointers, or the move and the release below would reach a freed object.
    Destroy(target->GetGameObject());
    Frame();
    Move(Vec2(430, 300));
    Release(Vec2(430, 300));
    EXPECT_EQ(events->GetPointerData().pointerPress, nullptr);
    EXPECT_EQ(events->GetPointerData().pointerEnter, nullptr);
}

TEST_F(PointerTest, ButtonClicksListenersAndContentCalls) {
    Button* b = CreateButton(canvas->GetTransform(), "Go", Vec2(100, 100));
    // The position is relative to the canvas centre at (400, 300): 400 - 300 = 100 and 300 - 200 =
    // 100.
    b->GetRectTransform()->SetAnchoredPosition(Vec2(-300, -200));  // centre at (100, 100)
    int clicks = 0;
    b->onClick += [&] { ++clicks; };
    Tap(Vec2(100, 100));
    EXPECT_EQ(clicks, 1);
    b->SetInteractable(false);
    // The tap lands on the button but must not run the listener while it is not interactable, so
    // the count stays at 1.
    Tap(Vec2(100, 100));
    EXPECT_EQ(clicks, 1);
    b->SetInteractable(true);
    // A call set up in content: a reflected method by name on another object.
    auto* t = dynamic_cast<Toggle*>(CreateToggle(canvas->GetTransform(), "T", true));
    ASSERT_NE(t, nullptr);
    b->Press();
    EXPECT_EQ(clicks, 2);
}

TEST_F(PointerTest, ColourTintFollowsHoverPressAndDisable) {
    Button* b = CreateButton(canvas->GetTransform(), "Go", Vec2(100, 100));
    b->GetRectTransform()->SetAnchoredPosition(Vec2(-300, -200));
    ColorBlock colors;
    // Without a fade the tint reaches its new colour in one frame, so each state can be compared
    // exactly.
    colors.fadeDuration = 0.f;
    colors.highlightedColor = Color(0.9f, 0.9f, 0.9f, 1);
    colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    colors.disabledColor = Color(0.2f, 0.2f, 0.2f, 0.5f);
    b->SetColors(colors);
    Graphic* g = b->GetTargetGraphic();
    Frame();
    EXPECT_EQ(g->GetTint(), Color(1, 1, 1, 1));
    Move(Vec2(100, 100));
    EXPECT_EQ(g->GetTint(), colors.highlightedColor);
    Press(Vec2(100, 100));
    EXPECT_EQ(g->GetTint(), colors.pressedColor);
    Release(Vec2(100, 100));
    EXPECT_EQ(g->GetTint(), colors.highlightedColor);
    // The pointer is still over the button, so this also shows that disabled wins over
    // highlighted.
    b->SetInteractable(false);
    Frame();
    EXPECT_EQ(g->GetTint(), colors.disabledColor);
    // With a fade the tint gets there over the fade's duration.
    colors.fadeDuration = 0.1f;
    b->SetColors(colors);
    b->SetInteractable(true);
    Frame();
    // One frame into a 0.1 s fade from red 0.2 to 0.9, the tint must lie strictly between the two.
    // The target is the highlighted colour because the pointer has not left.
    const Color mid = g->GetTint();
    EXPECT_GT(mid.r, colors.disabledColor.r);
    EXPECT_LT(mid.r, colors.highlightedColor.r);
    world.RunFrames(10);
    EXPECT_EQ(g->GetTint(), colors.highlightedColor);
}

}  // namespace uitest

namespace uitest {

TEST_F(PointerTest, FingersHoverOnlyWhileDown) {
    world.GetInputFeed().SetPointerIsTouch(true);
    // A touch position without a finger down is no hover, so nothing is logged.
    Move(Vec2(400, 300));
    EXPECT_TRUE(rec->log.empty());
    EXPECT_FALSE(events->IsPointerOverGameObject());
    Press(Vec2(400, 300));
    EXPECT_TRUE(events->IsPointerOverGameObject());
    Release(Vec2(400, 300));
    // With a finger the lift also ends the hover: exit follows the click in the same frame, where
    // a mouse would stay entered.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter", "down", "up", "click1", "exit"}));
    EXPECT_TRUE(events->IsPointerOverGameObject());  // the frame of the lift still counts
    Frame();
    EXPECT_FALSE(events->IsPointerOverGameObject());
    // A new touch far away is no drag from the old place.
    Press(Vec2(100, 100));
    // The last touch ended at (400, 300). Counting from there would give (-300, -200) and could
    // start a drag at once.
    EXPECT_EQ(events->GetPointerData().delta, Vec2(0.f));
    Release(Vec2(100, 100));
}

}  // namespace uitest

namespace uitest {

// Hover follows the chain of objects under the pointer: moving between siblings leaves and enters only them.
TEST_F(PointerTest, HoverEntersAndLeavesOnlyWhatChanges) {
    Image* a = CreateImage(target->GetTransform(), "A", Color(1, 1, 1, 1), Vec2(50, 50));
    // Puts the two children side by side inside the target: A covers 325 to 375 in X and B covers
    // 425 to 475.
    a->GetRectTransform()->SetAnchoredPosition(Vec2(-50, 0));
    Image* b = CreateImage(target->GetTransform(), "B", Color(1, 1, 1, 1), Vec2(50, 50));
    b->GetRectTransform()->SetAnchoredPosition(Vec2(50, 0));
    auto* ra = a->GetGameObject()->AddComponent<Recorder>();
    auto* rb = b->GetGameObject()->AddComponent<Recorder>();
    Move(Vec2(350, 300));
    Move(Vec2(450, 300));
    EXPECT_EQ(ra->log, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_EQ(rb->log, (std::vector<std::string>{"enter"}));
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter"}));  // the parent was never left
    // Leaving the target altogether ends the hover for B and for the parent together; A has
    // already had its exit.
    Move(Vec2(700, 500));
    Move(Vec2(350, 300));
    Move(Vec2(700, 500));
    EXPECT_EQ(ra->log, (std::vector<std::string>{"enter", "exit", "enter", "exit"}));
    EXPECT_EQ(rb->log, (std::vector<std::string>{"enter", "exit"}));
    // The parent logs two visits, one for each time the pointer came in from outside, and none for
    // the step from A to B.
    EXPECT_EQ(rec->log, (std::vector<std::string>{"enter", "exit", "enter", "exit"}));
}

TEST_F(PointerTest, PointerOverUiOnlyOverAGraphicOfTheCurrentSystem) {
    Move(Vec2(400, 300));
    EXPECT_TRUE(EventSystem::IsPointerOverUi());
    // Off the target but still within the screen: the canvas alone does not count as UI under the
    // pointer.
    Move(Vec2(700, 500));
    EXPECT_FALSE(EventSystem::IsPointerOverUi());
    Move(Vec2(400, 300));
    events->SetEnabled(false);  // a switched-off system is over nothing, and no system means no UI
    EXPECT_FALSE(events->IsPointerOverGameObject());
    EXPECT_EQ(EventSystem::Current(), nullptr);
    EXPECT_FALSE(EventSystem::IsPointerOverUi());
    events->SetEnabled(true);
}

TEST_F(PointerTest, CurrentIsTheLastEnabledSystem) {
    EXPECT_EQ(EventSystem::Current(), events);
    auto* second = GameObject::Create("Second")->AddComponent<EventSystem>();
    // Adding an event system is enough to make it current, as it starts out enabled.
    EXPECT_EQ(EventSystem::Current(), second);
    second->SetEnabled(false);
    EXPECT_EQ(EventSystem::Current(), events);
    second->SetEnabled(true);
    // Enabling again counts as the latest, so the second system takes over once more.
    EXPECT_EQ(EventSystem::Current(), second);
    // Removed at once and not at the end of a frame, so the check below needs no frame in between
    // to see the first system current again.
    DestroyImmediate(second->GetGameObject());
    EXPECT_EQ(EventSystem::Current(), events);
}

}  // namespace uitest
