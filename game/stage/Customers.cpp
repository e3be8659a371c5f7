/*
 * Brings the level's customer on stage, from the asset bundle to the desk. Init picks the locator
 * for the finished piece, has InstantiateCustomer load and dress the model, then prepares the
 * speech bubble and the repair turntable. Play later schedules PlayInvoke, which walks the
 * customer to the desk and shows the bubble on arrival. The steps share currentCustomer,
 * currentEmotions and lookAt, so Init has to run before Play. A level whose bundle fails to load
 * goes on with currentCustomer empty, and PlayInvoke then does nothing.
 */
#include "game/stage/Customers.h"

#include "engine/anim/Animator.h"
#include "engine/content/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/io/Paths.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/Helpers.h"
#include "game/behaviours/SimpleUIAnimator.h"
#include "game/items/ModelItem.h"
#include "game/scenes/BundlesShadersPatcher.h"
#include "game/scenes/ManageBundle.h"
#include "game/stage/CameraBlender.h"
#include "game/stage/CharacterEmotion.h"
#include "game/stage/Customer.h"
#include "game/stage/Portrait.h"
#include "game/stage/StageHooks.h"
#include "game/stage/StudioSign.h"
#include "services/startup/switches/ABTest2_8_0.h"
#include "services/startup/switches/ABTest2_9_0.h"

namespace Game {

using Brae::Helpers::Helpers;
using IdleType = AnimPlayer::Idle::Type;

namespace {

// A null transform is skipped, so locators left unassigned in the content need no check at the
// call.
void SetActive(engine::Transform* t, bool on) {
    if (t) t->GetGameObject()->SetActive(on);
}

// Used for error texts: the names "TP L Hand" and "TK L Hand" become "TP L Hand, TK L Hand", and
// an empty list gives an empty string.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Overwrites the whole local pose after parenting, so nothing of the prefab's own position,
// rotation or scale survives. Both transforms must be non-null.
void PlaceLocal(engine::Transform* t, engine::Transform* parent, const engine::Vec3& pos,
                const engine::Vec3& euler, const engine::Vec3& scale) {
    t->SetParent(parent, false);
    t->SetLocalPosition(pos);
    t->SetLocalRotation(engine::Quaternion::Euler(euler));
    t->SetLocalScale(scale);
}

void DestroyNow(const engine::Ref<engine::GameObject>& go) {
    if (engine::GameObject* g = go.Get()) engine::DestroyImmediate(g);
}

}  // namespace

// The shelf pose has to be applied before the capture: ResetCamera goes back to what is captured
// here, so a later move would be lost at the first reset.
void Customers::Awake() {
    engine::Camera* c = cam.Get();
    if (!c) return;
    if (ABTest2_9_0::displayShelfEnable() && originTransDisplayShelf.Get()) {
        c->GetTransform()->SetLocalPosition(originTransDisplayShelf->GetLocalPosition());
        c->GetTransform()->SetLocalRotation(originTransDisplayShelf->GetLocalRotation());
    }
    defaultCameraSettings = CameraBlender::CaptureSettings(c);
}

// Resets the outcome of the last level, spawns the new customer and derives the state that depends
// on it. The repair turntable is handled even when no customer could be loaded.
void Customers::Init(int level, const std::string& customerResource, const std::string& request,
                     const engine::Color& requestColor, engine::Texture2D* portraitTexture,
                     const engine::Color& portraitBorderColor, bool isVip, bool gift, ELevelMode levelMode) {
    finished = false;
    numStars = -1;
    // Chosen once per level; PlaceOnResult, TakeResult and TurnHead all read this choice. Both
    // locators are hidden here, and PlaceOnResult switches the chosen one on when the piece is
    // presented.
    currentResultLocator = gift ? resultGiftLocator : resultLocator;
    SetActive(resultLocator.Get(), false);
    SetActive(resultGiftLocator.Get(), false);
    if (engine::GameObject* snow = snowFX.Get()) snow->SetActive(levelMode == ELevelMode::Ice_Sculpt);
    _CustomerResource = customerResource;
    currentCustomer = InstantiateCustomer(level, customerResource, customerStartLocator.Get(),
                                          portraitTexture, portraitBorderColor, isVip);
    // A missing bundle leaves the level without a customer; everything below needs one.
    if (Customer* c = currentCustomer.Get()) {
        // A model without a capsule collider counts as short. It is raised by shortCustomerOffset,
        // so with the default offset a start height of 0 becomes 1.6, and Lift repeats the same
        // offset for every later target position.
        shortCustomer = c->GetComponentInChildren<engine::CapsuleCollider>(true) == nullptr;
        if (shortCustomer)
            c->GetTransform()->SetPosition(c->GetTransform()->GetPosition() + shortCustomerOffset);
        // The bubble was attached below the customer by InstantiateCustomer, which is why it can
        // be found among the children.
        currentEmotions = c->GetComponentInChildren<CharacterEmotion>(true);
        PrepareBubble(request, requestColor, isVip);
    } else {
        currentEmotions = engine::Ref<CharacterEmotion>();
        shortCustomer = false;
    }
    CreateRepairSculpture();
}

// Fills the bubble before the customer walks in. On a repair level it is visible at once with its
// flag; otherwise it stays hidden until the arrival callback in PlayInvoke turns it on.
void Customers::PrepareBubble(const std::string& request, const engine::Color& requestColor, bool isVip) {
    CharacterEmotion* e = currentEmotions.Get();
    if (!e) return;
    if (StageHooks::RepairLevel()) {
        e->GetGameObject()->SetActive(true);
        e->currentEmotionText = request;
        if (engine::ui::Text* t = e->emotionText.Get()) t->SetColor(requestColor);
        if (engine::ui::Image* b = e->background.Get())
            b->SetColor(engine::Color(0.972549f, 0.87058824f, 1.f, 1.f));
        e->currentEmotion = CharacterEmotion::Type::Text;
        if (engine::GameObject* flag = e->RepairSculptures_flag.Get()) flag->SetActive(true);
        return;
    }
    if (engine::GameObject* flag = e->RepairSculptures_flag.Get()) flag->SetActive(false);
    // A VIP without a request says overrideVipSpeech. Any other customer keeps the request as it
    // is, even an empty one.
    const std::string said = (isVip && request.empty()) ? overrideVipSpeech : request;
    e->GetGameObject()->SetActive(false);
    if (!said.empty()) {
        e->currentEmotion = CharacterEmotion::Type::Text;
        e->currentEmotionText = said;
        if (engine::ui::Text* t = e->emotionText.Get()) t->SetColor(requestColor);
    } else {
        // With nothing to say the type is Idle, and the arrival callback, which shows only Text
        // bubbles, leaves the bubble hidden.
        e->currentEmotion = CharacterEmotion::Type::Idle;
    }
}

// Builds a complete customer from its bundle, or logs an error and returns null when the name is
// empty, the bundle doesn't load or its first asset is missing. The order matters: idles come
// before the animator set-up, and the layer before the props and the bubble.
Customer* Customers::InstantiateCustomer(int level, const std::string& customerResource,
                                         engine::Transform* spawnLocator, engine::Texture2D* portraitTexture,
                                         const engine::Color& portraitFrameColor, bool isVip) {
    const std::string path = ModelItem::GetAssetBundlePath(customerResource);
    engine::AssetBundle* bundle = customerResource.empty() ? nullptr : ManageBundle::LoadFromFile(path);
    std::vector<engine::GameObject*> assets =
        bundle ? bundle->LoadAllAssets<engine::GameObject>() : std::vector<engine::GameObject*>{};
    if (assets.empty() || !assets.front()) {
        engine::Log::Error("Coulnd't load customer bundle: " + path);
        // No holder takes the bundle over on this path, so its count is lowered by one here.
        if (bundle) ManageBundle::AddRef(bundle, -1);
        return nullptr;
    }
    engine::GameObject* root = engine::Instantiate(assets.front(), GetTransform());
    engine::Animator* animator = root->GetComponentInChildren<engine::Animator>(true);
    // The holder sits on the animator's object, or on the root when there is no animator, and ties
    // the bundle to the spawned customer.
    ManageBundle* holder = (animator ? animator->GetGameObject() : root)->AddComponent<ManageBundle>();
    holder->path = path;
    holder->assetName = assets.front()->GetName();
    holder->SetBundle(bundle);
    BundlesShadersPatcher::PatchShaders(root);
    Helpers::Teleport(root->GetTransform(), spawnLocator, false, engine::Vec3(0.f));

    Customer* customer = root->GetComponentInChildren<Customer>(true);
    if (!customer) {
        // Only a model without its own Customer component receives the stage's idles; a prefab
        // that brings one keeps the idles set there.
        customer = root->AddComponent<Customer>();
        customer->idles = customerIdles;
    }
    SetUpAnimator(customer, animator, level);
    // Applied before the portrait, the VIP prop and the bubble are attached, so those keep the
    // layers of their own prefabs. An empty name or a negative layer leaves the model's layers
    // alone.
    if (const int layer = engine::LayerMask::NameToLayer(customerLayer); !customerLayer.empty() && layer >= 0)
        root->SetLayerRecursively(layer);
    if (portraitTexture && portraitPrefab.Get()) AttachPortrait(root, portraitTexture, portraitFrameColor);
    if (isVip && vipPrefab.Get()) AttachVip(root);
    // TurnHead rotates this transform. If none of the names is found, the head isn't turned and
    // the bubble hangs from the root instead.
    lookAt = Helpers::FindInChildren(root->GetTransform(), &lookAtResultTransform);
    if (engine::GameObject* bubble = emotionsPrefab.Get()) {
        engine::Transform* under = lookAt.Get() ? lookAt.Get() : root->GetTransform();
        engine::GameObject* b = engine::Instantiate(bubble, under);
        PlaceLocal(b->GetTransform(), under, emotionsOffset, engine::Vec3(0.f), emotionsScale);
        // Only the studio's customer: the bidders of the auction wear the same bubble.
        b->AddComponent<StudioSign>();
        // The bubble is drawn for the stage camera, which shows the customer.
        if (engine::Camera* c = cam.Get())
            for (auto* canvas : b->GetComponentsInChildren<engine::ui::Canvas>(true))
                canvas->SetWorldCamera(c);
    }
    return customer;
}

// The stage's controller replaces the model's only when one is assigned. Going to idle comes last,
// once level and animator are in place.
void Customers::SetUpAnimator(Customer* customer, engine::Animator* animator, int level) {
    customer->level = level;
    if (animator) {
        animator->applyRootMotion = false;
        if (controller.Get()) animator->runtimeAnimatorController = controller;
    }
    customer->SetAnimator(animator, false);
    customer->GoToIdle(true);
}

void Customers::AttachPortrait(engine::GameObject* root, engine::Texture2D* texture,
                               const engine::Color& frameColor) {
    engine::Transform* hand = Helpers::FindInChildren(root->GetTransform(), &portraitHolderTransform);
    if (!hand) {
        engine::Log::Error("Couldn't find transform: " + JoinNames(portraitHolderTransform) +
                           " to attach portrait");
        return;
    }
    // The old portrait goes before the revenge check, so a revenge level ends up without any
    // portrait rather than with the last customer's.
    if (Portrait* old = portrait.Get()) engine::DestroyImmediate(old->GetGameObject());
    if (StageHooks::RevengeLevel()) return;
    engine::GameObject* p = engine::Instantiate(portraitPrefab.Get(), hand);
    portrait = p->GetComponentInChildren<Portrait>(true);
    if (Portrait* pc = portrait.Get()) pc->InitWith(texture, frameColor);
    PlaceLocal(p->GetTransform(), hand, portraitOffset, portraitRotationOffset, portraitScaleOffset);
}

void Customers::AttachVip(engine::GameObject* root) {
    engine::Transform* hand = Helpers::FindInChildren(root->GetTransform(), &vipTransform);
    if (!hand) {
        engine::Log::Error("Couldn't find transform: " + JoinNames(vipTransform) + " to attach vip prefab");
        return;
    }
    DestroyNow(vip);
    engine::GameObject* v = engine::Instantiate(vipPrefab.Get(), hand);
    vip = v;
    PlaceLocal(v->GetTransform(), hand, vipOffset, vipRotationOffset, vipScaleOffset);
}

// Puts the turntable with the returned piece on stage, but only on a repair level with the switch
// on and a prefab assigned. In all other cases the root goes back to its resting place and the old
// turntable is removed.
void Customers::CreateRepairSculpture() {
    engine::Transform* root = HeadRotationAxisRoot.Get();
    if (!root) return;
    root->SetLocalPosition(engine::Vec3(-48.07f, 0.405f, -3.137f));
    DestroyNow(HeadRotationAxisInstance);
    if (!StageHooks::RepairLevel() || !ABTest2_8_0::IsRepairSculpture() || !HeadRotationAxis.Get()) return;
    root->SetLocalPosition(engine::Vec3(-45.7f, 0.405f, -3.137f));
    engine::GameObject* turntable = engine::Instantiate(HeadRotationAxis.Get(), root);
    HeadRotationAxisInstance = turntable;
    PlaceLocal(turntable->GetTransform(), root, engine::Vec3(0.f), engine::Vec3(0.f), engine::Vec3(1.f));
    // Disables just the first component that isn't the transform; the break leaves any further
    // ones running.
    for (engine::Component* c : turntable->GetComponents<engine::Component>())
        if (c != turntable->GetTransform()) {
            c->SetEnabled(false);
            break;
        }
    if (turntable->GetTransform()->GetChildCount() > 0) {
        engine::Transform* child = turntable->GetTransform()->GetChild(0);
        child->SetLocalPosition(engine::Vec3(0.f));
        child->SetLocalRotation(engine::Quaternion::Euler(0.f, 10.f, 0.f));
        // The hook may be unset or return null, and then the child stays as the prefab made it.
        if (RebuildRepairPiece)
            if (engine::GameObject* piece = RebuildRepairPiece(child->GetGameObject())) {
                piece->GetTransform()->SetLocalPosition(engine::Vec3(0.f));
                piece->GetTransform()->SetLocalRotation(engine::Quaternion::Euler(0.f, 0.f, 0.f));
            }
        // Scaling comes after the hook, which therefore works on the child at its prefab scale;
        // whatever hangs below the child then shrinks to 0.6 with it.
        child->SetLocalScale(engine::Vec3(0.6f));
    }
}

// Pending delayed calls are dropped first, so calling Play twice starts one walk, timed from the
// second call.
void Customers::Play(float walkDelay) {
    CancelInvoke();
    Invoke("PlayInvoke", walkDelay);
}

// Added wherever a customer is placed or sent after the spawn, so that a short one keeps its
// height.
engine::Vec3 Customers::Lift() const {
    return shortCustomer ? shortCustomerOffset : engine::Vec3(0.f);
}

void Customers::PlayInvoke() {
    Customer* c = currentCustomer.Get();
    if (!c || !customerDeskLocator.Get()) return;
    // The arrival callback runs later, when the customer or bubble may be gone, so it captures
    // references and checks them again instead of holding raw pointers.
    engine::Ref<Customer> ref = c;
    engine::Ref<CharacterEmotion> bubble = currentEmotions;
    c->WalkTo(customerDeskLocator->GetPosition() + Lift(), true, [ref, bubble] {
        Customer* arrived = ref.Get();
        if (!arrived) return;
        if (engine::Camera* main = engine::Camera::Main())
            arrived->Lookat(main->GetTransform()->GetPosition(), false);
        if (CharacterEmotion* e = bubble.Get(); e && e->currentEmotion == CharacterEmotion::Type::Text)
            e->GetGameObject()->SetActive(true);
    });
}

}  // namespace Game
