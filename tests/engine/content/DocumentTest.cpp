/*
 * Tests the parser that turns content JSON into documents, and the helpers that resolve content
 * paths. A parse takes the text, a file name, the expected kind and a diagnostics collector, and
 * gives back an optional document. Document and errors are separate results: when only a part is
 * bad, both come back, so the tests check each. Every error checked in detail names its file, and
 * those from parsing also carry a pointer to the spot in the JSON. The content root is shared by
 * the whole program, so the test that changes it also puts it back.
 */
#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/content/Document.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TEST(Document, ParsesSceneTree) {
    const char* text = R"({"format":"scene","objects":[
        {"name":"Root","id":"root","active":false,"tag":"Player","layer":3,
         "transform":{"position":[1,2,3],"rotation":[0,90,0],"scale":[2,2,2]},
         "components":[{"type":"Spin","id":"spin","enabled":false,"fields":{"speed":2}}],
         "children":[{"name":"Child"},{"template":"Popups/A","overrides":{"":{"X":{"v":1}}}}]}]})";
    ContentDiagnostics diag;
    auto doc = ParseDocument(text, "scenes/test.json", DocumentKind::Scene, diag);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(diag.Empty());
    // The text has no name of its own; this one comes from the file name, scenes/test.json.
    EXPECT_EQ(doc->name, "test");
    ASSERT_EQ(doc->objects.size(), 1u);
    const ObjectNode& root = doc->objects[0];
    EXPECT_EQ(root.name, "Root");
    EXPECT_EQ(root.id, "root");
    EXPECT_EQ(root.active, false);
    EXPECT_EQ(root.tag, "Player");
    EXPECT_EQ(root.layer, 3);
    EXPECT_EQ(root.position, nlohmann::json::array({1, 2, 3}));
    ASSERT_EQ(root.components.size(), 1u);
    EXPECT_EQ(root.components[0].type, "Spin");
    EXPECT_FALSE(root.components[0].enabled);
    EXPECT_EQ(root.components[0].fields["speed"], 2);
    // Pointers count from zero, following the place in the source text, so an error found later
    // can still name the spot.
    EXPECT_EQ(root.components[0].pointer, "/objects/0/components/0");
    ASSERT_EQ(root.children.size(), 2u);
    // This child has no name, only a template path and overrides, and still parses without an
    // error.
    EXPECT_EQ(root.children[1].templatePath, "Popups/A");
    EXPECT_EQ(root.children[1].pointer, "/objects/0/children/1");
}

// One row of the table below. The text is parsed as a scene, and a usable document together with
// an error is a normal outcome.
struct BrokenCase {
    const char* label;
    const char* text;
    bool usable;             // a partial document comes back
    const char* pointer;     // of the first error
    const char* reasonPart;  // part of its reason
};

class BrokenDocument : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenDocument, ReportsWhereAndWhy) {
    const BrokenCase& c = GetParam();
    ContentDiagnostics diag;
    auto doc = ParseDocument(c.text, "scenes/broken.json", DocumentKind::Scene, diag);
    EXPECT_EQ(doc.has_value(), c.usable);
    // Stops the test here if there are no errors, because the lines below read the first one.
    ASSERT_FALSE(diag.Empty());
    EXPECT_EQ(diag.Errors()[0].file, "scenes/broken.json");
    EXPECT_EQ(diag.Errors()[0].pointer, c.pointer);
    // Only a part of the reason is compared, so the wording around it can change without breaking
    // the table.
    EXPECT_NE(diag.Errors()[0].reason.find(c.reasonPart), std::string::npos) << diag.Errors()[0].reason;
}

// The rows show where the parser gives up. Malformed JSON, a top level that isn't an object, and
// an absent or wrong format yield no document; a fault further down yields a partial one. An empty
// pointer means the whole text. Labels become test names, so they must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenDocument,
    ::testing::Values(
        BrokenCase{"bad_json", R"({"format":"scene","objects":[)", false, "", "malformed JSON"},
        BrokenCase{"not_object", R"([1,2])", false, "", "expected a document object"},
        BrokenCase{"no_format", R"({"objects":[]})", false, "/format", "missing document format"},
        BrokenCase{"wrong_kind", R"({"format":"bundle","assets":[]})", false, "/format", "expected a scene"},
        BrokenCase{"objects_not_array", R"({"format":"scene","objects":{}})", true, "/objects",
                   "expected an array"},
        BrokenCase{"name_not_string", R"({"format":"scene","objects":[{"name":5}]})", true, "/objects/0/name",
                   "expected string"},
        BrokenCase{"component_without_type", R"({"format":"scene","objects":[{"components":[{}]}]})", true,
                   "/objects/0/components/0/type", "missing component type"},
        BrokenCase{"bad_position", R"({"format":"scene","objects":[{"transform":{"position":[1,"a",3]}}]})",
                   true, "/objects/0/transform/position", "array of 3 numbers"},
        BrokenCase{"layer_range", R"({"format":"scene","objects":[{"layer":40}]})", true, "/objects/0/layer",
                   "out of range"},
        BrokenCase{"layer_just_above", R"({"format":"scene","objects":[{"layer":32}]})", true,
                   "/objects/0/layer", "out of range"},
        BrokenCase{"layer_negative", R"({"format":"scene","objects":[{"layer":-1}]})", true,
                   "/objects/0/layer", "out of range"},
        BrokenCase{"slash_in_key",
                   R"({"format":"scene","objects":[{"children":[{"components":[{"type":1}]}]}]})", true,
                   "/objects/0/children/0/components/0/type", "expected string"}),
    [](const auto& info) { return std::string(info.param.label); });

// Together with the rows for 32 and -1 in the table, this fixes the valid range at 0 to 31, both
// ends included.
TEST(Document, BothEndLayersAreKept) {
    ContentDiagnostics diag;
    auto doc = ParseDocument(R"({"format":"scene","objects":[{"layer":0},{"layer":31}]})", "scenes/l.json",
                             DocumentKind::Scene, diag);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(diag.Errors().empty());
    ASSERT_EQ(doc->objects.size(), 2u);
    EXPECT_EQ(doc->objects[0].layer, 0);
    EXPECT_EQ(doc->objects[1].layer, 31);
}

TEST(Document, BrokenPartsAreLeftOutButTheRestStays) {
    const char* text = R"({"format":"scene","objects":[{"name":"A"}, 7, {"name":"B","components":[
        {"type":"X"}, "nope", {"type":"Y","fields":[]}]}]})";
    ContentDiagnostics diag;
    auto doc = ParseDocument(text, "scenes/p.json", DocumentKind::Scene, diag);
    ASSERT_TRUE(doc);
    // The 7 is dropped and the list closes up, so B, third in the text, is at index 1.
    ASSERT_EQ(doc->objects.size(), 2u);
    EXPECT_EQ(doc->objects[1].name, "B");
    // X and Y stay and "nope" goes. Y survives although its fields are an array, since only the
    // fields are at fault.
    EXPECT_EQ(doc->objects[1].components.size(), 2u);
    // One error each for the 7, for "nope" and for Y's fields.
    EXPECT_EQ(diag.Errors().size(), 3u);
}

TEST(Document, MissingFileIsReported) {
    ContentDiagnostics diag;
    auto doc = LoadDocument(Content::Root() / "scenes" / "no_such_scene.json", DocumentKind::Scene, diag);
    EXPECT_FALSE(doc);
    ASSERT_EQ(diag.Errors().size(), 1u);
    // The path is reported relative to the content root, so the message doesn't depend on where
    // the content lies.
    EXPECT_EQ(diag.Errors()[0].file, "scenes/no_such_scene.json");
    EXPECT_TRUE(diag.Contains("not found"));
}

TEST(Document, BundleManifestKeepsOrderAndDefaultsNames) {
    ContentDiagnostics diag;
    auto doc =
        ParseDocument(R"({"format":"bundle","assets":[{"file":"b/Zed.json"},{"name":"a","file":"a.png"}]})",
                      "m.json", DocumentKind::Bundle, diag);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->bundleAssets.size(), 2u);
    // Without a name the entry takes its file name, less folder and extension: "b/Zed.json" gives
    // "Zed". It also stays ahead of "a", so the list isn't sorted.
    EXPECT_EQ(doc->bundleAssets[0].name, "Zed");
    EXPECT_EQ(doc->bundleAssets[1].name, "a");
}

TEST(Content, JoinInsideRefusesEscapes) {
    EXPECT_TRUE(Content::JoinInside("/base", "a/b.json"));
    EXPECT_FALSE(Content::JoinInside("/base", "../etc/passwd"));
    // Steps into a, back to the base, then one above it. A check of the first part alone would let
    // this through.
    EXPECT_FALSE(Content::JoinInside("/base", "a/../../x"));
    // Joining an absolute path with the filesystem library drops the base, so this must be refused
    // too.
    EXPECT_FALSE(Content::JoinInside("/base", "/etc/passwd"));
}

TEST(Content, SetRootOverridesAndResets) {
    auto before = Content::Root();
    Content::SetRoot("/tmp/elsewhere");
    EXPECT_EQ(Content::Root(), std::filesystem::path("/tmp/elsewhere"));
    // The folder follows the new root at once, so it can't be a value kept from before.
    EXPECT_EQ(Content::ScenesDir(), std::filesystem::path("/tmp/elsewhere/scenes"));
    // An empty path means the default root, not an empty one.
    Content::SetRoot({});
    EXPECT_EQ(Content::Root(), before);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A data asset needs a type; its fields, when given, must be an object.
TEST(Document, DataAssetsNeedATypeAndFieldsObject) {
    struct Case {
        const char* what;
        const char* text;
        bool usable;
        const char* reasonPart;  // null: no error
    };
    const Case cases[] = {
        {"typed", R"({"format":"asset","type":"Price","fields":{"coins":3}})", true, nullptr},
        {"no type", R"({"format":"asset","fields":{}})", false, "missing data asset type"},
        {"empty type", R"({"format":"asset","type":""})", false, nullptr},
        {"type not a string", R"({"format":"asset","type":7})", false, "expected string"},
        {"fields not an object", R"({"format":"asset","type":"Price","fields":[1]})", true,
         "expected an object of fields"},
    };
    for (const Case& c : cases) {
        ContentDiagnostics diag;
        auto doc = ParseDocument(c.text, "resources/price.json", DocumentKind::Asset, diag);
        EXPECT_EQ(doc.has_value(), c.usable) << c.what;
        // A named reason must appear. A usable row without one must have no errors at all. The
        // empty type has neither, so there only the absence of a document is checked.
        if (c.reasonPart) {
            EXPECT_TRUE(diag.Contains(c.reasonPart)) << c.what;
        } else if (c.usable) {
            EXPECT_TRUE(diag.Empty()) << c.what;
        }
        // Guards the checks above: if Contains said yes to every text, they would prove nothing.
        EXPECT_FALSE(diag.Contains("no such reason")) << c.what;
    }
    ContentDiagnostics diag;
    auto doc = ParseDocument(cases[0].text, "resources/price.json", DocumentKind::Asset, diag);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(doc->assetType, "Price");
    // The fallback 0 differs from the expected 3, so a lost field fails the test.
    EXPECT_EQ(doc->assetFields.value("coins", 0), 3);
}

TEST(Content, AFatalErrorIsLoggedAndRemembered) {
    engine::Log::Capture log;
    Content::ReportFatalError("level list unreadable");
    // The flag is a second result beside the log line, for code that asks after the report was
    // made.
    EXPECT_TRUE(Content::HadFatalError());
    EXPECT_TRUE(log.Contains(engine::Log::Level::Error, "level list unreadable"));
}

}  // namespace
}  // namespace engine
