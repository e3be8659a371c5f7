/*
 * Backs one icon of the level selection. Init ties it to a level index and sets its picture and
 * type, and UpdateState draws the picked and done marks from LevelSelectionManager. A tap passes
 * the time guard in OnClick and reaches Enter, which stores the pick and builds the level. The
 * marks are read at Init and on enable, so a pick that changes while the icon is visible needs
 * another UpdateState call.
 */
#include "meta/LevelIconItem.h"

#include <algorithm>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture2D.h"
#include "engine/time/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelData.h"
#include "game/stage/Customers.h"
#include "meta/LevelSelectionManager.h"

using Game::GameManager;

namespace {
bool Contains(const std::vector<int>& v, int i) {
    return std::find(v.begin(), v.end(), i) != v.end();
}
}  // namespace

void LevelIconItem::Awake() {
    button = GetComponent<engine::ui::Button>();
    // The guard starts running here, so early taps are dropped too: after Awake at 10.0 s, a tap
    // at 10.6 is ignored and one at 11.0 is taken.
    lastClickTime = engine::Time::RealtimeSinceStartupAsDouble();
}

void LevelIconItem::Start() {
    // Registered under this as its key, which lets OnDestroy remove this icon's listener and leave
    // others alone.
    if (engine::ui::Button* b = button.Get()) b->onClick.Add(this, [this] { OnClick(); });
}

void LevelIconItem::OnDestroy() {
    if (engine::ui::Button* b = button.Get()) b->onClick.RemoveAll(this);
}

engine::Texture* LevelIconItem::GetSprite() const {
    const engine::ui::RawImage* i = icon.Get();
    return i ? i->GetTexture() : nullptr;
}

void LevelIconItem::Init(const Game::LevelData* levelData, int index) {
    // The picture is found by the object's name, so the object must be named after it. If nothing
    // loads, the icon keeps its present texture.
    if (engine::ui::RawImage* i = icon.Get())
        if (auto* pic = engine::Resources::Load<engine::Texture2D>("LevelSelectionScreen/photo/" +
                                                                   GetGameObject()->GetName()))
            i->SetTexture(pic);
    myIndex = index;
    const bool ice = levelData && levelData->levelMode == Game::ELevelMode::Ice_Sculpt;
    // VIP wins over ice: a VIP ice level gets the vip type and no ice effect.
    if (levelData && levelData->vip)
        m_levelType = LevelType::vip;
    else
        m_levelType = ice ? LevelType::ice : LevelType::normal;
    // ice is true only when levelData is set, so testing it first guards the two reads after it.
    if (engine::GameObject* e = effectIcon.Get())
        e->SetActive(ice && !levelData->vip && levelData->isShowIceUI);
    UpdateState();
}

void LevelIconItem::UpdateState() {
    const LevelSelectionManager* sel = LevelSelectionManager::inst;
    const bool picked = sel && sel->SelectionScreenLevel == myIndex;
    if (engine::GameObject* p = pickOn.Get()) p->SetActive(picked);
    GetTransform()->SetLocalScale(engine::Vec3(picked ? 1.15f : 1.f));
    isComplete = sel && Contains(sel->levelCompleteData.levelComplete, myIndex);
    if (engine::GameObject* c = complete.Get()) c->SetActive(isComplete);
}

void LevelIconItem::OnClick() {
    const double now = engine::Time::RealtimeSinceStartupAsDouble();
    if (now - lastClickTime < kTapGuardSeconds) return;
    // Only an accepted tap moves the time, so steady tapping still gets through once the guard has
    // run out.
    lastClickTime = now;
    Enter();
}

void LevelIconItem::Enter() {
    GameManager* gm = GameManager::inst;
    LevelSelectionManager* sel = LevelSelectionManager::inst;
    if (!gm || !sel) return;
    if (Game::Customers* c = gm->GetCustomers()) c->SayByeAndGo(true, true, true, true, true, true);
    sel->showScreen = true;
    sel->isSelected = true;
    // CreateLevel is given no index, so the pick is stored before it is called.
    sel->SelectionScreenLevel = myIndex;
    gm->CreateLevel(GameManager::SequenceMode::Play);
}

// button and isComplete are not registered, as Awake and UpdateState fill them at run time.
ENGINE_TYPE(LevelIconItem, "LevelIconItem", engine::Component) {
    t.Field("m_levelType", &LevelIconItem::m_levelType);
    t.Field("icon", &LevelIconItem::icon);
    t.Field("pickOn", &LevelIconItem::pickOn);
    t.Field("complete", &LevelIconItem::complete);
    t.Field("effectIcon", &LevelIconItem::effectIcon);
    t.Field("myIndex", &LevelIconItem::myIndex);
}
ENGINE_ENUM(LevelType, "LevelType", {"normal", 0}, {"ice", 1}, {"vip", 2});
