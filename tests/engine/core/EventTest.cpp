/*
 * Exercises engine::Event with handlers that are free functions, component methods or lambdas, and
 * removes them by function, by token or by owner. Handlers mostly record into the global g_calls,
 * cleared before each test, so that the order of calls can be compared. Some tests change the
 * handler list or destroy an owner in the middle of a raise and check which handlers still run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace {

std::vector<std::string> g_calls;

void FreeHandler(int v) {
    g_calls.push_back("free" + std::to_string(v));
}

struct Listener : engine::Component {
    std::string name;
    void On(int v) { g_calls.push_back(name + std::to_string(v)); }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    engine::World world;
    engine::Event<int> ev;
};

TEST_F(EventTest, CallsInOrderAndRemovesLastMatching) {
    auto* a = engine::GameObject::Create("A")->AddComponent<Listener>();
    a->name = "a";
    ev.Add(a, &Listener::On);
    ev += FreeHandler;
    ev.Add(a, &Listener::On);
    ev.Invoke(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a1", "free1", "a1"}));
    // Remove drops a single match, searching from the end: of a, free, a it takes the third entry
    // and leaves the first.
    EXPECT_TRUE(ev.Remove(a, &Listener::On));
    g_calls.clear();
    ev.Invoke(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a2", "free2"}));  // the last a went
    EXPECT_TRUE(ev.Remove(FreeHandler));
    EXPECT_FALSE(ev.Remove(FreeHandler));
    EXPECT_TRUE(ev.Remove(a, &Listener::On));
    EXPECT_FALSE(ev.HasSubscribers());
}

TEST_F(EventTest, TokensRemoveLambdas) {
    int n = 0;
    auto t1 = ev += [&](int) { ++n; };
    auto t2 = ev.Add([&](int) { n += 10; });
    // The first handler adds 1 and the second 10, so the total tells which ones ran: 11 after
    // both, then 21 once t1 is gone.
    ev.Invoke(0);
    EXPECT_EQ(n, 11);
    EXPECT_TRUE(ev.Remove(t1));
    EXPECT_FALSE(ev.Remove(t1));
    ev.Invoke(0);
    EXPECT_EQ(n, 21);
    ev -= t2;
    EXPECT_FALSE(ev.HasSubscribers());
}

TEST_F(EventTest, SnapshotAtRaiseAllowsChangesDuringInvoke) {
    int late = 0;
    // Declared before the lambda, which captures it by reference and reads the token only when
    // raised, after Add has assigned it.
    engine::EventToken self = 0;
    self = ev.Add([&](int) {
        ev.Remove(self);
        ev.Add([&](int) { ++late; });
    });
    ev.Add([&](int) { g_calls.push_back("second"); });
    ev.Invoke(0);
    EXPECT_EQ(late, 0);  // added during the raise: not in this one
    EXPECT_EQ(g_calls, (std::vector<std::string>{"second"}));
    // This raise takes a fresh snapshot, which now includes the handler added during the first
    // one.
    ev.Invoke(0);
    EXPECT_EQ(late, 1);
}

TEST_F(EventTest, HandlerOfComponentDestroyedDuringRaiseIsSkipped) {
    auto* a = engine::GameObject::Create("A")->AddComponent<Listener>();
    auto* b = engine::GameObject::Create("B")->AddComponent<Listener>();
    a->name = "a";
    b->name = "b";
    // A Ref reads null once b is destroyed, so on the second raise the first handler does nothing
    // instead of following a dead pointer.
    engine::Ref<Listener> bRef(b);
    ev.Add([bRef](int) {
        if (bRef) engine::DestroyImmediate(bRef->GetGameObject());
    });
    ev.Add(a, &Listener::On);
    ev.Add(b, &Listener::On);
    // A lambda added with an owner is tied to that owner's life, just as a bound method is, so the
    // death of b silences both.
    ev.Add(b, [](int) { g_calls.push_back("b-lambda"); });
    EXPECT_EQ(ev.Count(), 4u);
    ev.Invoke(7);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a7"}));
    world.Step(0.01f);  // frees b's memory; the handlers must never touch it again
    ev.Invoke(8);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a7", "a8"}));
}

TEST_F(EventTest, HasSubscribersIgnoresDestroyedOwners) {
    auto* a = engine::GameObject::Create("A")->AddComponent<Listener>();
    ev.Add(a, &Listener::On);
    EXPECT_TRUE(ev.HasSubscribers());
    // Destroying the component alone is enough. Its GameObject lives on.
    engine::DestroyImmediate(a);
    EXPECT_FALSE(ev.HasSubscribers());
}

TEST_F(EventTest, RemoveAllOfOwnerAndMultipleArguments) {
    engine::Event<int, const std::string&> two;
    auto* a = engine::GameObject::Create("A")->AddComponent<Listener>();
    std::string got;
    two.Add(a, [&](int n, const std::string& s) { got = s + std::to_string(n); });
    two.Invoke(3, "x");
    EXPECT_EQ(got, "x3");
    // RemoveAll matches by owner, so it reaches a lambda whose token was not kept.
    two.RemoveAll(a);
    EXPECT_FALSE(two.HasSubscribers());
}

}  // namespace

TEST_F(EventTest, AnEventWithNoHandlersHasNoneAndANullHandlerIsNotAdded) {
    EXPECT_FALSE(ev.HasSubscribers());  // callers skip waiting on an answer nobody will give
    EXPECT_EQ(ev.Count(), 0u);
    void (*none)(int) = nullptr;
    // An empty handler is refused with token 0, whether it is a null function pointer or an empty
    // Function.
    EXPECT_EQ(ev.Add(none), 0u);
    EXPECT_EQ(ev.Add(engine::Event<int>::Function{}), 0u);
    EXPECT_EQ(ev.Count(), 0u);
    EXPECT_FALSE(ev.HasSubscribers());
    ev.Add(FreeHandler);
    ev.Clear();
    EXPECT_FALSE(ev.HasSubscribers());
    EXPECT_EQ(ev.Count(), 0u);
}
