/*
 * Runs the layer check on small trees written to the temp directory, then on the game's own
 * sources. The fixture starts from a tree that passes; a case then writes a file or changes the
 * options and reads the outcome, mostly through Describe, where an empty string means no findings.
 * The two cases on the real tree share the order but not the allowed list: one passes it and
 * expects silence, the other leaves it out so that the excused edges show up and can be matched.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/layering/KnownDebt.h"
#include "tests/layering/LayerCheck.h"

namespace fs = std::filesystem;
using layering::Check;
using layering::Describe;
using layering::Options;

namespace {

// A tiny tree: low/a and high/b, each a module; files are written as the case needs them.
class FixtureTree : public ::testing::Test {
protected:
    FixtureTree() {
        // The process id and the test's name keep runs side by side out of each other's tree.
        root_ = fs::temp_directory_path() / ("layering_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        // No folder here stands for engine_core, so a dependency on a module outside the tree must
        // pass without a finding.
        Write("low/a/CMakeLists.txt", "game_module(low_a DEPS engine_core)\n");
        Write("low/a/A.h", "#pragma once\n#include <vector>\n");
        Write("low/c/CMakeLists.txt", "game_module(low_c DEPS low_a)\n");
        Write("low/c/C.h", "#pragma once\n#include \"low/a/A.h\"\n");
        Write("high/b/CMakeLists.txt", "game_module(high_b DEPS low_a\n    low_c)\n");
        Write("high/b/B.cpp", "#include \"high/b/B.h\"\n#include \"low/a/A.h\"\n");
        Write("high/b/B.h", "#pragma once\n");
        options_.layers = {{"low", 0}, {"high", 1}};
    }
    ~FixtureTree() override { fs::remove_all(root_); }

    // Writing a path again replaces its text, which the CMakeLists case relies on. The temporary
    // stream closes at the end of the statement, so the text is on disk before Check reads it.
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel) << text;
    }

    fs::path root_;
    Options options_;
};

TEST_F(FixtureTree, DownwardIncludesAndDepsPass) {
    EXPECT_EQ(Describe(Check(root_, options_)), "");
}

TEST_F(FixtureTree, UpwardIncludeNamesFileAndLine) {
    Write("low/a/A.cpp", "#include \"low/a/A.h\"\n\n#include \"high/b/B.h\"\n");
    const auto findings = Check(root_, options_);
    ASSERT_FALSE(findings.empty());
    EXPECT_EQ(findings.front().where, "low/a/A.cpp:3");
    EXPECT_NE(findings.front().what.find("high/b/B.h"), std::string::npos) << Describe(findings);
}

TEST_F(FixtureTree, UpwardModuleDependencyIsReported) {
    // No include changes, so this finding can come only from the DEPS list.
    Write("low/a/CMakeLists.txt", "game_module(low_a DEPS engine_core high_b)\n");
    const std::string report = Describe(Check(root_, options_));
    EXPECT_NE(report.find("low/a/CMakeLists.txt:1: low_a depends on high_b"), std::string::npos) << report;
}

TEST_F(FixtureTree, CycleInOneLayerIsReportedWithAnEdgeEach) {
    Write("low/a/A.cpp", "#include \"low/c/C.h\"\n");
    const std::string report = Describe(Check(root_, options_));
    EXPECT_NE(report.find("modules in a cycle"), std::string::npos) << report;
    EXPECT_NE(report.find("low/a -> low/c (low/a/A.cpp:1)"), std::string::npos) << report;
    EXPECT_NE(report.find("low/c -> low/a"), std::string::npos) << report;
}

TEST_F(FixtureTree, SubLayerRanksOnItsOwn) {
    // low/c above low/a: the same top folder, but the finer layer holds.
    options_.layers.push_back({"low/c", 1});
    // Both folders also match the plain "low" layer of rank 0; if that one won, they would rank
    // alike and the include would pass.
    options_.layers.push_back({"low/a", 0});
    Write("low/a/A.cpp", "#include \"low/c/C.h\"\n");
    const std::string report = Describe(Check(root_, options_));
    EXPECT_NE(report.find("low/a/A.cpp:1: includes low/c/C.h: low/c is above low/a"), std::string::npos)
        << report;
}

TEST_F(FixtureTree, AllowedEdgeIsNotReported) {
    Write("low/a/A.cpp", "#include \"high/b/B.h\"\n");
    // high/b already includes low/a, so this edge would also close a cycle; the empty report means
    // the allowance covers that too.
    options_.allowed.push_back({"low/a", "high/b"});
    EXPECT_EQ(Describe(Check(root_, options_)), "");
}

TEST(GameTree, FollowsTheOrder) {
    Options o;
    o.layers = layering::GameOrder();
    o.allowed = layering::KnownDebt();
    const auto findings = Check(GAME_SOURCE_DIR, o);
    EXPECT_TRUE(findings.empty()) << Describe(findings);
}

// Each allowed edge still exists; one that is gone comes off the list so it cannot return unnoticed.
TEST(GameTree, KnownDebtIsStillNeeded) {
    Options o;
    o.layers = layering::GameOrder();
    const auto findings = Check(GAME_SOURCE_DIR, o);
    for (const layering::Allowed& a : layering::KnownDebt()) {
        // A cycle's finding carries several edges, so an entry counts as needed when any edge of
        // any finding matches both its ends.
        const bool found = std::any_of(findings.begin(), findings.end(), [&](const layering::Finding& f) {
            return std::any_of(f.edges.begin(), f.edges.end(),
                               [&](const layering::Allowed& e) { return e.from == a.from && e.to == a.to; });
        });
        EXPECT_TRUE(found) << a.from << " -> " << a.to << " no longer breaks the order; take it off the list";
    }
}

}  // namespace
