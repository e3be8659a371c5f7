// The item strip: filling one widget per frame, the first selection, reselecting, the buy hook and the
// widgets' thumbnails.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>

#include "engine/content/Content.h"
#include "engine/core/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/File.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Factory.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/input/DragInterceptor.h"
#include "game/items/ImageItemWidget.h"
#include "game/items/ItemsFiller.h"
#include "game/items/ModelItem.h"
#include "game/items/ModelItemWidget.h"
#include "services/startup/switches/ABTest2_8_0.h"
#include "services/startup/switches/ABTest2_9_0.h"

namespace {

// Gives each test a temporary content folder, a world, one widget template per item kind and a
// strip that fills from them. Tests add items, call Fill and step the world where the filling is
// spread over frames.
class StripTest : public ::testing::Test {
protected:
    StripTest() {
        // The process id keeps test processes running side by side out of each other's folder.
        // Within one process, the destructor removes the folder before the next test makes it
        // again.
        dir_ = std::filesystem::temp_directory_path() / ("strip_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_ / "streaming/AssetBundles/android");
        engine::Content::SetRoot(dir_.string());
        world = std::make_unique<engine::World>();
        templateRoot = engine::GameObject::Create("Templates");
        // The templates sit under an inactive parent, so they stay inactive in the scene
        // themselves, while copies placed under the strip can be active.
        templateRoot->SetActive(false);
        auto* w = engine::GameObject::Create("ModelWidget", templateRoot->GetTransform());
        auto* marker = engine::GameObject::Create("Selected", w->GetTransform());
        auto* thumb = engine::GameObject::Create("Thumb", w->GetTransform());
        modelTemplate = w->AddComponent<ModelItemWidget>();
        modelTemplate->model = thumb->AddComponent<engine::ui::RawImage>();
        // Copies of the template start out with this same texture, which belongs to the fixture
        // and not to the widgets.
        modelTemplate->model->SetTexture(&templateTexture);
        modelTemplate->selected = marker;
        auto* iw = engine::GameObject::Create("ImageWidget", templateRoot->GetTransform());
        imageTemplate = iw->AddComponent<ImageItemWidget>();
        auto* go = engine::GameObject::Create("Strip");
        strip = go->AddComponent<ItemsFiller>();
        strip->itemPrefabs = {modelTemplate, imageTemplate};
    }
    ~StripTest() override {
        // These hooks and switches are static and outlive a test. Several hooks hold references to
        // a test's local variables, which are gone by now, so they are cleared before the world is
        // torn down.
        ItemsFiller::OnSelectIntent = nullptr;
        ItemsFiller::IsUnderPlacingStep = nullptr;
        ABTest2_9_0::CurrentLevelIsVipSource = nullptr;
        ABTest2_8_0::two_options_body = 0;
        ItemsFiller::GlowABTestSource = nullptr;
        ItemsFiller::LevelResourceSource = nullptr;
        // Must come before the members are destroyed: templateTexture is declared after world and
        // would go first, while widgets still point at it. It also ends the world before its
        // content folder is deleted.
        world.reset();
        engine::Content::SetRoot("");
        std::filesystem::remove_all(dir_);
    }
    ModelItem* Model(const std::string& name) {
        auto* m = engine::DataAsset::CreateInstance<ModelItem>();
        m->SetName(name);
        return m;
    }
    // The Body tag is what makes an item count for the two-option layout.
    ModelItem* Body(const std::string& name) {
        ModelItem* m = Model(name);
        m->tag = "Body";
        return m;
    }
    // A snapshot of plain pointers. Take a new one after Fill, Remove or Clear, as the old widgets
    // may be gone.
    std::vector<ItemWidget*> Widgets() const {
        std::vector<ItemWidget*> out;
        for (auto& w : strip->GetWidgets())
            out.push_back(w.Get());
        return out;
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::World> world;
    engine::GameObject* templateRoot = nullptr;
    engine::Texture2D templateTexture{2, 2};
    ModelItemWidget* modelTemplate = nullptr;
    ImageItemWidget* imageTemplate = nullptr;
    ItemsFiller* strip = nullptr;
};

TEST_F(StripTest, FillingMakesOneWidgetPerFrameThenReportsAndSelectsTheFirst) {
    // These models have no thumbnail files, so filling logs a line for each; the capture collects
    // them.
    engine::Log::Capture quiet;
    for (int i = 0; i < 5; ++i)
        strip->items.push_back(Model("Item" + std::to_string(i) + "_Model"));
    int filled = 0;
    // The event is shared by all strips and the handler refers to a local counter, so it is
    // removed again by its token at the end.
    auto token = ItemsFiller::OnGlobalFilled.Add([&](ItemsFiller* f) {
        EXPECT_EQ(f->GetWidgets().size(), 5u);
        EXPECT_EQ(f->GetSelected(), nullptr) << "selected after the event";
        ++filled;
    });
    strip->Fill();
    // With the default frame wait, Fill only starts the work: the first widget appears in the next
    // step.
    EXPECT_TRUE(strip->GetWidgets().empty());
    for (size_t frame = 1; frame <= 5; ++frame) {
        world->Step(1.f / 60.f);
        EXPECT_EQ(strip->GetWidgets().size(), frame);
    }
    // One more step after the fifth widget lets the strip report and then select.
    world->Step(1.f / 60.f);
    EXPECT_EQ(filled, 1);
    ASSERT_EQ(strip->GetSelected(), Widgets()[0]);
    // The object is named after the item's short name: Item0_Model becomes item0, then
    // item0Widget.
    EXPECT_EQ(Widgets()[0]->GetGameObject()->GetName(), "item0Widget");
    EXPECT_TRUE(Widgets()[0]->isWidgetSelected());
    ItemsFiller::OnGlobalFilled.Remove(token);
}

TEST_F(StripTest, RemovingAWidgetTakesItsObjectOutOfTheStrip) {
    engine::Log::Capture quiet;
    for (int i = 0; i < 3; ++i)
        strip->items.push_back(Model("Item" + std::to_string(i) + "_Model"));
    strip->Fill();
    // Three frames for the widgets and two spare for the report and the first selection.
    for (int frame = 0; frame < 5; ++frame)
        world->Step(1.f / 60.f);
    ASSERT_EQ(strip->GetWidgets().size(), 3u);
    // A Ref turns false once its object is destroyed, so it can be tested after the removal where
    // a plain pointer could not. No step runs in between, so the object must go at once.
    engine::Ref<engine::GameObject> middle(Widgets()[1]->GetGameObject());
    strip->Remove(Widgets()[1]);
    EXPECT_EQ(strip->GetWidgets().size(), 2u);
    EXPECT_FALSE(middle) << "the widget's object stayed in the strip";
    // Removing null is allowed and changes nothing.
    strip->Remove(nullptr);
    EXPECT_EQ(strip->GetWidgets().size(), 2u);
}

TEST_F(StripTest, AnEmptyListStillReportsButNoTemplatesReportNothing) {
    int filled = 0;
    auto token = ItemsFiller::OnGlobalFilled.Add([&](ItemsFiller*) { ++filled; });
    // With nothing to build, the fill still completes and reports once, and the selection stays
    // null.
    strip->Fill();
    world->RunFrames(3);
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(strip->GetSelected(), nullptr);
    // Now there is an item but no template to build it from. The count staying at 1 shows that
    // this fill ends without a report.
    strip->itemPrefabs.clear();
    strip->items.push_back(Model("Crown_Model"));
    strip->Fill();
    world->RunFrames(3);
    EXPECT_EQ(filled, 1);
    ItemsFiller::OnGlobalFilled.Remove(token);
}

TEST_F(StripTest, TappingTheSelectionKeepsItWithReselectElseDeselects) {
    engine::Log::Capture quiet;
    strip->items = {Model("A_Model"), Model("B_Model")};
    // A wait of 0 builds all widgets inside Fill, so they can be used on the next line without
    // stepping the world.
    strip->itemFillFrameWait = 0;
    strip->Fill();
    ItemWidget* a = Widgets()[0];
    ItemWidget* b = Widgets()[1];
    std::vector<ItemWidget*> reported;
    // Added after Fill, so the automatic selection of the first widget is not among the reports.
    strip->OnSelected.Add([&](bool, bool, ItemWidget* w) { reported.push_back(w); });
    strip->Select(b, true, false);
    EXPECT_FALSE(a->isWidgetSelected());
    // With reselect on, as it is by default, a second tap keeps b selected and still reports it.
    strip->Select(b, true, false);
    EXPECT_TRUE(b->isWidgetSelected());
    strip->reselect = false;
    strip->Select(b, true, false);
    EXPECT_FALSE(b->isWidgetSelected());
    EXPECT_EQ(strip->GetSelected(), nullptr);
    // One entry per tap: b selected, b selected again, and null for the deselection.
    EXPECT_EQ(reported, (std::vector<ItemWidget*>{b, b, nullptr}));
}

TEST_F(StripTest, TheBuyHookDecidesAndALockedFirstItemIsNotSelected) {
    engine::Log::Capture log;
    std::vector<std::string> asked;
    std::function<void()> later;
    // Stands in for a shop: it refuses the locked item at once and keeps the other item's
    // callback, like a purchase that finishes later.
    ItemsFiller::OnSelectIntent = [&](const std::string& id, std::function<void()> proceed,
                                      std::function<void(const std::string&)> fail) {
        asked.push_back(id);
        if (id == "locked")
            fail("still locked");
        else
            later = proceed;
    };
    strip->items = {Model("Locked_Model"), Model("Paid_Model")};
    strip->itemFillFrameWait = 0;
    strip->Fill();
    // The automatic first selection goes through the hook as well. When it is refused, the strip
    // does not try the next item.
    EXPECT_EQ(asked, std::vector<std::string>{"locked"});
    EXPECT_EQ(strip->GetSelected(), nullptr);
    EXPECT_TRUE(log.Contains("still locked"));
    strip->Select(Widgets()[1], true, false);
    EXPECT_EQ(strip->GetSelected(), nullptr) << "not before the hook proceeds";
    ASSERT_TRUE(later);
    // Calling the stored callback completes the selection, long after Select has returned.
    later();
    EXPECT_EQ(strip->GetSelected(), Widgets()[1]);
}

TEST_F(StripTest, TheVipFreeSwitchSkipsTheHookOnlyOnAVipLevel) {
    engine::Log::Capture quiet;
    int asked = 0;
    // This hook counts and calls neither callback, so a selection that goes through it never
    // completes. A selected widget therefore proves that the hook was skipped.
    ItemsFiller::OnSelectIntent = [&](const std::string&, std::function<void()>,
                                      std::function<void(const std::string&)>) { ++asked; };
    // The placing step and the switch are on for both fills, which leaves the level as the only
    // difference between them.
    ItemsFiller::IsUnderPlacingStep = [](const ItemsFiller*) { return true; };
    ABTest2_9_0::vip_levels_free_props = 1;
    bool vipLevel = false;
    // Captured by reference, so changing vipLevel below takes effect at the next Fill.
    ABTest2_9_0::CurrentLevelIsVipSource = [&] { return vipLevel; };
    strip->items = {Model("Crown_Model")};
    strip->itemFillFrameWait = 0;
    strip->Fill();
    EXPECT_EQ(asked, 1) << "a regular level keeps its locks";
    EXPECT_EQ(strip->GetSelected(), nullptr);
    vipLevel = true;
    // The refill selects the first item again, this time without asking, so the count stays at 1.
    strip->Fill();
    EXPECT_EQ(asked, 1);
    EXPECT_NE(strip->GetSelected(), nullptr);
}

TEST_F(StripTest, ThumbnailsLoadFromBesideTheBundlesAndTheTemplatesTextureSurvives) {
    engine::Texture2D png(4, 4);
    png.Fill(engine::Color32(10, 200, 30, 255));
    // The file is looked up by short name: Crown_Model needs crown_thumb.png. Missing_Model gets
    // no file on purpose, to bring out the log line checked below.
    ASSERT_TRUE(engine::File::WriteAtomic((dir_ / "streaming/AssetBundles/android/crown_thumb.png").string(),
                                          png.EncodeToPNG()));
    engine::Log::Capture log;
    strip->items = {Model("Crown_Model"), Model("Missing_Model")};
    strip->itemFillFrameWait = 0;
    strip->Fill();
    // Gives the thumbnails a few frames to arrive before they are checked.
    world->RunFrames(3);
    auto* crown = dynamic_cast<ModelItemWidget*>(Widgets()[0]);
    ASSERT_NE(crown, nullptr);
    ASSERT_NE(crown->GetThumbnail(), nullptr);
    EXPECT_EQ(crown->model->GetTexture(), crown->GetThumbnail());
    // The colour read back shows that the picture came from the file written above and not from
    // the template's 2 x 2 texture.
    EXPECT_EQ(crown->GetThumbnail()->GetPixel32(1, 1), engine::Color32(10, 200, 30, 255));
    EXPECT_EQ(crown->model->GetColor().a, 1.f);
    EXPECT_TRUE(log.Contains("Couldn't load thumbnail resource texture "));
    EXPECT_EQ(templateTexture.GetWidth(), 2) << "the template's own picture is not the widget's to destroy";
    // Loading replaced the texture on the copy only; the template must still show its own for the
    // next widget made from it.
    EXPECT_EQ(modelTemplate->model->GetTexture(), &templateTexture);
    strip->Clear();
    EXPECT_TRUE(strip->isEmpty());
}

TEST_F(StripTest, TwoBodyOptionsSitLeftAndRightAndEndTheStrip) {
    // The layout splits only when the switch is on and the items are bodies. It then stops after
    // two widgets, so the third item gets none; in the other rows all three are shown in the strip
    // itself.
    struct Case {
        const char* name;
        int twoOptions;
        bool bodies;
        size_t widgets;
        bool split;
    } cases[] = {{"switch on, bodies", 1, true, 2, true},
                 {"switch off", 0, true, 3, false},
                 {"switch on, other models", 1, false, 3, false}};
    engine::Log::Capture quiet;
    auto* twoBody = engine::GameObject::Create("TwoBody");
    auto* left = engine::GameObject::Create("Left");
    auto* right = engine::GameObject::Create("Right");
    auto* hidden = engine::GameObject::Create("StripFrame");
    strip->TwoBody = twoBody;
    strip->TwoBody_Left = left;
    strip->TwoBody_Right = right;
    strip->HideObjects = {hidden};
    strip->itemFillFrameWait = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ABTest2_8_0::two_options_body = k.twoOptions;
        // A split row hides this object, so it is shown again to give each row the same start.
        hidden->SetActive(true);
        strip->items.clear();
        for (const char* n : {"A_Model", "B_Model", "C_Model"})
            strip->items.push_back(k.bodies ? Body(n) : Model(n));
        // Fill replaces the widgets of the row before: the second row expects 3, not 2 + 3.
        strip->Fill();
        // The lines below index the first two widgets, so a wrong count has to stop the test here.
        ASSERT_EQ(Widgets().size(), k.widgets);
        engine::Transform* first = Widgets()[0]->GetTransform()->GetParent();
        engine::Transform* second = Widgets()[1]->GetTransform()->GetParent();
        EXPECT_EQ(first, k.split ? left->GetTransform() : strip->GetTransform());
        EXPECT_EQ(second, k.split ? right->GetTransform() : strip->GetTransform());
        EXPECT_EQ(twoBody->IsActiveSelf(), k.split);
        EXPECT_EQ(hidden->IsActiveSelf(), !k.split);
    }
    strip->Clear();
    EXPECT_FALSE(twoBody->IsActiveSelf()) << "a refill starts without the two-option frame";
}

TEST_F(StripTest, GlowItemsShowOnlyUnderTheGlowTestAndForTheirOwnLevel) {
    // Crown is no glow item and is always shown. ClayGlow needs only the glow test, HulkGlow also
    // needs the hulk level, and BrideGlow appears in no row because no row plays its level.
    struct Case {
        const char* name;
        bool glowTest;
        // An empty optional means that no level is being played, which hides the items tied to
        // one.
        std::optional<std::string> level;
        std::vector<std::string> shown;
    } cases[] = {{"glow test off", false, "hulk", {"crown"}},
                 {"hulk level", true, "hulk", {"crown", "clayglow", "hulkglow"}},
                 {"outside a level", true, std::nullopt, {"crown", "clayglow"}}};
    engine::Log::Capture quiet;
    strip->itemFillFrameWait = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ItemsFiller::GlowABTestSource = [&] { return k.glowTest; };
        ItemsFiller::LevelResourceSource = [&] { return k.level; };
        strip->items = {Model("Crown_Model"), Model("ClayGlow_Model"), Model("HulkGlow_Model"),
                        Model("BrideGlow_Model")};
        strip->Fill();
        std::vector<std::string> shown;
        // Short names are collected in strip order, so the comparison checks the order as well as
        // the choice.
        for (ItemWidget* w : Widgets())
            shown.push_back(w->GetItem()->GetShortName());
        EXPECT_EQ(shown, k.shown);
    }
}

// A strip inside a scroll view on an 800 x 600 pixel canvas, its widgets 100 px wide at x 300 and 500.
class StripScrollTest : public StripTest {
protected:
    // The base constructor has already made a plain strip. This one prepares the shared template
    // for the canvas and then points strip at a second one inside the scroll view.
    StripScrollTest() {
        engine::Screen::SetSize(800, 600);
        // The rectangle and the button go on the template before Fill, since the widgets are
        // copies of it.
        modelTemplate->GetGameObject()->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({100, 100});
        auto* button = modelTemplate->GetGameObject()->AddComponent<engine::ui::Button>();
        modelTemplate->button = button;
        engine::ui::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
        // One canvas unit is one pixel here, so the drag positions in the tests can be read
        // directly against the widgets' places.
        canvas->GetComponent<engine::ui::CanvasScaler>()->uiScaleMode =
            engine::ui::ScaleMode::ConstantPixelSize;
        // No frame has run yet, so the canvas is placed by hand before anything is laid out on it.
        canvas->UpdateRootPlacement();
        auto* view = engine::ui::CreateImage(canvas->GetTransform(), "View", engine::Color(1, 1, 1, 1),
                                             engine::Vec2(800, 200));
        scroll = view->GetGameObject()->AddComponent<engine::ui::ScrollRect>();
        auto* drags = engine::ui::CreateUiObject("Drags", canvas->GetTransform(), engine::Vec2(800, 600));
        interceptor = drags->AddComponent<DragInterceptor>();
        auto* go = engine::ui::CreateUiObject("ScrollStrip", view->GetTransform(), engine::Vec2(800, 200));
        // Inactive while its fields are set, so that the strip has its interceptor by the time it
        // is first enabled.
        go->SetActive(false);
        strip = go->AddComponent<ItemsFiller>();
        strip->itemPrefabs = {modelTemplate};
        strip->dragInterceptor = interceptor;
        strip->itemFillFrameWait = 0;
        // The tests start with nothing selected, so a selection can only come from the drag or
        // from an explicit Select.
        strip->autoSelectFirst = false;
        go->SetActive(true);
        strip->items = {Model("A_Model"), Model("B_Model")};
        strip->Fill();
        // Offsets from the centre at x = 400. The widgets reach 50 pixels to each side and so
        // cover 250 to 350 and 450 to 550.
        const float xs[] = {-100.f, 100.f};
        for (size_t i = 0; i < Widgets().size(); ++i)
            engine::ui::RectTransform::Of(Widgets()[i]->GetGameObject())
                ->SetAnchoredPosition(engine::Vec2(xs[i], 0));
        strip->OnCancelledScroll.Add([this] { ++cancelled; });
    }
    // Raises the drag event directly, without feeding a pointer press. To the world no pointer is
    // down, so the next step already counts as the release.
    void DragOver(engine::Vec2 from, engine::Vec2 to) { interceptor->OnDrag.Invoke(from, to); }
    engine::ui::ScrollRect* scroll = nullptr;
    DragInterceptor* interceptor = nullptr;
    int cancelled = 0;
};

TEST_F(StripScrollTest, DraggingFromAWidgetPicksItAndHoldsTheScrollUntilRelease) {
    ASSERT_EQ(Widgets().size(), 2u);
    // x = 500 is the middle of the second widget. The drag both selects it and cancels the scroll.
    DragOver({500, 300}, {500, 340});
    EXPECT_EQ(strip->GetSelected(), Widgets()[1]);
    EXPECT_FALSE(scroll->IsEnabled()) << "the strip must not scroll under a dragged item";
    EXPECT_EQ(cancelled, 1);
    // The scroll view is not switched back on by the drag event itself but in the following frame,
    // once no pointer is held.
    world->Step(1.f / 60.f);
    EXPECT_TRUE(scroll->IsEnabled()) << "released: the strip scrolls again";
}

TEST_F(StripScrollTest, ADragThatMissesEveryWidgetOrHitsADisabledOneLeavesTheScroll) {
    // x = 50 lies on the view but left of the first widget, which begins at 250.
    DragOver({50, 300}, {50, 340});
    EXPECT_EQ(strip->GetSelected(), nullptr);
    EXPECT_TRUE(scroll->IsEnabled());
    // The drag at x = 300 does hit this widget; only its disabled button keeps it from being
    // picked.
    Widgets()[0]->button->SetInteractable(false);
    DragOver({300, 300}, {300, 340});
    EXPECT_EQ(strip->GetSelected(), nullptr);
    EXPECT_TRUE(scroll->IsEnabled());
    EXPECT_EQ(cancelled, 0);
}

TEST_F(StripScrollTest, KeepingTheSelectionDragsTheSelectedItemWhereverTheDragIs) {
    strip->Select(Widgets()[0], true, false);
    strip->dragKeepSelection = true;
    // The drag starts over the second widget. Without dragKeepSelection it would select that one,
    // as in the first scroll test; with it, the first stays selected and the scroll is still held.
    DragOver({500, 300}, {500, 340});
    EXPECT_EQ(strip->GetSelected(), Widgets()[0]);
    EXPECT_FALSE(scroll->IsEnabled());
    EXPECT_EQ(cancelled, 1);
}

}  // namespace
