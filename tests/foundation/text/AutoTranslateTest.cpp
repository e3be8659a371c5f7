/*
 * Checks how Text components get translated: AutoTranslate handles the texts of the scene when it
 * is added, while ForceAutoTranslate handles the text on its own object when it is enabled. Both
 * need a TextManager first and leave the text alone without one. Each test therefore runs once
 * without the manager, then creates it with a fixed language and tries again.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "foundation/text/AutoTranslate.h"
#include "foundation/text/DisableAutoTranslate.h"
#include "foundation/text/ForceAutoTranslate.h"
#include "foundation/text/TextManager.h"

using Brae::Txt::TextManager;
using engine::GameObject;
using engine::ui::Text;

namespace {
Text* MakeText(const char* name, const char* text) {
    Text* t = GameObject::Create(name)->AddComponent<Text>();
    t->SetText(text);
    return t;
}
}  // namespace

TEST(AutoTranslate, TranslatesSceneTextsOnce) {
    engine::World world;
    Text* key = MakeText("Key", "levelformatting");
    Text* number = MakeText("Number", "100");
    Text* kept = MakeText("Kept", "levelformatting");
    kept->GetGameObject()->AddComponent<Brae::UI::DisableAutoTranslate>();
    Text* inactive = MakeText("Inactive", "levelformatting");
    inactive->GetGameObject()->SetActive(false);
    // A template's text is an asset: translating it would translate every copy made from it twice.
    Text* prefab = GameObject::CreateInScene("Prefab", world.GetTemplateScene())->AddComponent<Text>();
    prefab->SetText("levelformatting");
    // No manager yet: nothing changes.
    GameObject::Create("Early")->AddComponent<Brae::UI::AutoTranslate>();
    EXPECT_EQ(key->GetText(), "levelformatting");

    // The language hook is static. It is set just while the manager is created and cleared
    // straight after, so it does not leak into other tests.
    TextManager::SystemLanguageSource = [] { return Brae::Txt::SystemLanguage::English; };
    GameObject::Create("TextManager")->AddComponent<TextManager>();
    TextManager::SystemLanguageSource = nullptr;
    GameObject::Create("Translator")->AddComponent<Brae::UI::AutoTranslate>();
    // The placeholder stays in place: translating swaps the key for its text and fills in no
    // values.
    EXPECT_EQ(key->GetText(), "LEVEL {0}");
    EXPECT_EQ(number->GetText(), "100");
    EXPECT_EQ(kept->GetText(), "levelformatting");
    // Inactive objects are translated too, so they show the right text when they are switched on
    // later.
    EXPECT_EQ(inactive->GetText(), "LEVEL {0}");
    EXPECT_EQ(prefab->GetText(), "levelformatting");
}

TEST(AutoTranslate, ForcedTextWaitsForTheManager) {
    engine::World world;
    GameObject* go = GameObject::Create("Label");
    // Kept off until its text is set, so that enabling is the first attempt at translating.
    go->SetActive(false);
    Text* text = go->AddComponent<Text>();
    text->SetText("letstry");
    auto* force = go->AddComponent<Brae::UI::ForceAutoTranslate>();
    go->SetActive(true);
    // The flag stays false after an attempt without a manager, which leaves the next enabling free
    // to try again.
    EXPECT_FALSE(force->translated);
    EXPECT_EQ(text->GetText(), "letstry");

    TextManager::SystemLanguageSource = [] { return Brae::Txt::SystemLanguage::English; };
    GameObject::Create("TextManager")->AddComponent<TextManager>();
    TextManager::SystemLanguageSource = nullptr;
    // Creating the manager does not translate the label by itself; it takes another enabling.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_TRUE(force->translated);
    EXPECT_EQ(text->GetText(), "LET'S TRY!");
    text->SetText("noneed");
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(text->GetText(), "noneed");  // only once
}
