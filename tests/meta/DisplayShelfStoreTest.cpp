// The shelf's store on disk: five slots made on first use, keys taken only in the record-key form so a
// saved file cannot send the game outside the shelf folder, and the clean-up touching only its own
// record folders.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "meta/DisplayShelfUtility.h"
#include "services/startup/switches/ABTest2_9_0.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeyA = "0123abcd-0000-4000-8000-00000000000a";
constexpr const char* kKeyB = "0123abcd-0000-4000-8000-00000000000b";

class ShelfStore : public ::testing::Test {
protected:
    ShelfStore() {
        root_ = fs::temp_directory_path() / ("shelf_store_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        data_ = root_ / "data";
        fs::create_directories(data_);
        engine::Paths::SetPersistentDataPath(data_.string());
        DisplayShelfUtility::Forget();
    }
    ~ShelfStore() override {
        DisplayShelfUtility::Forget();
        ABTest2_9_0::display_shelf_RV = ABTest2_9_0::display_shelf_RV_all = 0;
        fs::remove_all(root_);
    }
    void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    void SaveSlots(const std::string& key0, const std::string& key1 = "") {
        Write(data_ / "LevelRecordData" / "data.json",
              R"({"SlotListData":[{"slotIndex":0,"slotDataKey":")" + key0 +
                  R"(","unlocked":false},{"slotIndex":1,"slotDataKey":")" + key1 +
                  R"(","unlocked":false}]})");
    }
    fs::path root_, data_;
    engine::World world_;
};

TEST_F(ShelfStore, FirstUseMakesFiveEmptySlotsOnDisk) {
    auto& db = DisplayShelfUtility::DB();
    ASSERT_EQ(db.SlotListData.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(db.SlotListData[static_cast<size_t>(i)].slotIndex, i);
        EXPECT_EQ(db.SlotListData[static_cast<size_t>(i)].state(), SlotState::Empty);
    }
    const auto text = engine::File::ReadAllText((data_ / "LevelRecordData" / "data.json").string());
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->substr(0, 67), R"({"SlotListData":[{"slotIndex":0,"slotDataKey":"","unlocked":false},)");
}

// Keys that would lead outside the shelf folder, or are not keys at all: refused with one error, the slot
// empty, nothing outside read or removed.
TEST_F(ShelfStore, KeysThatAreNotRecordKeysAreRefusedAndNothingOutsideIsTouched) {
    const fs::path outside = root_ / "x";
    Write(outside / "data.json", R"({"savekey":"x","reward":999})");
    const std::string absolute = outside.string();
    for (const std::string& bad : {std::string("../../x"), absolute, std::string("../data.json"),
                                   std::string("0123ABCD-0000-4000-8000-00000000000A"), std::string("a/b"),
                                   // A key's shape, but rooted: its first character counts too.
                                   std::string("/123abcd-0000-4000-8000-00000000000a")}) {
        DisplayShelfUtility::Forget();
        SaveSlots(bad);
        engine::Log::Capture log;
        DisplayShelfSlotData* slot = DisplayShelfUtility::GetSlotData(0);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->state(), SlotState::Empty) << bad;
        EXPECT_EQ(slot->levelRecordData(), nullptr) << bad;
        EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "not a record key")) << bad;
        EXPECT_TRUE(fs::exists(outside / "data.json")) << bad;
        // Nor can a caller place such a key.
        DisplayShelfUtility::UpdateSlotData(1, bad);
        EXPECT_TRUE(DisplayShelfUtility::GetSlotData(1)->slotDataKey.empty()) << bad;
        EXPECT_FALSE(DisplayShelfUtility::GetModelJsonPath(bad).has_value()) << bad;
    }
}

TEST_F(ShelfStore, CleanUpRemovesOnlyUnusedRecordFolders) {
    const fs::path shelf = data_ / "LevelRecordData";
    Write(shelf / kKeyA / "data.json", std::string(R"({"savekey":")") + kKeyA + R"(","reward":40})");
    Write(shelf / kKeyB / "data.json", "{}");
    Write(shelf / "notes" / "keep.txt", "not the shelf's");
    // A link named like a record, pointing outside: the link may go, its target never.
    fs::create_directories(root_ / "target");
    Write(root_ / "target" / "precious.txt", "!");
    const std::string linkKey = "0123abcd-0000-4000-8000-00000000000c";
    fs::create_directory_symlink(root_ / "target", shelf / linkKey);
    SaveSlots(kKeyA);
    DisplayShelfUtility::DB();
    EXPECT_TRUE(fs::exists(shelf / kKeyA / "data.json"));
    EXPECT_FALSE(fs::exists(shelf / kKeyB));
    EXPECT_TRUE(fs::exists(shelf / "notes" / "keep.txt"));
    EXPECT_TRUE(fs::exists(root_ / "target" / "precious.txt"));
    DisplayShelfSlotData* slot = DisplayShelfUtility::GetSlotData(0);
    ASSERT_NE(slot->levelRecordData(), nullptr);
    EXPECT_EQ(slot->levelRecordData()->reward, 40);
    // An occupied slot whose record vanished stays occupied, without a record or picture.
    fs::remove_all(shelf / kKeyA);
    slot->SetSlotDataKey(kKeyA);
    EXPECT_EQ(slot->state(), SlotState::Occupied);
    EXPECT_EQ(slot->levelRecordData(), nullptr);
    EXPECT_EQ(slot->iconTexture(), nullptr);
}

TEST_F(ShelfStore, VideoLockedSlotsFollowTheSwitches) {
    struct Case {
        int rv, rvAll;
        std::vector<SlotState> want;
    } cases[] = {
        {0, 0, {SlotState::Empty, SlotState::Empty, SlotState::Empty, SlotState::Empty, SlotState::Empty}},
        {1,
         0,
         {SlotState::Empty, SlotState::Empty, SlotState::Empty, SlotState::RvLocked, SlotState::RvLocked}},
        {0,
         1,
         {SlotState::Empty, SlotState::RvLocked, SlotState::RvLocked, SlotState::RvLocked,
          SlotState::RvLocked}},
    };
    for (const Case& c : cases) {
        ABTest2_9_0::display_shelf_RV = c.rv;
        ABTest2_9_0::display_shelf_RV_all = c.rvAll;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(DisplayShelfUtility::GetSlotData(i)->state(), c.want[static_cast<size_t>(i)])
                << c.rv << c.rvAll << i;
    }
    ABTest2_9_0::display_shelf_RV = 1;
    DisplayShelfUtility::UnlockSlotRv(4);
    EXPECT_EQ(DisplayShelfUtility::GetSlotData(4)->state(), SlotState::Empty);
    EXPECT_EQ(DisplayShelfUtility::GetSlotData(3)->state(), SlotState::RvLocked);
    // A full shelf has no empty slot.
    for (int i = 0; i < 5; ++i)
        DisplayShelfUtility::GetSlotData(i)->SetSlotDataKey(kKeyA);
    EXPECT_EQ(DisplayShelfUtility::GetEmptySlot(), nullptr);
}

}  // namespace
