// The UI root's panels per state, its captions and the in-level step bar.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "foundation/core/DebugSettings.h"
#include "foundation/helpers/FloatingText.h"
#include "foundation/text/TextManager.h"
#include "game/flow/Step.h"
#include "game/flow/Steps.h"
#include "game/scenes/SceneLoader.h"
#include "ui/EndOfGameScreen.h"
#include "ui/PolaroidWidget.h"
#include "ui/ScreenHelpers.h"
#include "ui/StepsWidget.h"
#include "ui/UIManager.h"

using Game::GameManager;

using screens::Formatted;
using screens::Show;

void UIManager::SubscribeScreens() {
    // Read once before any pulse has run. PulseProgression fades the graphic to zero alpha and
    // starts each pulse from this copy, so sampling later could pick up a faded colour.
    if (engine::ui::Graphic* p = pulseProgression.Get()) pulseProgressionDefaultColor = p->GetColor();
    WireMenuButtons();
    GameManager::OnStateChanged.Add(this, &UIManager::OnStateChanged);
    GameManager::OnShowLevel.Add(this, [this](int) { RefreshLevelUI(); });
    Game::Steps::OnInit.Add(this, &UIManager::OnInitSteps);
    Game::Steps::OnStepActivated.Add(this, &UIManager::OnStepActivated);
    Game::Steps::OnFinished.Add(this, &UIManager::OnFinishedSteps);
    Game::SceneLoader::OnBusy.Add(this, [this](int count) { OnBusy(count); });
    PolaroidWidget::OnPlay.Add(this, &UIManager::OnPolaroidPlay);
}

void UIManager::OnPolaroidPlay(int level) {
    // RefreshUI leaves this popup alone, so a state change would not close it.
    Show(polaroidsPopup, false);
    if (GameManager* gm = GameManager::inst) gm->CreateLevel(level, true, true);
}

void UIManager::OnBusy(int count) {
    // Nothing on the screens takes a tap while scenes load.
    if (engine::ui::GraphicRaycaster* r = inputs.Get()) r->SetEnabled(count == 0);
}

void UIManager::OnStateChanged(GameManager::State, GameManager::State) {
    // Floating texts never outlive the state they were shown in.
    if (FloatingText* texts = FloatingText::instance.Get()) texts->DisableAll();
    RefreshUI();
}

// The index is counted from zero and shown from one, so loaded level 4 reads as day 5. Without a
// GameManager the answer is 1.
int UIManager::GetLevelDay() const {
    GameManager* gm = GameManager::inst;
    if (!gm) return 1;
    return (GameManager::PriceOfferBoardMode ? gm->GetDay() : gm->GetLoadedLevel()) + 1;
}

// Works from the current state, not from the transition, so it can be called at any moment. A
// missing GameManager counts as Menu.
void UIManager::RefreshUI() {
    GameManager* gm = GameManager::inst;
    const GameManager::State state = gm ? gm->GetState() : GameManager::State::Menu;
    // Delayed calls belong to the state that scheduled them. Without this, an end screen still
    // waiting out endOfGameDelay would open over whatever state came next.
    CancelInvoke("EndOfGameInvoke");
    CancelInvoke("LoadNextLevelInvoke");
    if (skipPending_) {
        // The skip's build is called off with the state it was made in; input must not stay off with it.
        skipPending_ = false;
        if (engine::ui::GraphicRaycaster* r = inputs.Get()) r->SetEnabled(true);
    }
    if (engine::ui::Graphic* p = pulseProgression.Get()) {
        // A pulse runs two tweens, the scale on the transform and the colour on the graphic, so
        // both targets have to be completed before the graphic is hidden.
        engine::Tweens::Complete(p->GetTransform());
        engine::Tweens::Complete(p);
        p->GetGameObject()->SetActive(false);
    }
    Show(menu, state == GameManager::State::Menu);
    Show(shopUI, state == GameManager::State::Shop);
    Show(hud, state == GameManager::State::Playing);
    // Hidden in every state, EndOfGame included; there EndOfGameInvoke brings it up after the
    // delay.
    if (EndOfGameScreen* e = endOfGame.Get()) e->GetGameObject()->SetActive(false);
    if (state == GameManager::State::EndOfGame) Invoke("EndOfGameInvoke", endOfGameDelay);
    if (state == GameManager::State::Menu) {
        FreshIceSculptPanel();
        RefreshPlayButtons();
    }
    const auto* debugSettings = Ostrel::Core::DebugSettings::Instance();
    Show(debug, debugSettings && debugSettings->IsEnabled());
    Show(polaroids, gm && gm->GetCurrentLevel() >= minLevelForPolaroids);
    RefreshLevelUI();
    FreshClayBtn();
    if (engine::ui::Text* t = startText.Get())
        t->SetText(GameManager::isRepairSculptures ? "START" : "START\nDAY");
}

// Also runs on OnShowLevel, so the captions follow a newly shown level without a full RefreshUI.
// One caption belongs to Menu and the other to Playing; in the remaining states both are hidden
// but still get their text.
void UIManager::RefreshLevelUI() {
    GameManager* gm = GameManager::inst;
    const GameManager::State state = gm ? gm->GetState() : GameManager::State::Menu;
    const std::string caption = Formatted(levelTextFormatting, GetLevelDay());
    if (engine::ui::Text* t = levelText.Get()) {
        t->GetGameObject()->SetActive(state == GameManager::State::Menu);
        t->SetText(GameManager::isRepairSculptures ? "REPEATING\nCUSTOMER" : caption);
    }
    if (engine::ui::Text* t = levelTextGame.Get()) {
        t->GetGameObject()->SetActive(state == GameManager::State::Playing);
        t->SetText(GameManager::isRepairSculptures ? "REPATING\nCUSTOMER" : caption);
    }
}

void UIManager::EndOfGameInvoke() {
    if (EndOfGameScreen* e = endOfGame.Get()) e->GetGameObject()->SetActive(true);
}

// ---- step bar

void UIManager::OnInitSteps(Game::Steps* steps) {
    if (!steps) return;
    if (StepsWidget* w = stepsWidget.Get()) {
        // Five steps with ignoreLastStep make four entries. An empty list would give -1 there,
        // hence the clamp to 0.
        const int n = static_cast<int>(steps->steps.size()) - (ignoreLastStep ? 1 : 0);
        w->InitWith(std::max(0, n));
    }
}

void UIManager::OnStepActivated(Game::Steps* steps, int activeStep) {
    // Re-arms the completion pulse and event that UpdateProgressionBar fires once per activated
    // step.
    pulsedStep_ = false;
    // A null list or an index outside it gives a null step, which is treated below like a step
    // without progress.
    Game::Step* step = steps ? (activeStep >= 0 && activeStep < static_cast<int>(steps->steps.size())
                                    ? steps->steps[static_cast<size_t>(activeStep)].Get()
                                    : nullptr)
                             : nullptr;
    // This enabled flag is also what UpdateProgressionBar reads to decide whether the bar's root
    // is shown.
    if (engine::ui::Image* bar = stepProgression.Get()) bar->SetEnabled(step && step->showProgress);
    GameManager* gm = GameManager::inst;
    const bool vipLevel = gm && gm->GetLevelData() && gm->GetLevelData()->vip && !gm->isDryRun();
    Show(vip, vipLevel);
    StepsWidget* w = stepsWidget.Get();
    if (!w || !steps) return;
    const int last = static_cast<int>(steps->steps.size()) - 1;
    // The ignored last step has no entry of its own. With five steps and four entries, activating
    // index 4 bounces entry 3 and sets activeStep to 4, one past the end, the same finished mark
    // that OnFinishedSteps leaves.
    if (ignoreLastStep && activeStep == last) {
        w->Bounce(w->GetNumSteps() - 1);
        w->activeStep = w->GetNumSteps();
        return;
    }
    // The entry bounced is the step just left; index 0 has none before it.
    if (activeStep > 0) w->Bounce(activeStep - 1);
    w->activeStep = activeStep;
}

void UIManager::OnFinishedSteps(Game::Steps* steps) {
    StepsWidget* w = stepsWidget.Get();
    if (!w || !steps) return;
    const int c = steps->GetCurrentStepIndex();
    const int last = static_cast<int>(steps->steps.size()) - 1;
    // With ignoreLastStep, OnStepActivated has already bounced the final entry on reaching the
    // last step, so it is not bounced again here.
    if (c > 0 && (!ignoreLastStep || c < last)) w->Bounce(c - 1);
    w->activeStep = w->GetNumSteps();
}

void UIManager::LateUpdate() {
    UpdateProgressionBar();
}

// Moves the bar a fraction of the way to its target on each call. Outside play, or while scenes
// load, it returns early and leaves the bar and its root as they were.
void UIManager::UpdateProgressionBar() {
    GameManager* gm = GameManager::inst;
    if (!gm || !gm->isPlaying() || (Game::SceneLoader::inst && Game::SceneLoader::inst->isBusy())) return;
    Game::Steps* steps = gm->GetSteps();
    engine::ui::Image* bar = stepProgression.Get();
    // The comparison also holds for an index past the end and for an empty list.
    const bool onLast = steps && steps->GetCurrentStepIndex() >= static_cast<int>(steps->steps.size()) - 1;
    if (!bar || !bar->IsEnabled() || !steps || (ignoreLastStep && onLast)) {
        Show(stepsProgressionRoot, false);
        return;
    }
    Show(stepsProgressionRoot, true);
    Game::Step* step = steps->GetCurrentStep();
    if (!step) return;
    const float p = step->GetProgression();
    const float a = progressionToFillAmount.Evaluate(p);
    // A zero target is applied at once instead of eased, so a bar left full by the previous step
    // does not drain slowly into the new one. Completion is not checked on this path.
    if (a <= 0.f) {
        bar->SetFillAmount(a);
        return;
    }
    const float fill = bar->GetFillAmount();
    // From a fill of 0.2 with a target of 0.8 and a progressionLerp of 0.25, the next fill is
    // 0.35. The clamp keeps a larger factor from overshooting the target.
    bar->SetFillAmount(fill + (a - fill) * std::clamp(progressionLerp, 0.f, 1.f));
    // Tests the step's own progress, not the eased fill, so the pulse can start while the bar is
    // still catching up.
    if (p >= 1.f && !pulsedStep_) {
        PulseProgression();
        // Set before the event goes out: a subscriber that activates the next step resets the flag
        // through OnStepActivated, and setting it afterwards would undo that.
        pulsedStep_ = true;
        if (OnProgressionComplete.HasSubscribers()) OnProgressionComplete.Invoke(step);
    }
}

void UIManager::PulseProgression() {
    engine::ui::Graphic* g = pulseProgression.Get();
    if (!g) return;
    engine::Transform* t = g->GetTransform();
    // Finish an earlier pulse before anything is reset. Its tweens would otherwise keep writing
    // over the starting scale and colour, and its completion callback switches off the object that
    // is switched on below.
    engine::Tweens::Complete(t);
    engine::Tweens::Complete(g);
    g->GetGameObject()->SetActive(true);
    t->SetLocalScale(engine::Vec3(1.f));
    g->SetColor(pulseProgressionDefaultColor);
    engine::GameObject* go = g->GetGameObject();
    engine::DOScale(t, pulseProgressionScale, pulseProgressionDuration)
        .SetDelay(pulseProgressionDelay)
        .OnComplete([ref = engine::Ref<engine::GameObject>(go)] {
            // The object may be gone by the time the tween ends, so it is looked up through the
            // reference.
            if (engine::GameObject* o = ref.Get()) o->SetActive(false);
        });
    // Only alpha changes, so the graphic fades out in its own colour.
    engine::Color clear = pulseProgressionDefaultColor;
    clear.a = 0.f;
    engine::ui::DOColor(g, clear, pulseProgressionDuration)
        .SetDelay(pulseProgressionDelay)
        .SetEase(pulseProgressionColorEase);
}
