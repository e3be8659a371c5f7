// The first level played headless on the real content pack: start-up, the molding level built and entered,
// scripted drags sculpting the head zone after zone until the step finishes by itself, the score, Next,
// and a screenshot of the sculpted head.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Image.h"
#include "engine/io/Paths.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/ClearNext.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/input/RotateOnDrag.h"
#include "steps/sculpting/core/MoldingStep.h"
#include "steps/sculpting/core/SculptableBrush.h"
#include "steps/sculpting/core/SculptableMesh.h"
#include "tests/e2e/ContentScenario.h"
#include "ui/Tutorial.h"

using Game::GameManager;

namespace {

class MoldingScenario : public ContentScenario {
protected:
    MoldingScenario() : ContentScenario("molding") {}
    // The tool's part of that name, anywhere under its tip.
    static engine::Transform* ToolPart(SculptableBrush* brush, const std::string& name) {
        engine::GameObject* tip = brush->tools[0].tip.Get();
        if (!tip) return nullptr;
        for (engine::Transform* t : tip->GetComponentsInChildren<engine::Transform>(true))
            if (t->GetGameObject()->GetName() == name) return t;
        return nullptr;
    }
    // How far the tool's blade end stays out of the face, along the tool (negative: inside it).
    static float BladeClearance(SculptableBrush* brush) {
        engine::Transform* blade = ToolPart(brush, "Blade");
        engine::MeshCollider* mc = brush->sculptableMesh->GetMeshCollider();
        if (!blade || !mc) return -1.f;
        const engine::Vec3 up = glm::normalize(blade->Up());
        const engine::Vec3 end = blade->GetPosition() + up * 0.045f;
        engine::RaycastHit hit;
        if (!mc->Raycast(engine::Ray(end - up * 0.5f, up), hit, engine::Physics::kInfinity)) return 1.f;
        return hit.distance - 0.5f;
    }
    static float HandleToBlade(SculptableBrush* brush) {
        engine::Transform* handle = ToolPart(brush, "Handle");
        engine::Transform* blade = ToolPart(brush, "Blade");
        return handle && blade ? glm::length(handle->GetPosition() - blade->GetPosition()) : -1.f;
    }
    // Start-up gate -> main -> the saved level (a new player goes straight into play).
    bool Boot() {
        if (!engine::SceneManager::LoadScene("start")) return false;
        return RunUntil(
            [] {
                return GameManager::inst && GameManager::inst->GetState() == GameManager::State::Playing &&
                       GameManager::inst->GetSteps() && GameManager::inst->GetSteps()->IsStarted();
            },
            60 * 20);
    }
};

TEST_F(MoldingScenario, SculptTheHeadUntilTheStepFinishesItself) {
    ASSERT_TRUE(Boot());
    GameManager* gm = GameManager::inst;
    EXPECT_EQ(gm->GetLevelData()->GetName(), "hulk");
    EXPECT_EQ(gm->GetLoadedScene(), "steps_molding");
    Game::Steps* steps = gm->GetSteps();
    auto* step = dynamic_cast<Game::MoldingStep*>(steps->GetCurrentStep());
    ASSERT_NE(step, nullptr);
    SculptableBrush* brush = step->sculptableBrush.Get();
    ASSERT_NE(brush, nullptr);
    SculptableMesh* mesh = brush->sculptableMesh.Get();
    ASSERT_NE(mesh, nullptr);
    ASSERT_TRUE(mesh->IsPrepared());
    const int vertices = mesh->GetMesh()->GetVertexCount();
    EXPECT_GE(vertices, 10000);
    EXPECT_LE(vertices, 30000);
    // Every zone the level asks for found its parts on the piece.
    int enabled = 0;
    for (const auto& z : brush->zones)
        enabled += z.enabled ? 1 : 0;
    EXPECT_EQ(enabled, 7);
    EXPECT_FLOAT_EQ(step->GetProgression(), 0.f);

    std::set<std::string> finishedZones;
    auto token = SculptableBrush::OnZoneFinished.Add([&](SculptableBrush::SculptZone* z) {
        if (z) finishedZones.insert(z->tag);
    });

    // Scripted drags: press in the middle, sweep a figure over the face, release; again and again.
    auto& feed = world_->GetInputFeed();
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    const engine::Vec2 c(w * 0.5f, h * 0.5f);
    int drags = 0;
    float lastProgression = 0.f;
    while (!mesh->isFinishingUp() && step->GetRawProgression() < 1.f && drags < 60) {
        ++drags;
        feed.PointerDown(c);
        Frame();
        const float phase = static_cast<float>(drags) * 0.7f;
        for (int f = 1; f <= 120 && !mesh->isFinishingUp(); ++f) {
            const float t = static_cast<float>(f) / 120.f * 6.2831853f;
            const engine::Vec2 p = c + engine::Vec2(std::sin(t * 2.f + phase) * w * 0.3f,
                                                    std::sin(t * 3.f + phase * 0.5f) * h * 0.25f);
            feed.PointerMove(p);
            Frame();
        }
        feed.PointerUp(c);
        Frame();
        EXPECT_GE(step->GetRawProgression(), lastProgression) << "progress never goes back";
        lastProgression = step->GetRawProgression();
    }
    SculptableBrush::OnZoneFinished.Remove(token);
    ASSERT_TRUE(mesh->isFinishingUp() || step->GetRawProgression() >= 1.f)
        << "progression " << step->GetRawProgression() << " after " << drags << " drags";
    printf("auto-complete after %d drags, zones finished: %zu\n", drags, finishedZones.size());
    EXPECT_GE(finishedZones.size(), 1u);
    // The step finished by itself: the finish-up, the brush off, only Next.
    EXPECT_FLOAT_EQ(step->GetProgression(), 0.99999f);
    EXPECT_FALSE(brush->IsEnabled());
    auto* ui = step->GetGameObject()->GetComponentInChildren<Game::ClearAndNextUI>(true);
    ASSERT_NE(ui, nullptr);
    world_->RunFor(0.7f);
    EXPECT_FALSE(mesh->isFinishingUp());
    EXPECT_FLOAT_EQ(step->GetProgression(), 1.f);
    EXPECT_EQ(step->GetScore(), 100);
    for (float wgt : mesh->GetWeights())
        ASSERT_FLOAT_EQ(wgt, 1.f);
    ASSERT_NE(ui->next.Get(), nullptr);
    EXPECT_TRUE(ui->next->IsActiveSelf());
    EXPECT_TRUE(ui->IsNextMoved());
    // The finished face swelled under the tool: the tool is back at rest, out of it.
    EXPECT_GE(BladeClearance(brush), 0.f);
    // A hint turned on over a finished step goes at once.
    auto* hint = step->GetGameObject()->GetComponentInChildren<Game::Tutorial>(true);
    ASSERT_NE(hint, nullptr);
    hint->GetGameObject()->SetActive(true);
    Frame();
    EXPECT_FALSE(hint->GetGameObject()->IsActiveSelf());

    // The sculpted head on screen.
    const std::string shot = (dataDir_ / "sculpted_head.png").string();
    // Face the camera again for the picture.
    if (auto* rod = steps->rotateOnDrag.Get()) {
        rod->SetEnabled(false);
        rod->Reset(true);
    }
    display_ = engine::Display::CreateHeadless(540, 960);
    Frame();
    Frame();
    if (display_->IsNull()) {
        ADD_FAILURE() << "no headless GL device for the screenshot";
    } else {
        ASSERT_TRUE(display_->SaveScreenshot(shot));
        auto img = engine::Image::Load(shot);
        ASSERT_TRUE(img.has_value());
        // The middle of the screen shows the clay head, not the background.
        const auto px = [&](int x, int y) {
            const size_t i = (static_cast<size_t>(y) * img->width + x) * 4;
            return engine::Vec3(img->pixels[i], img->pixels[i + 1], img->pixels[i + 2]);
        };
        const engine::Vec3 centre = px(img->width / 2, img->height / 2);
        const engine::Vec3 corner = px(4, 4);
        EXPECT_GT(glm::length(centre - corner), 20.f) << "the head is not on screen";
        if (const char* keep = std::getenv("SCULPT_E2E_SHOT"))
            std::filesystem::copy_file(shot, keep, std::filesystem::copy_options::overwrite_existing);
    }

    // A tap on the Next button ends the level's steps; the press does not reach the piece.
    auto* rt = ui->next->GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rt, nullptr);
    const auto corners = rt->GetWorldCorners();
    const engine::Vec2 button((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
    feed.PointerDown(button);
    Frame();
    feed.PointerUp(button);
    Frame();
    ASSERT_TRUE(RunUntil([&] { return gm->GetState() != GameManager::State::Playing; }, 60 * 10));
    EXPECT_EQ(gm->GetState(), GameManager::State::EndOfGame);
    EXPECT_TRUE(step->isComplete());
    EXPECT_FALSE(brush->canSculpt);
}

// Tried in the desktop window as a new player would: a drag beside the head turns it with the finger and
// leaves the tool where it is; a stroke on the head moves the tool over it.
TEST_F(MoldingScenario, DraggingBesideTheHeadTurnsItWithTheFinger) {
    ASSERT_TRUE(Boot());
    Game::Steps* steps = GameManager::inst->GetSteps();
    auto* step = dynamic_cast<Game::MoldingStep*>(steps->GetCurrentStep());
    ASSERT_NE(step, nullptr);
    RotateOnDrag* rod = steps->rotateOnDrag.Get();
    ASSERT_NE(rod, nullptr);
    engine::GameObject* tip = step->sculptableBrush->tools[0].tip.Get();
    ASSERT_NE(tip, nullptr);
    world_->RunFor(1.f);  // the tool's bounce at the start is over
    engine::Camera* cam = engine::Camera::Main();
    const auto face = [&] {
        return cam->WorldToScreenPoint(rod->GetTransform()->TransformPoint(engine::Vec3(0, 0, -0.4f)));
    };
    auto& feed = world_->GetInputFeed();
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    struct Case {
        engine::Vec2 move;
        int axis;
    };
    for (Case c : {Case{{0.25f * w, 0}, 0}, Case{{-0.25f * w, 0}, 0}, Case{{0, 0.15f * h}, 1},
                   Case{{0, -0.15f * h}, 1}}) {
        const engine::Vec3 faceBefore = face();
        const engine::Vec3 tipBefore = tip->GetTransform()->GetPosition();
        const engine::Vec2 start(0.06f * w, 0.5f * h);  // beside the head
        feed.PointerDown(start);
        Frame();
        for (int f = 1; f <= 20; ++f) {
            feed.PointerMove(start + c.move * (static_cast<float>(f) / 20.f));
            Frame();
        }
        const float moved = face()[c.axis] - faceBefore[c.axis];
        EXPECT_GT(moved * c.move[c.axis], 0.f) << "the face went against the finger, axis " << c.axis;
        EXPECT_LT(glm::length(tip->GetTransform()->GetPosition() - tipBefore), 1e-3f) << "the tool moved";
        feed.PointerUp(start + c.move);
        world_->RunFor(1.f);
    }

    // On the head: the tool goes with the finger, in one piece, resting on the face and not in it.
    SculptableBrush* brush = step->sculptableBrush.Get();
    const float toolLength = HandleToBlade(brush);
    const engine::Vec2 centre(0.5f * w, 0.5f * h);
    const engine::Vec3 tipBefore = cam->WorldToScreenPoint(tip->GetTransform()->GetPosition());
    feed.PointerDown(centre);
    Frame();
    for (int f = 1; f <= 20; ++f) {
        feed.PointerMove(centre + engine::Vec2(0.1f * w * static_cast<float>(f) / 20.f, 0));
        Frame();
        EXPECT_NEAR(HandleToBlade(brush), toolLength, 1e-4f) << "the handle came off the blade";
        EXPECT_GE(BladeClearance(brush), 0.f) << "the blade is in the face, frame " << f;
    }
    EXPECT_LT(BladeClearance(brush), 0.05f) << "the tool does not reach the face";
    EXPECT_GT(cam->WorldToScreenPoint(tip->GetTransform()->GetPosition()).x, tipBefore.x);
    feed.PointerUp(centre + engine::Vec2(0.1f * w, 0));
    Frame();
}

}  // namespace

namespace {

TEST_F(MoldingScenario, TheHintShowsWhileThePlayerWaitsAndGoesWithTheFirstStroke) {
    ASSERT_TRUE(Boot());
    auto* step = dynamic_cast<Game::MoldingStep*>(GameManager::inst->GetSteps()->GetCurrentStep());
    ASSERT_NE(step, nullptr);
    auto* hint = step->GetGameObject()->GetComponentInChildren<Game::Tutorial>(true);
    ASSERT_NE(hint, nullptr);
    engine::GameObject* bubble = hint->group.Get() ? hint->group->GetGameObject() : nullptr;
    ASSERT_NE(bubble, nullptr);
    world_->RunFor(2.f);
    EXPECT_TRUE(bubble->IsActiveInHierarchy());
    auto& feed = world_->GetInputFeed();
    const engine::Vec2 c(engine::Screen::Width() * 0.5f, engine::Screen::Height() * 0.5f);
    feed.PointerDown(c);
    Frame();
    feed.PointerMove(c + engine::Vec2(40, 20));
    Frame();
    feed.PointerUp(c);
    Frame();
    EXPECT_FALSE(hint->GetGameObject()->IsActiveSelf());
    world_->RunFor(2.f);
    EXPECT_FALSE(bubble->IsActiveInHierarchy()) << "the hint stays away once the player has started";
}

}  // namespace
