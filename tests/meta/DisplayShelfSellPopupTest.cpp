// The sell popup on its shipped template, pressed as buttons: its arrows step through the occupied slots
// only, wrapping at both ends, and show each piece's price.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/Paths.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "meta/DisplayShelfSellPopup.h"
#include "meta/DisplayShelfUtility.h"
#include "meta/LevelRecordData.h"

namespace fs = std::filesystem;

namespace {

class ShelfSellPopup : public ::testing::Test {
protected:
    ShelfSellPopup() {
        root_ = fs::temp_directory_path() / ("shelf_sell_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_);
        engine::Paths::SetPersistentDataPath(root_.string());
        engine::Content::SetRoot(GAME_SOURCE_DIR "/content");
        DisplayShelfUtility::Forget();
        world_ = std::make_unique<engine::World>();
    }
    ~ShelfSellPopup() override {
        world_.reset();
        DisplayShelfUtility::Forget();
        engine::Content::SetRoot("");
        fs::remove_all(root_);
    }
    // A kept piece in the slot, selling for the price.
    static void Keep(int slot, int price) {
        LevelRecordData r;
        r.savekey = LevelRecordData::NewKey();
        r.reward = price;
        ASSERT_TRUE(r.SaveJson());
        DisplayShelfUtility::UpdateSlotData(slot, r.savekey);
    }
    DisplayShelfSellPopup* Open(int slot) {
        auto* p = DisplayShelfSellPopup::Create(engine::GameObject::Create("UI")->GetTransform(), slot);
        if (p) world_->Step(1.f / 60.f);
        return p;
    }
    // Where the popup stands after each press: the slot and the price it shows.
    static std::vector<std::string> Walk(DisplayShelfSellPopup* p, engine::ui::Button* arrow, int presses) {
        std::vector<std::string> seen;
        for (int i = 0; i < presses; ++i) {
            arrow->Press();
            seen.push_back(std::to_string(p->slotIndex) + ":" + p->priceText->GetText());
        }
        return seen;
    }

    fs::path root_;
    std::unique_ptr<engine::World> world_;
};

TEST_F(ShelfSellPopup, ArrowsWrapOverTheOccupiedSlotsAndSkipTheEmptyOnes) {
    DisplayShelfUtility::DB();
    Keep(0, 10);
    Keep(2, 20);
    Keep(4, 40);
    DisplayShelfSellPopup* p = Open(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->priceText->GetText(), "10");
    ASSERT_TRUE(p->leftBtn->GetGameObject()->IsActiveSelf());
    ASSERT_TRUE(p->rightBtn->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(Walk(p, p->rightBtn.Get(), 3), (std::vector<std::string>{"2:20", "4:40", "0:10"}));
    EXPECT_EQ(Walk(p, p->leftBtn.Get(), 3), (std::vector<std::string>{"4:40", "2:20", "0:10"}));
}

}  // namespace
