// The spray brush follows the strip: a strip that fills at once picks its first colour before the brush
// is put away (by the tab type or the selector's first frame), and that colour must stay in hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/paint/Paintable.h"
#include "game/input/DragOnScreen.h"
#include "game/items/BrushItem.h"
#include "game/items/ItemsFiller.h"
#include "game/items/ToolItem.h"
#include "game/items/ToolItemWidget.h"
#include "steps/decorating/BrushItemWidget.h"
#include "steps/decorating/BrushSelector.h"
#include "steps/decorating/DragPaint.h"

namespace {

using engine::Color;

// Checks which strip's colour ends up in the spray, and whether the spray is in hand, once two
// strips have filled. The rig wires a spray, its two paint spheres, two strips and a selector in
// one world, with the selector left inactive until its references are set. Each test fills strips
// through FillAtOnce, then either sets the tab or lets frames run, and reads InHand and the sphere
// colours. The order of filling and running frames is what tells the two tests apart.
struct SelectorRig {
    engine::World world;
    engine::GameObject* templates = nullptr;
    DragPaint* spray = nullptr;
    engine::PaintSphere* sphere = nullptr;
    engine::PaintSphere* glitterSphere = nullptr;
    ItemsFiller* normal = nullptr;
    ItemsFiller* glitter = nullptr;
    BrushSelector* selector = nullptr;

    SelectorRig() {
        templates = engine::GameObject::Create("Templates");
        // The parent is switched off before the widgets are added, so the prefabs serve as
        // templates and not as live tiles.
        templates->SetActive(false);
        // Both widget kinds are offered because a strip can mix tools and brushes, as the case
        // with a tool in front does.
        std::vector<engine::Ref<ItemWidget>> prefabs = {
            engine::GameObject::Create("BrushWidget", templates->GetTransform())
                ->AddComponent<BrushItemWidget>(),
            engine::GameObject::Create("ToolWidget", templates->GetTransform())
                ->AddComponent<ToolItemWidget>()};

        engine::GameObject* brush = engine::GameObject::Create("Spray");
        brush->AddComponent<DragOnScreen>()->brush = brush;
        brush->AddComponent<engine::HitScreenPainter>();
        sphere = brush->AddComponent<engine::PaintSphere>();
        // The glitter sphere sits on an object of its own, so its colour can be checked apart from
        // the spray's.
        glitterSphere = engine::GameObject::Create("Glitter")->AddComponent<engine::PaintSphere>();
        spray = brush->AddComponent<DragPaint>();
        spray->paint = sphere;
        spray->paintGlitter = glitterSphere;

        normal = Strip("Normal", prefabs);
        glitter = Strip("Glitter", prefabs);
        engine::GameObject* s = engine::GameObject::Create("Selector");
        // Kept inactive while the fields are set, so start-up work that waits for activation finds
        // both strips and the brush.
        s->SetActive(false);
        selector = s->AddComponent<BrushSelector>();
        selector->selector = normal;
        selector->selector_Glitter = glitter;
        selector->brush = spray;
        s->SetActive(true);
    }
    static ItemsFiller* Strip(const std::string& name, const std::vector<engine::Ref<ItemWidget>>& prefabs) {
        auto* strip = engine::GameObject::Create(name)->AddComponent<ItemsFiller>();
        strip->itemPrefabs = prefabs;
        // With no frames to wait, the fill and its first pick happen inside the Fill call, which
        // the second test relies on.
        strip->itemFillFrameWait = 0;
        return strip;
    }
    static BrushItem* Brush(const std::string& name, Color c) {
        auto* b = engine::DataAsset::CreateInstance<BrushItem>();
        b->SetName(name);
        b->color = c;
        return b;
    }
    static void FillAtOnce(ItemsFiller* strip, std::vector<Item*> items) {
        strip->items = std::move(items);
        strip->Fill();
    }
    bool InHand() const { return spray->GetGameObject()->IsActiveSelf(); }
};

const Color kGreen(0.2f, 0.8f, 0.3f, 1.f), kBlue(0.2f, 0.3f, 0.9f, 1.f), kRed(0.9f, 0.1f, 0.1f, 1.f);

TEST(BrushSelector, PuttingTheBrushAwayKeepsTheColourTheTabsStripShowsAsPicked) {
    struct Case {
        const char* name;
        EToggleType tab;
        bool toolFirst;
        bool pickFirst;
        bool inHand;
        Color colour;      // of the spray, when in hand
        float glitterInk;  // the glitter sphere's grey: white paints the glitter mask
    };
    // Normal is filled before glitter, so blue is the last colour picked. The normal tab must
    // still bring back green, the pick of its own strip.
    const Case cases[] = {
        {"normal tab", EToggleType::Normal, false, true, true, kGreen, 0.f},
        {"glitter tab takes the glitter strip's colour", EToggleType::Glitter, false, true, true, kBlue, 1.f},
        {"a tool picked keeps the spray away", EToggleType::Normal, true, true, false, {}, 0.f},
        {"nothing picked yet", EToggleType::Normal, false, false, false, {}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectorRig rig;
        // The selector's first frame passes while the strips are empty, so here only the tab
        // change can affect the picked colour.
        rig.world.RunFrames(1, 1.f / 60.f);
        ASSERT_FALSE(rig.InHand()) << "an empty strip leaves the brush put away";
        auto* tool = engine::DataAsset::CreateInstance<ToolItem>();
        tool->SetName("tool_dots");
        std::vector<Item*> normalItems = {SelectorRig::Brush("green", kGreen),
                                          SelectorRig::Brush("red", kRed)};
        // Placed in front, the tool becomes the first pick: tool, green, red.
        if (c.toolFirst) normalItems.insert(normalItems.begin(), tool);
        // Set before filling, since the first item is picked during the fill.
        rig.normal->autoSelectFirst = rig.glitter->autoSelectFirst = c.pickFirst;
        SelectorRig::FillAtOnce(rig.normal, normalItems);
        SelectorRig::FillAtOnce(rig.glitter, {SelectorRig::Brush("blue", kBlue)});
        rig.selector->SetBrushType(c.tab);
        EXPECT_EQ(rig.InHand(), c.inHand);
        // With the spray away there is no colour to compare; those rows leave it at the default.
        if (!c.inHand) continue;
        ASSERT_NE(rig.selector->brushItem, nullptr);
        EXPECT_EQ(rig.sphere->color, c.colour);
        EXPECT_EQ(rig.glitterSphere->color, Color(c.glitterInk, c.glitterInk, c.glitterInk, 1.f));
    }
}

TEST(BrushSelector, AStripFilledBeforeTheSelectorsFirstFrameKeepsItsColourInHand) {
    SelectorRig rig;
    SelectorRig::FillAtOnce(rig.normal, {SelectorRig::Brush("green", kGreen)});
    // Holds before any frame has run, so a failure further down can be blamed on the frames alone.
    ASSERT_TRUE(rig.InHand());
    rig.world.RunFrames(2, 1.f / 60.f);
    EXPECT_TRUE(rig.InHand()) << "the first frame put the picked colour away";
    EXPECT_EQ(rig.sphere->color, kGreen);
}

}  // namespace
