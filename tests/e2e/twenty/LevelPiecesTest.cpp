// Every later level of the table builds on the real content with a piece of its own on the turntable of
// its kind's step scene, and without an error line.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "tests/e2e/PlayScenario.h"
#include "tests/e2e/twenty/ExpectedLines.h"

namespace {

struct Row {
    const char* level;
    const char* scene;
    const char* piece;  // empty: the piece comes from the level's own step (the wheel, the ice block)
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << row.level;
}

class LevelPieces : public PlayScenario, public ::testing::WithParamInterface<Row> {
protected:
    LevelPieces() : PlayScenario("pieces") { Game::GameManager::StartLevelOverride = GetParam().level; }
    ~LevelPieces() override { Game::GameManager::StartLevelOverride.clear(); }
};

TEST_P(LevelPieces, BuildsWithItsOwnPiece) {
    const Row row = GetParam();
    engine::Log::Capture log;
    Game::Steps* steps = WaitForPlaying(row.level);
    ASSERT_NE(steps, nullptr) << row.level << " was not built";
    EXPECT_EQ(Game::GameManager::inst->GetLevelData()->scene, row.scene);
    const std::string piece = row.piece;
    engine::Transform* turntable = steps->root->GetTransform();
    if (!piece.empty()) {
        // The scene's piece of the kind's first level is gone; the level's own stands in its place.
        ASSERT_EQ(turntable->GetChildCount(), 1);
        engine::GameObject* on = turntable->GetChild(0)->GetGameObject();
        EXPECT_EQ(on->GetName(), piece);
        EXPECT_NE(on->GetComponentInChildren<SculptableMesh>(), nullptr);
    }
    Frames(30);
    for (const std::string& line : UnexpectedErrors(log.Lines()))
        ADD_FAILURE() << row.level << ": " << line;
}

INSTANTIATE_TEST_SUITE_P(Table, LevelPieces,
                         ::testing::Values(Row{"clown", "steps_molding_paint_place_body", "ClownPiece"},
                                           Row{"queen", "steps_molding_paint_place", "QueenPiece"},
                                           Row{"owl", "steps_clay_paint", ""}, Row{"bear", "steps_ice", ""},
                                           Row{"zombie", "steps_molding_paint_bake", "ZombiePiece"},
                                           Row{"mermaid", "steps_molding_lipfiller", "MermaidPiece"},
                                           Row{"wizard", "steps_molding_paint_place", "WizardPiece"},
                                           Row{"dino", "steps_clay_paint_wrap", "DinoPiece"},
                                           Row{"astronaut", "steps_molding_paint_place", "AstronautPiece"},
                                           Row{"vampire", "steps_molding_paint_bake", "VampirePiece"},
                                           // The first level of a kind keeps the scene's own piece.
                                           Row{"robot", "steps_molding_paint_place", "DecorHeadPiece"}),
                         [](const auto& info) { return std::string(info.param.level); });

}  // namespace
