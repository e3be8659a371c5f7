/*
 * Checks the lookups of objects and components by name or path, by tag, by type and along the
 * hierarchy. The fixture builds UI with the children Panel and Hidden, and Button under Panel.
 * Tests switch Hidden off to show that searches over the world or over children skip inactive
 * objects unless told to include them. The last test follows objects through a scene unload.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

using engine::GameObject;

struct Marker : engine::Component {};
struct SpecialMarker : Marker {};

class FindTest : public ::testing::Test {
protected:
    // Must stay above the pointers: members are initialised in declaration order, and Create needs
    // a current world to put the objects in.
    engine::World world;
    GameObject* ui = GameObject::Create("UI");
    GameObject* panel = GameObject::Create("Panel", ui->GetTransform());
    GameObject* button = GameObject::Create("Button", panel->GetTransform());
    GameObject* hidden = GameObject::Create("Hidden", ui->GetTransform());
};

TEST_F(FindTest, ByNameAndPath) {
    struct Case {
        const char* query;
        GameObject* expected;
    };
    hidden->SetActive(false);
    // A path with no leading slash may start at any depth, so "Panel/Button" matches. A leading
    // slash ties it to a root object, which Panel is not. Each step must be a direct child, so
    // "UI/Button" fails for leaving out Panel.
    for (const auto& c : std::vector<Case>{{"Button", button},
                                           {"Panel/Button", button},
                                           {"UI/Panel/Button", button},
                                           {"/UI/Panel/Button", button},
                                           {"/Panel/Button", nullptr},
                                           {"UI/Button", nullptr},
                                           {"Hidden", nullptr},
                                           {"", nullptr}}) {
        EXPECT_EQ(GameObject::Find(c.query), c.expected) << c.query;
    }
}

TEST_F(FindTest, ByTagActiveOnly) {
    panel->SetTag("MainCamera");
    hidden->SetTag("MainCamera");
    hidden->SetActive(false);
    EXPECT_EQ(GameObject::FindWithTag("MainCamera"), panel);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("MainCamera").size(), 1u);
    EXPECT_TRUE(button->CompareTag("Untagged"));
}

TEST_F(FindTest, ByTypeWithInactiveAndDerived) {
    auto* m1 = panel->AddComponent<Marker>();
    auto* m2 = hidden->AddComponent<SpecialMarker>();
    hidden->SetActive(false);
    EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(engine::FindObjectsOfType<Marker>(true).size(), 2u);
    // The sole SpecialMarker sits on the inactive Hidden, so it takes the flag to find it.
    EXPECT_EQ(engine::FindObjectOfType<SpecialMarker>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<SpecialMarker>(true), m2);
    EXPECT_EQ(ui->GetComponentInChildren<Marker>(), m1);
    EXPECT_EQ(ui->GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(ui->GetComponentsInChildren<Marker>(true).size(), 2u);
    // Button has no Marker of its own, so the search climbs to Panel.
    EXPECT_EQ(button->GetComponentInParent<Marker>(), m1);
    EXPECT_EQ(panel->GetComponent<SpecialMarker>(), nullptr);
    EXPECT_EQ(hidden->GetComponent<Marker>(), m2);  // derived counts
}

TEST_F(FindTest, PersistentObjectsAreFoundAndSurviveSceneUnload) {
    GameObject* keeper = GameObject::Create("Keeper");
    // Moves the object out of its scene into the persistent one, which is why the unload below
    // does not take it along.
    engine::DontDestroyOnLoad(keeper);
    EXPECT_EQ(keeper->GetScene(), world.GetPersistentScene());
    engine::Scene* level = world.CreateScene("Level");
    // New objects go to the active scene, so this has to come before InLevel is created.
    world.SetActiveScene(level);
    GameObject* inLevel = GameObject::Create("InLevel");
    EXPECT_EQ(inLevel->GetScene(), level);
    engine::Ref<GameObject> ref(inLevel);
    engine::Ref<GameObject> uiRef(ui);
    // The scene the world started with holds the fixture's objects, so unloading it destroys ui.
    engine::Scene* first = world.FindScene("Untitled");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(world.UnloadScene(first));
    EXPECT_FALSE(uiRef);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
    EXPECT_TRUE(ref);
    // Only Level is left to count. The persistent scene is not included.
    EXPECT_EQ(world.GetSceneCount(), 1);
}

}  // namespace
