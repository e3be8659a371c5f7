// The regular customers' store on disk: the every-second-piece rule, the cap of ten, the file read back
// in a new run, a damaged file, paths that try to leave the store, mesh files and the part lists.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/Nrbf.h"
#include "engine/io/Paths.h"
#include "engine/render/Mesh.h"
#include "steps/sculpting/clay/MeshSerializationUtility.h"
#include "steps/sculpting/clay/RepairSculptureUtility.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a data folder of its own under the system's temporary folder, named by process
// id so that test processes running side by side don't share a store. The utility's state is
// static and outlives a test, so it is cleared both before and after.
class RepeatCustomerStore : public ::testing::Test {
protected:
    RepeatCustomerStore() {
        root_ = fs::temp_directory_path() / ("repeat_store_" + std::to_string(::getpid()));
        // A run that died may have left a folder under the same process id, and its stored history
        // would shift every count expected below. Removing a folder that isn't there does no harm.
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        engine::Paths::SetPersistentDataPath((root_ / "data").string());
        // Comes after the data path is set, so the next query reads this test's folder and not
        // records still held from the test before.
        RepairSculptureUtility::Forget();
    }
    ~RepeatCustomerStore() override {
        // Runs while the data path still points at the test's folder, so any file work it does
        // stays in there. The folder itself goes last.
        RepairSculptureUtility::Reset();
        engine::Paths::SetPersistentDataPath("");
        fs::remove_all(root_);
    }
    // A record as the customer stage makes it, with its folder on disk.
    static RepeatCustomerData Piece(const std::string& level) {
        RepeatCustomerData d;
        // The id is taken before Folder() is asked for, as the folders are numbered by it.
        d.id = RepairSculptureUtility::RepeatCustomerNextId();
        d.levelName = level;
        d.levelResource = "level_" + level;
        fs::create_directories(d.Folder());
        // A file inside makes the folder non-empty, so a test that expects the folder gone also
        // proves that its contents went. The text is no real mesh, and the tests that use Piece
        // never load it.
        std::ofstream(fs::path(d.Folder()) / "head.mesh") << "x";
        return d;
    }
    static RepeatCustomerBodyData Part(const std::string& receiver, const std::string& asset) {
        RepeatCustomerBodyData b;
        b.snapReceiverName = receiver;
        b.modelBundleName = asset;
        return b;
    }
    fs::path root_;
};

TEST_F(RepeatCustomerStore, EverySecondPieceBringsACustomerBackAndTheOldestReturns) {
    struct Step {
        bool drop;  // the returning customer was served first
        bool readyAfter;
    };
    // Traced: p1 makes one piece, not ready; p2 makes two, ready; p1 is served; p3 makes three,
    // not ready; p4 makes four, ready. For a serving step readyAfter isn't read.
    const Step steps[] = {{false, false}, {false, true}, {true, false}, {false, false}, {false, true}};
    int n = 0;
    for (const Step& s : steps) {
        if (s.drop) {
            // The path is copied out first because finishing removes the record that the pointer
            // refers to.
            const std::string oldest = RepairSculptureUtility::GetRepeatCustomerData()->Folder();
            RepairSculptureUtility::FinishRepeatCustomer();
            EXPECT_FALSE(fs::exists(oldest)) << "the served piece's files go with it";
            EXPECT_FALSE(RepairSculptureUtility::RepeatCustomerReady());
            continue;
        }
        RepairSculptureUtility::RepeatCustomerAddData(Piece("p" + std::to_string(++n)));
        EXPECT_EQ(RepairSculptureUtility::RepeatCustomerReady(), s.readyAfter) << "after piece " << n;
    }
    // Four pieces were made and one was served, so three records remain while the count still says
    // four. The every-second rule works on that count, so it must not follow the list's size.
    EXPECT_EQ(RepairSculptureUtility::RepeatCustomerCount(), 4) << "the history never shrinks";
    EXPECT_EQ(RepairSculptureUtility::GetRepeatCustomerData()->levelName, "p2");
}

TEST_F(RepeatCustomerStore, NeverMoreThanTenAndTheOldestFolderGoesFirst) {
    for (int i = 1; i <= 10; ++i)
        RepairSculptureUtility::RepeatCustomerAddData(Piece("p" + std::to_string(i)));
    // Read before the eleventh piece is added, since by then p1 has left the list and the oldest
    // record is p2.
    const std::string first = RepairSculptureUtility::GetRepeatCustomerData()->Folder();
    ASSERT_TRUE(fs::exists(first));
    RepairSculptureUtility::RepeatCustomerAddData(Piece("p11"));
    EXPECT_EQ(RepairSculptureUtility::SculptDB().models.size(), 10u);
    EXPECT_FALSE(fs::exists(first));
    EXPECT_EQ(RepairSculptureUtility::GetRepeatCustomerData()->levelName, "p2");
    // The id follows the history and not the list: ten records are stored, yet the newest is
    // number 11.
    EXPECT_EQ(RepairSculptureUtility::SculptDB().models.back().id, 11);
}

TEST_F(RepeatCustomerStore, ANewRunReadsTheSameStoreInItsFixedForm) {
    RepeatCustomerData d = Piece("owl");
    d.body = {Part("Snap_EarL", "ear_round")};
    // Three different values would show a swapped or lost axis. All three are exact in binary, so
    // they can be compared with plain equality after going through text.
    d.body[0].modelLocalScale = engine::Vec3(0.5f, 1.f, 2.f);
    RepairSculptureUtility::RepeatCustomerAddData(d);
    RepairSculptureUtility::RepeatCustomerAddData(Piece("cat"));
    std::ifstream in(RepeatCustomerDB::FilePath());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With a start position of 0, rfind can match only at the very beginning, so this is a "starts
    // with" test that also fixes the order of the keys. Ready is true because two pieces were
    // added.
    EXPECT_EQ(
        text.rfind(R"({"historyCount":2,"RepeatCustomerReady":true,"models":[{"id":1,"levelName":"owl")", 0),
        0u)
        << text;
    EXPECT_EQ(text.find(' '), std::string::npos) << "compact";

    // Drops what is held in memory, as a relaunch would, so every answer below has to come from
    // the file.
    RepairSculptureUtility::Forget();
    ASSERT_TRUE(RepairSculptureUtility::RepeatCustomerReady());
    EXPECT_EQ(RepairSculptureUtility::RepeatCustomerCount(), 2) << "the count carries over a relaunch";
    EXPECT_EQ(RepairSculptureUtility::RepeatCustomerNextId(), 3) << "so no folder number is used twice";
    ASSERT_EQ(RepairSculptureUtility::SculptDB().models.size(), 2u);
    const RepeatCustomerData* back = RepairSculptureUtility::GetRepeatCustomerData();
    EXPECT_EQ(back->levelResource, "level_owl");
    ASSERT_EQ(back->body.size(), 1u);
    EXPECT_EQ(back->body[0].modelLocalScale, engine::Vec3(0.5f, 1.f, 2.f));
}

TEST_F(RepeatCustomerStore, ADamagedStoreIsLoggedSetAsideAndTheGameGoesOn) {
    // Three kinds of damage: a file cut off in the middle, valid JSON whose top level is a list
    // and not an object, and bytes that are no JSON at all.
    for (const char* damaged : {"{\"historyCount\":3,\"models\":[{\"id\":", "[1,2,3]", "\x01\x02garbage"}) {
        RepairSculptureUtility::Forget();
        // An output stream doesn't create folders, so without this the damaged text would never
        // reach the disk on the first pass.
        fs::create_directories(RepeatCustomerDB::Folder());
        std::ofstream(RepeatCustomerDB::FilePath()) << damaged;
        // Opened before the first query, because that query is what loads the file. The two
        // queries together may log only one error, so the load must not be tried again for the
        // second.
        engine::Log::Capture log;
        EXPECT_FALSE(RepairSculptureUtility::RepeatCustomerReady()) << damaged;
        EXPECT_EQ(RepairSculptureUtility::RepeatCustomerCount(), 0);
        EXPECT_EQ(log.Count(engine::Log::Level::Error), 1u) << damaged;
        EXPECT_TRUE(fs::exists(RepeatCustomerDB::FilePath() + ".bad")) << "kept for a look";
        RepairSculptureUtility::RepeatCustomerAddData(Piece("after"));
        // Forces a read of the file that the add has just written. One record means nothing of the
        // damaged text was carried over.
        RepairSculptureUtility::Forget();
        EXPECT_EQ(RepairSculptureUtility::SculptDB().models.size(), 1u) << "the next save is sound";
        fs::remove(RepeatCustomerDB::FilePath());
    }
    // A ready flag with no piece stored would send a customer with nothing in hand.
    RepairSculptureUtility::Forget();
    std::ofstream(RepeatCustomerDB::FilePath())
        << R"({"historyCount":2,"RepeatCustomerReady":true,"models":[]})";
    EXPECT_FALSE(RepairSculptureUtility::RepeatCustomerReady());
}

TEST_F(RepeatCustomerStore, StoredPathsOutsideTheStoreAreRefused) {
    // Folder 3 is never created here: the check looks at where a path leads, not at whether the
    // file exists.
    const std::string inside = (fs::path(RepeatCustomerDB::Folder()) / "3" / "head.mesh").string();
    EXPECT_EQ(RepeatCustomerData::Confined(inside), inside);
    engine::Log::Capture log;
    // In turn: a path elsewhere, one that begins with the store's folder but climbs out through
    // "..", a file beside the store, and the store's folder itself. A plain prefix comparison
    // would let the second and the last pass.
    for (const std::string& bad : {std::string("/etc/passwd"), RepeatCustomerDB::Folder() + "/../secret",
                                   (root_ / "data" / "other.json").string(), RepeatCustomerDB::Folder()})
        EXPECT_EQ(RepeatCustomerData::Confined(bad), std::nullopt) << bad;
    EXPECT_EQ(log.Count(engine::Log::Level::Error), 4u);
}

TEST_F(RepeatCustomerStore, MeshFilesRoundTripAndBadOnesGiveNoMesh) {
    engine::Mesh m;
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    m.SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    m.SetUV0({{0, 0}, {1, 0}, {0, 1}});
    m.SetTriangles(std::vector<int>{0, 1, 2});
    const std::string path = (fs::path(RepeatCustomerDB::Folder()) / "1" / "head.mesh").string();
    // The fixture creates only the data folder, so the save has to make the missing parent folders
    // itself.
    ASSERT_TRUE(MeshSerializationUtility::SaveMeshData(m, path));
    auto back = MeshSerializationUtility::LoadMeshData(path);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetVertices(), m.GetVertices());
    EXPECT_EQ(back->GetUV0(), m.GetUV0());
    EXPECT_EQ(back->GetTriangles(), m.GetTriangles());

    EXPECT_EQ(MeshSerializationUtility::LoadMeshData(path + "_missing"), nullptr);
    engine::Nrbf::MeshRecord wild;
    wild.vertices = {{0, 0, 0}};
    // With one vertex the only valid index is 0, so 7 points past the end. The lower-level writer
    // stores it without complaint, which leaves the check to LoadMeshData.
    wild.triangles = {0, 0, 7};
    ASSERT_TRUE(engine::Nrbf::SaveMesh(path, wild));
    engine::Log::Capture log;
    EXPECT_EQ(MeshSerializationUtility::LoadMeshData(path), nullptr) << "a triangle past the vertices";
    std::ofstream(path, std::ios::trunc) << "not a mesh";
    EXPECT_EQ(MeshSerializationUtility::LoadMeshData(path), nullptr);
    EXPECT_GE(log.Count(engine::Log::Level::Error), 2u) << "each bad file is reported";
}

// Parts are taken in order until three are found, skipping the one on BodySnap and assets with
// "glow" in their name; what isn't taken is the other list. In the second case five parts lose the
// body and two glows, which leaves nose and hair.
TEST_F(RepeatCustomerStore, AtMostThreePartsComeOffNeverTheBodyOrAGlowAndNoneIsBoth) {
    struct Case {
        std::vector<RepeatCustomerBodyData> parts;
        std::vector<std::string> miss, hit;
    };
    const Case cases[] = {
        {{Part("BodySnap", "body_a"), Part("Snap_EarL", "ear")}, {"ear"}, {"body_a"}},
        {{Part("BodySnap", "body_a"), Part("Snap_Eye", "eye_glow"), Part("Snap_Nose", "nose"),
          Part("Snap_Hat", "hat_glow"), Part("Snap_Hair", "hair")},
         {"nose", "hair"},
         {"body_a", "eye_glow", "hat_glow"}},
        {{Part("A", "a"), Part("B", "b"), Part("C", "c"), Part("D", "d")}, {"a", "b", "c"}, {"d"}},
        {{Part("A", "Glow_a")}, {"Glow_a"}, {}},  // the check is case-sensitive
    };
    for (const Case& c : cases) {
        RepairSculptureUtility::Reset();
        RepeatCustomerData d;
        d.id = 1;
        d.body = c.parts;
        // The record goes straight into the list, past the normal add, so it needs no folder or
        // files. The Reset above makes it the only record, and so the one both lists are built
        // from.
        RepairSculptureUtility::SculptDB().models.push_back(d);
        std::vector<std::string> miss, hit;
        for (const auto& b : RepairSculptureUtility::RepeatCustomerMissBody())
            miss.push_back(b.modelBundleName);
        for (const auto& b : RepairSculptureUtility::RepeatCustomerHitBody())
            hit.push_back(b.modelBundleName);
        EXPECT_EQ(miss, c.miss);
        EXPECT_EQ(hit, c.hit);
    }
    RepairSculptureUtility::Reset();
    engine::Log::Capture log(false);
    EXPECT_TRUE(RepairSculptureUtility::RepeatCustomerMissBody().empty()) << "no record, nothing to offer";
}

}  // namespace
