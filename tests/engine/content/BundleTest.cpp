/*
 * Loads asset bundles from folders and from archive files, then tests the archive reader by
 * itself. The bundle tests share a fixture that gives each one a new world and unloads all bundles
 * afterwards, so a test may leave its bundle loaded. Control runs from a path to a bundle pointer,
 * then to assets asked for by name and type; equal pointers show that two lookups reach one
 * object. Expected failures return null and are read from a log capture opened before the call.
 * The archive test builds its bytes in memory and needs no world.
 */
#include <gtest/gtest.h>

#include "engine/content/AssetBundle.h"
#include "engine/content/ZipArchive.h"
#include "engine/core/Log.h"
#include "tests/engine/content/ContentFixture.h"

namespace contenttest {
namespace {

using engine::AssetBundle;
using engine::GameObject;
using engine::TextAsset;

using Bundles = ContentTest;

TEST_F(Bundles, LoadsAndFindsAssetsByNameIgnoringCase) {
    // Opened before the load, because the refused entry is reported while the bundle loads, not
    // when somebody asks for it.
    engine::Log::Capture cap;
    AssetBundle* b = AssetBundle::LoadFromFile(BundlePath("tpfemalea"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetName(), "tpfemalea");
    // The entry that points out of the folder is refused.
    EXPECT_TRUE(cap.Contains("leaves the bundle folder"));
    // Names are the file paths in manifest order, not sorted: sorting would put info.json first.
    // The refused entry takes no place in the list.
    EXPECT_EQ(b->GetAllAssetNames(),
              (std::vector<std::string>{"tpfemalea.json", "textures/portrait.txt", "info.json"}));

    auto* customer = b->LoadAsset<GameObject>("tpfemalea");
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->GetName(), "Customer");
    // Loading puts the object in the template scene, not the active one; Instantiate below makes
    // the copy for play.
    EXPECT_EQ(customer->GetScene(), world->GetTemplateScene());
    // Name, file name and full path all answer in either case. The last spelling has a folder the
    // bundle doesn't contain and is still found by its file name.
    for (const char* name : {"TPFemaleA", "tpfemalea.json", "Portrait", "portrait.txt",
                             "TEXTURES/Portrait.TXT", "assets/whatever/portrait.txt"}) {
        EXPECT_TRUE(b->Contains(name)) << name;
    }
    auto* portrait = b->LoadAsset<TextAsset>("PORTRAIT");
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->GetText(), "portrait pixels");
    // Another spelling must give the same object, not a second one built from the same file.
    EXPECT_EQ(b->LoadAsset<TextAsset>("textures/portrait.txt"), portrait);
    // The template's asset reference found the bundle's own asset.
    EXPECT_EQ(customer->GetComponent<Recorder>()->notes.Get(), portrait);
    // Component types come from a template's root; wrong types give null.
    EXPECT_EQ(b->LoadAsset<Recorder>("tpfemalea"), customer->GetComponent<Recorder>());
    EXPECT_EQ(b->LoadAsset<GameObject>("portrait"), nullptr);
    EXPECT_EQ(b->LoadAsset<TextAsset>("missing"), nullptr);
    EXPECT_EQ(b->LoadAsset<TextAsset>("escape"), nullptr);

    // The first asset is the manifest's first entry.
    auto all = b->LoadAllAssets();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], customer);
    // Three assets less the customer template leaves two, so info.json counts as text just like
    // portrait.txt.
    EXPECT_EQ(b->LoadAllAssets<TextAsset>().size(), 2u);

    GameObject* copy = engine::Instantiate(customer);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(Recorder::Has("customer:Awake"));
}

// A name or path given exactly wins over another entry that only answers to it without its folder or
// extension, wherever the two stand in the manifest.
TEST_F(Bundles, ExactNamesWinOverLooseMatches) {
    AssetBundle* b = AssetBundle::LoadFromFile(BundlePath("shadowed"));
    ASSERT_NE(b, nullptr);
    struct Case {
        const char* query;
        const char* text;
    };
    // "portrait" is the exact name of one entry and gives "by name", while the path
    // "textures/portrait.txt" belongs to another and gives "by file". "PORTRAIT" still counts as
    // exact, so case doesn't weaken a match.
    for (const Case& c :
         {Case{"portrait", "by name"}, Case{"PORTRAIT", "by name"}, Case{"textures/portrait.txt", "by file"},
          Case{"face", "by file"}, Case{"portrait.txt", "by file"}, Case{"other", "by name"}}) {
        auto* t = b->LoadAsset<TextAsset>(c.query);
        ASSERT_NE(t, nullptr) << c.query;
        EXPECT_EQ(t->GetText(), c.text) << c.query;
    }
}

TEST_F(Bundles, SecondLoadOfTheSameBundleFails) {
    AssetBundle* b = AssetBundle::LoadFromFile(BundlePath("tpfemalea"));
    ASSERT_NE(b, nullptr);
    engine::Log::Capture cap;
    EXPECT_EQ(AssetBundle::LoadFromFile(BundlePath("tpfemalea")), nullptr);
    // The added "." names the same folder with different path text, so comparing the raw strings
    // would not catch this repeat.
    EXPECT_EQ(AssetBundle::LoadFromFile(BundlePath("tpfemalea") / "."), nullptr);
    EXPECT_EQ(AssetBundle::LoadFromFile("tpfemalea"), nullptr);  // relative to the bundle folder
    EXPECT_EQ(cap.Count(engine::Log::Level::Error), 3u);
    EXPECT_TRUE(cap.Contains("already loaded"));
    // The three refused loads neither add an entry nor disturb the bundle that was there first.
    EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles(), std::vector<AssetBundle*>{b});
}

TEST_F(Bundles, MissingOrBrokenBundlesGiveNullWithAnError) {
    engine::Log::Capture cap;
    EXPECT_EQ(AssetBundle::LoadFromFile(BundlePath("nobody")), nullptr);
    EXPECT_EQ(AssetBundle::LoadFromFile(BundlePath("broken")), nullptr);
    EXPECT_EQ(AssetBundle::LoadFromFile(""), nullptr);
    // A lower bound, since one broken bundle may log more than one error; the three calls must
    // give at least three between them.
    EXPECT_GE(cap.Count(engine::Log::Level::Error), 3u);
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

// No world step lies between losing the bundle and loading it again, so its registration must be
// gone as soon as Unload or DestroyImmediate returns.
TEST_F(Bundles, ABundleLoadsAgainStraightAfterItWentAway) {
    struct Case {
        const char* how;
        bool unload;
    };
    for (const Case c : {Case{"unloaded", true}, Case{"destroyed", false}}) {
        AssetBundle* b = AssetBundle::LoadFromFile(BundlePath("tpfemalea"));
        ASSERT_NE(b, nullptr) << c.how;
        if (c.unload)
            b->Unload(false);
        else
            engine::DestroyImmediate(b);
        AssetBundle* again = AssetBundle::LoadFromFile(BundlePath("tpfemalea"));
        EXPECT_NE(again, nullptr) << c.how;
        // Without this the second round's first load would be refused as already loaded.
        if (again) again->Unload(true);
    }
}

TEST_F(Bundles, UnloadKeepsOrDestroysItsAssets) {
    for (bool withObjects : {false, true}) {
        AssetBundle* b = AssetBundle::LoadFromFile(BundlePath("tpfemalea"));
        ASSERT_NE(b, nullptr);
        // These references turn false once their object is destroyed, so they can be tested after
        // Unload, when the raw pointer b may no longer be used.
        engine::Ref<AssetBundle> bundleRef(b);
        engine::Ref<GameObject> customer(b->LoadAsset<GameObject>("tpfemalea"));
        engine::Ref<TextAsset> portrait(b->LoadAsset<TextAsset>("portrait"));
        ASSERT_TRUE(customer && portrait);
        GameObject* copy = engine::Instantiate(customer.Get());
        b->Unload(withObjects);
        EXPECT_FALSE(bundleRef);
        EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
        // Unload(false) leaves both assets alive without their bundle; Unload(true) destroys them
        // with it.
        EXPECT_EQ(static_cast<bool>(customer), !withObjects);
        EXPECT_EQ(static_cast<bool>(portrait), !withObjects);
        EXPECT_TRUE(IsAlive(copy));  // copies in scenes are not the bundle's
        engine::DestroyImmediate(copy);
        // After Unload(false) the template has outlived its bundle, so the test destroys it before
        // the next round.
        if (customer) engine::DestroyImmediate(customer.Get());
    }
    // Unloaded, it loads again.
    EXPECT_NE(AssetBundle::LoadFromFile(BundlePath("tpfemalea")), nullptr);
}

TEST_F(Bundles, AsyncLoadsCompleteOnTheNextFrame) {
    auto req = AssetBundle::LoadFromFileAsync(BundlePath("tpfemalea"));
    ASSERT_TRUE(req);
    // The request exists at once but finishes in a world step, so the bundle is read only after
    // one has run.
    EXPECT_FALSE(req->IsDone());
    world->Step(1.f / 60);
    ASSERT_TRUE(req->IsDone());
    AssetBundle* b = req->GetAssetBundle();
    ASSERT_NE(b, nullptr);

    // Both requests start in the same frame, and the single step below completes them together.
    auto assetReq = b->LoadAssetAsync<TextAsset>("portrait");
    auto allReq = b->LoadAllAssetsAsync();
    EXPECT_FALSE(assetReq->IsDone());
    world->Step(1.f / 60);
    ASSERT_TRUE(assetReq->IsDone());
    ASSERT_NE(assetReq->GetAsset(), nullptr);
    EXPECT_EQ(assetReq->GetAsset()->GetName(), "Portrait");
    EXPECT_EQ(allReq->GetAllAssets().size(), 3u);

    engine::Log::Capture cap;
    auto missing = AssetBundle::LoadFromFileAsync(BundlePath("nobody"));
    world->Step(1.f / 60);
    // A failed load also ends as done, so code waiting on IsDone doesn't wait forever; it must
    // then check the bundle for null.
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->GetAssetBundle(), nullptr);
}

}  // namespace
}  // namespace contenttest

namespace contenttest {
namespace {

TEST_F(Bundles, ZippedBundlesLoadLikeFolders) {
    AssetBundle* b = AssetBundle::LoadFromFile(BundlePath("zipped.bundle"));
    ASSERT_NE(b, nullptr);
    // The bundle's name is the file name without ".bundle".
    EXPECT_EQ(b->GetName(), "zipped");
    EXPECT_EQ(b->GetAllAssetNames(), (std::vector<std::string>{"zipped.json", "notes/readme.txt"}));
    auto* customer = b->LoadAsset<GameObject>("zipped");
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->GetName(), "ZipCustomer");
    // Found as notes/readme.txt: the loose matching of folder, extension and case works in
    // archives as well.
    auto* readme = b->LoadAsset<TextAsset>("README");
    ASSERT_NE(readme, nullptr);
    EXPECT_EQ(readme->GetText(), "stored text stored text");
    EXPECT_EQ(customer->GetComponent<Recorder>()->notes.Get(), readme);
    engine::Log::Capture cap;
    EXPECT_EQ(AssetBundle::LoadFromFile(BundlePath("zipped.bundle")), nullptr);
    EXPECT_TRUE(cap.Contains("already loaded"));
}

TEST_F(Bundles, BrokenArchivesAreReported) {
    engine::Log::Capture cap;
    EXPECT_EQ(AssetBundle::LoadFromFile(BundlePath("truncated.bundle")), nullptr);
    EXPECT_TRUE(cap.Contains("Unable to open archive file"));
    // A damaged entry fails its checksum; the rest of the bundle still works.
    AssetBundle* b = AssetBundle::LoadFromFile(BundlePath("tampered.bundle"));
    ASSERT_NE(b, nullptr);
    // Only this lookup fails. The bundle itself opened, and its template still loads below.
    EXPECT_EQ(b->LoadAsset<TextAsset>("readme"), nullptr);
    EXPECT_TRUE(cap.Contains("fails its checksum"));
    EXPECT_NE(b->LoadAsset<GameObject>("zipped"), nullptr);
}

}  // namespace
}  // namespace contenttest

namespace contenttest {
namespace {

// Builds the record that ends a zip file: 4 signature bytes, 6 zero bytes, then count, directory
// size, directory offset and comment length, 22 bytes in all.
std::string EndRecord(uint16_t count, uint32_t dirSize, uint32_t dirOffset) {
    std::string s("PK\x05\x06", 4);
    s += std::string(6, '\0');
    // Zip numbers are stored low byte first. put32 sends its low half first for the same reason,
    // so 1000 (0x3E8) becomes E8 03 00 00.
    auto put16 = [&](uint16_t v) { s += static_cast<char>(v & 0xFF), s += static_cast<char>(v >> 8); };
    auto put32 = [&](uint32_t v) {
        put16(static_cast<uint16_t>(v & 0xFFFF)), put16(static_cast<uint16_t>(v >> 16));
    };
    put16(count);
    put32(dirSize);
    put32(dirOffset);
    // A comment length of zero makes this record the very end of the data.
    put16(0);
    return s;
}

TEST(ZipArchive, RefusesGarbageWithoutReadingOutOfBounds) {
    struct Case {
        const char* label;
        std::string bytes;
    };
    // Each row gets one step further. The out-of-bounds row claims 1000 bytes at offset 5000 in a
    // 22-byte file. 0xFFFF is the count that marks zip64. In the last row 46 bytes, the fixed size
    // of a directory header, do lie at offset 0, so only their content can be refused.
    for (const Case& c :
         {Case{"empty", ""}, Case{"short", "PK"}, Case{"text", std::string(100, 'x')},
          Case{"dir_out_of_bounds", EndRecord(1, 1000, 5000)}, Case{"zip64", EndRecord(0xFFFF, 0, 0)},
          Case{"dir_not_a_header", std::string(46, 'y') + EndRecord(1, 46, 0)}}) {
        // New for each row, so a filled string proves that this call wrote the reason.
        std::string error;
        EXPECT_EQ(engine::ZipArchive::FromBytes(c.bytes, error), nullptr) << c.label;
        EXPECT_FALSE(error.empty()) << c.label;
    }
    std::string error;
    // An end record alone is a valid archive with no entries, so it opens, and only reading a name
    // from it fails.
    auto empty = engine::ZipArchive::FromBytes(EndRecord(0, 0, 0), error);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->Names().empty());
    EXPECT_FALSE(empty->Read("x", error));
}

}  // namespace
}  // namespace contenttest
