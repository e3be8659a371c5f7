/*
 * Fills the places in the scene with randomly drawn bidders, puts the piece or its picture on
 * show, then opens the offer screen and moves the bidders as that screen changes state. One index
 * runs through it all: the offer index sent by the screen also selects the bidder, its entry place
 * and its exit place. Start must subscribe and build the row before it opens the screen, because
 * the screen's first state change already makes bidder 0 talk. Walks and delays end later, so
 * their callbacks hold Refs and check them before use.
 */
#include "meta/GameAuctionSceneManager.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/Helpers.h"
#include "game/flow/GameManager.h"
#include "game/flow/Steps.h"
#include "game/items/ModelItem.h"
#include "game/scenes/BundlesShadersPatcher.h"
#include "game/scenes/ManageBundle.h"
#include "game/stage/CharacterEmotion.h"
#include "game/stage/Customer.h"
#include "meta/DisplayShelfUtility.h"

using Game::Customer;
using IdleType = AnimPlayer::Idle::Type;

void GameAuctionSceneManager::Start() {
    // Hidden until PlacePiece finds a shelf picture, so an auction level never shows an empty
    // frame beside the real piece.
    if (engine::MeshRenderer* r = displayShelf.Get()) r->GetGameObject()->SetActive(false);
    GameStartAuctionScreen::OnStateChange.Add(
        this, [this](auto from, auto to, int i) { OnStateChange(from, to, i); });
    PlacePiece();
    // Every place draws a different bidder.
    std::vector<std::string> pool = m_Bidder;
    std::vector<std::string> picked;
    // Drawing without putting back stops when either places or names run out: 4 places and 3 names
    // give 3 bidders, and the last place stays empty.
    for (size_t i = 0; i < m_BidInTrans.size() && !pool.empty(); ++i) {
        const int at = engine::Random::Range(0, static_cast<int>(pool.size()));
        picked.push_back(pool[static_cast<size_t>(at)]);
        pool.erase(pool.begin() + at);
    }
    for (size_t i = 0; i < picked.size(); ++i) {
        Customer* c = CreateBidder(picked[i], static_cast<int>(i));
        // A bidder that failed to load still takes its slot as null, so later bidders keep the
        // index of their place and offer.
        m_Bidders.emplace_back(c);
        if (!c) continue;
        engine::Transform* place = m_BidInTrans[i].Get();
        engine::Transform* t = c->GetTransform();
        // Local values are copied, so the bidder lands exactly on the place only if m_BidRoot is
        // also the parent of the places.
        if (place) {
            t->SetLocalPosition(place->GetLocalPosition());
            t->SetLocalRotation(place->GetLocalRotation());
            t->SetLocalScale(place->GetLocalScale());
        }
        if (m_LookAtTrans.Get()) c->Lookat(m_LookAtTrans->GetPosition(), true);
        // Bidder 0 is left out because the screen's first state change sends it to Talk, which
        // puts it into the idle itself after 2 s.
        if (i > 0) c->PlayIdle(IdleType::Idle, true, true, false);
        c->GetGameObject()->SetLayerRecursively(GetGameObject()->GetLayer());
    }
    GameStartAuctionScreen::Create(uiRoot.Get(), nullptr);
}

// OnStateChange is static and outlives this component, and the handler captured this, so it has to
// be removed here.
void GameAuctionSceneManager::OnDestroy() {
    GameStartAuctionScreen::OnStateChange.RemoveAll(this);
    if (engine::GameObject* s = m_Sculpt.Get()) engine::Destroy(s);
}

// Chooses between two sources: on an auction level the player's actual piece is moved into the
// scene, otherwise the picture of the shelf slot being sold goes onto displayShelf. With neither,
// nothing is shown and the bidding still runs.
void GameAuctionSceneManager::PlacePiece() {
    Game::GameManager* gm = Game::GameManager::inst;
    if (Game::GameManager::isAuctionLevel && gm && gm->GetSteps() && gm->GetSteps()->root.Get()) {
        engine::Transform* piece = gm->GetSteps()->root->GetTransform();
        // The piece itself is reparented, not a copy. Its old local placement means nothing under
        // the new parent, so position, rotation and scale are all reset.
        piece->SetParent(m_PieceRoot.Get() ? m_PieceRoot.Get() : GetTransform(), false);
        piece->SetLocalPosition(engine::Vec3(0.f));
        piece->SetLocalRotation(engine::Quaternion::Identity());
        piece->SetLocalScale(engine::Vec3(pieceScale));
        piece->GetGameObject()->SetLayerRecursively(GetGameObject()->GetLayer());
        return;
    }
    // -1 means that no shelf slot is up for sale.
    if (DisplayShelfUtility::auctionSlotId == -1) return;
    DisplayShelfSlotData* slot = DisplayShelfUtility::GetSlotData(DisplayShelfUtility::auctionSlotId);
    engine::Texture2D* picture = slot ? slot->iconTexture() : nullptr;
    engine::MeshRenderer* r = displayShelf.Get();
    if (!picture || !r) return;
    if (engine::Material* m = r->GetMaterial()) m->SetTexture("_MainTex", picture);
    r->GetGameObject()->SetActive(true);
}

// Loads the bidder's bundle, instantiates its first asset, makes sure it has a Customer and hangs
// a hidden speech bubble on it. Returns null if the bundle gives no usable object.
Customer* GameAuctionSceneManager::CreateBidder(const std::string& bundleName, int index) {
    const std::string path = ModelItem::GetAssetBundlePath(bundleName);
    engine::AssetBundle* bundle = path.empty() ? nullptr : Game::ManageBundle::LoadFromFile(path);
    auto assets = bundle ? bundle->LoadAllAssets<engine::GameObject>() : std::vector<engine::GameObject*>{};
    if (assets.empty() || !assets.front()) {
        engine::Log::Error("Coulnd't load customer bundle: " + path);
        // No ManageBundle component will take over this bundle, so the count is lowered here.
        if (bundle) Game::ManageBundle::AddRef(bundle, -1);
        return nullptr;
    }
    engine::GameObject* root =
        engine::Instantiate(assets.front(), m_BidRoot.Get() ? m_BidRoot.Get() : GetTransform());
    engine::Animator* animator = root->GetComponentInChildren<engine::Animator>(true);
    // The holder sits on the animator's object if there is one, otherwise on the root, and keeps
    // path, asset name and bundle with the instance.
    auto* holder = (animator ? animator->GetGameObject() : root)->AddComponent<Game::ManageBundle>();
    holder->path = path;
    holder->assetName = assets.front()->GetName();
    holder->SetBundle(bundle);
    Game::BundlesShadersPatcher::PatchShaders(root);
    Customer* c = root->GetComponentInChildren<Customer>(true);
    // A prefab that brings its own Customer keeps its own idles; customerIdles serves only a
    // Customer added here.
    if (!c) {
        c = root->AddComponent<Customer>();
        c->idles = customerIdles;
    }
    c->level = 0;
    // With root motion off the clips can't shift the bidder off its place; WalkTo does the moving.
    if (animator) animator->applyRootMotion = false;
    c->SetAnimator(animator, false);
    engine::Transform* bone =
        Brae::Helpers::Helpers::FindInChildren(root->GetTransform(), &lookAtResultTransform);
    if (engine::GameObject* tmpl = bubbleTemplate.Get()) {
        // Under the found bone the bubble follows the body's movement; a model with none of the
        // listed names carries it at its root.
        engine::Transform* under = bone ? bone : root->GetTransform();
        engine::GameObject* b = engine::Instantiate(tmpl, under, false);
        // The outer bidders' bubbles lean outwards so the row stays readable.
        engine::Vec3 offset = bubbleOffset;
        // With the default offset, bidders 0 and 1 get x = -0.3, and bidders from 2 on get x =
        // 0.3.
        if (index >= 2) offset.x = -offset.x;
        b->GetTransform()->SetLocalPosition(offset);
        b->GetTransform()->SetLocalScale(bubbleScale);
        for (auto* canvas : b->GetComponentsInChildren<engine::ui::Canvas>(true))
            canvas->SetWorldCamera(m_Camera.Get());
        auto* e = b->GetComponentInChildren<Game::CharacterEmotion>(true);
        if (e) {
            e->currentEmotionText.clear();
            e->currentEmotion = Game::CharacterEmotion::Type::Text;
        }
        // Stays hidden until Talk shows it for this bidder's offer.
        b->SetActive(false);
        m_CharacterEmotions.emplace_back(e);
    } else {
        // An empty entry keeps this list as long as words_, which is why Talk can check one size
        // and index both.
        m_CharacterEmotions.emplace_back();
    }
    words_.emplace_back();
    return c;
}

// Null for an index out of range, a failed load, a destroyed bidder, or a bidder without an exit
// place, since Valid also checks m_BidOutTrans. Callers need just the one null check.
Customer* GameAuctionSceneManager::Bidder(int i) const {
    return Valid(i) && i < static_cast<int>(m_Bidders.size()) ? m_Bidders[static_cast<size_t>(i)].Get()
                                                              : nullptr;
}

const std::string& GameAuctionSceneManager::LastWord(int i) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string none;
    return i >= 0 && i < static_cast<int>(words_.size()) ? words_[static_cast<size_t>(i)] : none;
}

bool GameAuctionSceneManager::Valid(int index) const {
    return index >= 0 && index < static_cast<int>(m_BidOutTrans.size()) &&
           index < static_cast<int>(m_Bidders.size());
}

// Turns a screen change into stage moves. With four offers, going from offer 0 to 1 makes bidder 1
// talk and bidder 0 walk out. At the very first call index is 0, and Leave(-1) does nothing.
void GameAuctionSceneManager::OnStateChange(GameStartAuctionScreen::State from,
                                            GameStartAuctionScreen::State to, int index) {
    using S = GameStartAuctionScreen::State;
    if (to != S::Double_Accept) {
        Talk(index);
        // Offers come one at a time in order, so the previous bidder is the only one that still
        // has to go.
        Leave(index - 1);
    } else if (from == S::Best_Accept && index != lastIndex) {
        ComeBack(index);
        Leave(lastIndex);
    } else {
        Clap(index);
        // Bidders before lastIndex left as their offers were passed over, so only those who
        // haven't had their turn are sent off. A sale at offer 1 of four dismisses 2 and 3.
        for (int i = std::max(0, lastIndex); i < static_cast<int>(m_Bidders.size()); ++i)
            if (i != index) Leave(i);
    }
    lastIndex = index;
}

// Plays the talking clip and shows a random word in the bubble; the word is also kept for
// LastWord. Draws are independent, so two bidders may say the same one.
void GameAuctionSceneManager::Talk(int index) {
    Customer* c = Bidder(index);
    if (!c) return;
    c->PlayAnim(talkState, 1.f, true, 0.f, true, false);
    if (index < static_cast<int>(m_CharacterEmotions.size()))
        if (Game::CharacterEmotion* e = m_CharacterEmotions[static_cast<size_t>(index)].Get()) {
            e->GetGameObject()->SetActive(true);
            e->currentEmotion = Game::CharacterEmotion::Type::Text;
            words_[static_cast<size_t>(index)] =
                END_DES[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(END_DES.size())))];
            // The bubble looks its text up; "@" shows the word as it stands.
            e->currentEmotionText = "@" + words_[static_cast<size_t>(index)];
            e->RefreshUI();
        }
    // The bidder may be destroyed within the 2 s, so the delay holds a Ref and not the raw
    // pointer.
    engine::Tweens::DelayedCall(2.f, [ref = engine::Ref<Customer>(c)] {
        if (Customer* b = ref.Get()) b->PlayIdle(IdleType::Idle, true, true, false);
    });
}

// Hides the bubble and walks the bidder to its exit place, where it turns back to the look-at
// point. The bidder isn't destroyed, so ComeBack can fetch it again.
void GameAuctionSceneManager::Leave(int index) {
    Customer* c = Bidder(index);
    engine::Transform* out = Valid(index) ? m_BidOutTrans[static_cast<size_t>(index)].Get() : nullptr;
    if (!c || !out) return;
    if (index < static_cast<int>(m_CharacterEmotions.size()))
        if (Game::CharacterEmotion* e = m_CharacterEmotions[static_cast<size_t>(index)].Get())
            e->GetGameObject()->SetActive(false);
    engine::Ref<engine::Transform> look = m_LookAtTrans;
    c->Lookat(out->GetPosition(), false);
    c->WalkTo(out->GetPosition(), true, [ref = engine::Ref<Customer>(c), look] {
        if (Customer* b = ref.Get(); b && look.Get()) b->Lookat(look->GetPosition(), false);
    });
}

// Walks a departed bidder back to its entry place and cheers only on arrival, unlike Clap, whose
// bidder is still in place. The bubble hidden by Leave stays hidden.
void GameAuctionSceneManager::ComeBack(int index) {
    Customer* c = Bidder(index);
    engine::Transform* in = Valid(index) && index < static_cast<int>(m_BidInTrans.size())
                                ? m_BidInTrans[static_cast<size_t>(index)].Get()
                                : nullptr;
    if (!c || !in) return;
    engine::Ref<engine::Transform> look = m_LookAtTrans;
    // Copied into the callback, which therefore never touches this manager and may run after it is
    // gone.
    const std::string clap = clapState;
    c->WalkTo(in->GetPosition(), true, [ref = engine::Ref<Customer>(c), look, clap] {
        Customer* b = ref.Get();
        if (!b) return;
        if (look.Get()) b->Lookat(look->GetPosition(), false);
        b->PlayAnim(clap, 0.5f, true, 0.f, true, false);
        b->PlayIdle(IdleType::Happy, true, true, false);
    });
}

void GameAuctionSceneManager::Clap(int index) {
    Customer* c = Bidder(index);
    if (!c) return;
    if (m_LookAtTrans.Get()) c->Lookat(m_LookAtTrans->GetPosition(), false);
    c->PlayAnim(clapState, 0.5f, true, 0.f, true, false);
    c->PlayIdle(IdleType::Happy, true, true, false);
}

// Registers the fields set up in the scene. m_Bidders, m_CharacterEmotions, words_ and lastIndex
// are left out because they are built while the scene runs.
ENGINE_TYPE(GameAuctionSceneManager, "GameAuctionSceneManager", engine::Component) {
    using G = GameAuctionSceneManager;
    t.Field("m_LookAtTrans", &G::m_LookAtTrans);
    t.Field("uiRoot", &G::uiRoot);
    t.Field("m_Camera", &G::m_Camera);
    t.Field("m_BidRoot", &G::m_BidRoot);
    t.Field("m_PieceRoot", &G::m_PieceRoot);
    t.Field("m_BidInTrans", &G::m_BidInTrans);
    t.Field("m_BidOutTrans", &G::m_BidOutTrans);
    t.Field("m_Sculpt", &G::m_Sculpt);
    t.Field("customerIdles", &G::customerIdles);
    t.Field("bubbleTemplate", &G::bubbleTemplate);
    t.Field("bubbleOffset", &G::bubbleOffset);
    t.Field("bubbleScale", &G::bubbleScale);
    t.Field("displayShelf", &G::displayShelf);
    t.Field("m_Bidder", &G::m_Bidder);
    t.Field("lookAtResultTransform", &G::lookAtResultTransform);
    t.Field("talkState", &G::talkState);
    t.Field("clapState", &G::clapState);
    t.Field("pieceScale", &G::pieceScale);
}
