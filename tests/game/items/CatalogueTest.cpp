// Item names, bundle and thumbnail paths, brush groups and the model list's queries.

#include <gtest/gtest.h>

#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/items/BrushGroups.h"
#include "game/items/ImageItem.h"
#include "game/items/ModelItem.h"
#include "game/items/ModelsDatabase.h"
#include "game/items/ToolItem.h"

namespace {

// Makes an asset whose name is set in code, as the short names and paths under test are derived
// from it. Callers create their World first.
template <class T>
T* Asset(const std::string& name) {
    T* a = engine::DataAsset::CreateInstance<T>();
    a->SetName(name);
    return a;
}

// Compares file names without tying the tests to a folder. A path without a separator comes back
// whole, because npos + 1 wraps to 0.
std::string Tail(const std::string& path) {
    return path.substr(path.find_last_of("/\\") + 1);
}

TEST(CatalogueTest, ShortNamesDropTheLastUnderscorePartAndLowerCase) {
    engine::World world;
    // Only the part after the last underscore goes: Star_Hat_Model keeps star_hat. A name without
    // an underscore stays whole, and the empty part after Hat_ still counts as a part.
    for (auto [asset, shortName] :
         {std::pair{"Crown_Model", "crown"}, std::pair{"Star_Hat_Model", "star_hat"},
          std::pair{"Crown", "crown"}, std::pair{"Hat_", "hat"}}) {
        EXPECT_EQ(Asset<ModelItem>(asset)->GetShortName(), shortName) << asset;
    }
    // Tools and images keep their underscores and are only lower-cased. An image is named by its
    // id, not by an asset name.
    EXPECT_EQ(Asset<ToolItem>("Spray_Gun")->GetShortName(), "spray_gun");
    ImageItem paper;
    paper.id = "Paper_Red";
    EXPECT_EQ(paper.GetShortName(), "paper_red");
}

TEST(CatalogueTest, GenericOverridesPickBundleThumbnailAndShortName) {
    engine::World world;
    // Each row puts an override on Cap_Model. A plain override changes the picture and short name
    // but keeps the cap bundle, a glow override does the reverse for bundle and picture, and an
    // empty or non-generic one changes nothing.
    struct Case {
        const char* override_;
        bool generic;
        const char* bundle;
        const char* thumb;
        const char* shortName;
    } cases[] = {
        {"CapGlow_Model", true, "capglow", "cap_thumb.png", "capglow"},  // glow: own bundle, plain picture
        {"CapBlue_Model", true, "cap", "capblue_thumb.png", "capblue"},
        {"CapBlue_Model", false, "cap", "cap_thumb.png", "cap"},  // unique: its own name
        {"", true, "cap", "cap_thumb.png", "cap"},
    };
    for (const Case& k : cases) {
        // A fresh item for each row, so that no override carries over from the row before.
        auto* m = Asset<ModelItem>("Cap_Model");
        m->genericOverride = k.override_;
        m->generic = k.generic;
        EXPECT_EQ(Tail(m->GetBundlePath()), k.bundle) << k.override_;
        EXPECT_EQ(Tail(m->GetThumbnailPath()), k.thumb) << k.override_;
        EXPECT_EQ(m->GetShortName(), k.shortName) << k.override_;
    }
}

TEST(CatalogueTest, TagOffsetsMatchExactlyElseZero) {
    engine::World world;
    auto* m = Asset<ModelItem>("Eye_Model");
    // The second tag differs only in case, and its large offset would stand out if it were picked
    // for Hair.
    m->tagOffsets = {{"Hair", {0, 0.1f, 0}}, {"hair", {9, 9, 9}}};
    EXPECT_EQ(m->GetOffsetFor("Hair"), engine::Vec3(0, 0.1f, 0));
    EXPECT_EQ(m->GetOffsetFor("Nose"), engine::Vec3(0.f));
}

TEST(CatalogueTest, BrushesOfOneGroupShareItsId) {
    engine::World world;
    auto* groups = engine::GameObject::Create("Groups")->AddComponent<BrushGroups>();
    auto* red = Asset<BrushItem>("Red");
    red->color = engine::Color(0.9f, 0.1f, 0.1f, 1);
    auto* darkRed = Asset<BrushItem>("DarkRed");
    // Close to red but not equal, differing by at most 0.05 per channel, so grouping must accept
    // similar colours.
    darkRed->color = engine::Color(0.85f, 0.12f, 0.1f, 1);
    auto* blue = Asset<BrushItem>("Blue");
    blue->color = engine::Color(0.1f, 0.2f, 0.9f, 1);
    auto* eraser = Asset<BrushItem>("Eraser");
    // The same colour as red; only the subtractive flag sets it apart, and that is enough for a
    // group of its own.
    eraser->color = red->color;
    eraser->subtractive = true;
    // Red comes twice, and registering it again must not add a group: five calls leave the reds,
    // the blue and the eraser.
    for (BrushItem* b : {red, darkRed, blue, eraser, red})
        groups->RegisterBrush(b);
    ASSERT_EQ(groups->groups.size(), 3u);
    // The id is set after the brushes were registered, so short names must read it from the group
    // when asked. Group 0 belongs to the first brush registered.
    groups->groups[0].id = "Reds";
    EXPECT_EQ(red->GetShortName(), "reds");
    EXPECT_EQ(darkRed->GetShortName(), "reds");
    EXPECT_EQ(blue->GetShortName(), "fill me") << "a new group waits for its designer id";
    EXPECT_EQ(groups->FindGroupByBrushName("red"), nullptr) << "names compare case-sensitively";
    groups->GetGameObject()->SetActive(false);
    engine::DestroyImmediate(groups->GetGameObject());
    EXPECT_EQ(red->GetShortName(), "red") << "without groups, its own name";
}

TEST(CatalogueTest, TheModelListFindsByNameWhilePlayingAndSelectsByTag) {
    engine::World world;
    auto* crown = Asset<ModelItem>("Crown_Model");
    crown->tag = "Hat";
    auto* glowCrown = Asset<ModelItem>("Crown2_Model");
    glowCrown->tag = "Hat";
    glowCrown->genericOverride = "CrownGlow_Model";
    auto* unique = Asset<ModelItem>("Tiara_Model");
    unique->tag = "Hat";
    unique->generic = false;
    auto* eye = Asset<ModelItem>("Eye_Model");
    eye->tag = "Eye";
    auto* go = engine::GameObject::Create("Models");
    // Kept inactive until the list is filled, so that the component's start-up sees all five
    // entries and can drop the null one.
    go->SetActive(false);
    auto* db = go->AddComponent<ModelsDatabase>();
    db->models = {{crown}, {glowCrown}, {unique}, {eye}, {nullptr}};
    go->SetActive(true);
    EXPECT_EQ(db->models.size(), 4u) << "missing entries are cleaned up";
    EXPECT_EQ(db->FindModelItem("crown_model"), crown) << "the scene's list is looked up while playing";
    EXPECT_EQ(db->FindModelItem("nothing"), nullptr);
    const std::vector<std::string> hats{"Hat"}, lower{"hat"};
    // The second argument admits glow items and the third admits non-generic ones. Here the glow
    // crown is left out; in the next call the tiara is. Results keep the list's order.
    EXPECT_EQ(db->Select(&hats, false, true), (std::vector<ModelItem*>{crown, unique}));
    EXPECT_EQ(db->Select(&hats, true, false), (std::vector<ModelItem*>{crown, glowCrown}));
    EXPECT_TRUE(db->Select(&lower, true, true).empty()) << "tags compare case-sensitively";
    // A null tag list selects nothing, rather than standing for every tag.
    EXPECT_TRUE(db->Select(nullptr, true, true).empty());
}

}  // namespace
