/*
 * Declares the component that runs one customer through a level. The expected order is Init, Play,
 * then Finish or RevengeFinish, and at last SayByeAndGo or Reset. The public fields are the set-up
 * that the reflection table exposes to the content, while the private ones hold the state of the
 * current level. Scene objects are held through references that the methods test before use,
 * because most of them are optional or can be destroyed in between.
 */
#pragma once
// The customer stage of the studio: the camera on the customer, the locators where a customer appears,
// waits at the desk, receives the finished piece and leaves, and the rules that spawn, dress, animate and
// dismiss the level's customer.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/Texture2D.h"
#include "game/stage/AnimPlayer.h"
#include "game/stage/CameraSettings.h"
#include "game/stage/LevelMode.h"

namespace engine {
class Animator;
class AnimatorController;
class Camera;
}  // namespace engine

namespace Game {

class CharacterEmotion;
class Customer;
class Portrait;

class Customers : public engine::Component {
public:
    // A customer took the piece home rated at least one star; the repeat-customer store keeps it.
    static inline std::function<void(engine::GameObject*)> OnPieceKept;
    // The returning customer's damaged piece, rebuilt under the given object; the store installs it.
    static inline std::function<engine::GameObject*(engine::GameObject*)> RebuildRepairPiece;
    struct AvatarDefinition {
        std::string animatorNameFilter;
        // Our animator binds clips by bone names, so an avatar is only a label kept for the content.
        std::string avatar;
    };

    engine::Ref<engine::Camera> cam;
    // Used by Awake as the camera's starting pose when the display shelf switch is on.
    engine::Ref<engine::Transform> originTransDisplayShelf;
    engine::Ref<engine::Transform> customerStartLocator;
    engine::Ref<engine::Transform> customerDeskLocator;
    engine::Ref<engine::Transform> customerResultLocator;
    engine::Ref<engine::Transform> customerByeLocator;
    // One of these two becomes currentResultLocator in Init, the second one for gifts.
    engine::Ref<engine::Transform> resultLocator;
    engine::Ref<engine::Transform> resultGiftLocator;
    // Where Finish moves the VIP prop and the portrait; RevengeFinish leaves both where they are.
    engine::Ref<engine::Transform> resultVip;
    engine::Ref<engine::Transform> resultPortrait;
    engine::Ref<engine::GameObject> emotionsPrefab;
    // Local to the transform found through lookAtResultTransform, or to the customer's root when
    // there is none.
    engine::Vec3 emotionsOffset{-0.2f, 1.f, 0.f};
    engine::Vec3 emotionsScale{1.f, 1.f, 1.f};
    std::vector<AvatarDefinition> avatarDefinitions;
    engine::Ref<engine::AnimatorController> controller;
    // Given only to models that come without a Customer component.
    std::vector<AnimPlayer::Idle> customerIdles;
    std::string customerLayer = "Customer";
    // Seconds between Finish and the happy, neutral or unhappy reaction.
    float customerAnimDelay = 0.5f;
    engine::Vec3 shortCustomerOffset{0.f, 1.6f, 0.f};
    // Duration in seconds of one head turn. Keep it below lookAtMinTimeChangeTarget, or the target
    // changes before the turn is complete and the head jumps.
    float lookAtLerpDuration = 0.5f;
    // Bounds in seconds for the random time the head stays with one target.
    float lookAtMinTimeChangeTarget = 2.f;
    float lookAtMaxTimeChangeTarget = 5.f;
    // Passed as the up direction when the look rotation is built in LookFrom.
    engine::Vec3 lookAtWorldAxis{0.f, 0.f, 1.f};
    // Alternative names for the neck, since models name their bones differently; the hand lists
    // below work the same way.
    std::vector<std::string> lookAtResultTransform{"TP Neck", "TK Neck"};
    // Turns the look rotation into the axes of the neck bone.
    engine::Vec3 lookAtRotationOffset{-90.f, 0.f, 0.f};
    engine::Vec3 lookAtResultOffset{0.f, -0.05f, 0.f};
    engine::Ref<engine::GameObject> portraitPrefab;
    std::vector<std::string> portraitHolderTransform{"TP L Hand", "TK L Hand"};
    std::vector<std::string> resultHolderTransform{"TP R Hand", "TK R Hand"};
    engine::Vec3 portraitOffset{0.f}, portraitRotationOffset{0.f}, portraitScaleOffset{1.f};
    // The scale here multiplies the holder's scale in TakeResult, whereas the portrait and VIP
    // scales replace the local scale.
    engine::Vec3 resultOffset{0.f}, resultRotationOffset{0.f}, resultScaleOffset{0.775f};
    engine::Ref<engine::GameObject> vipPrefab;
    std::vector<std::string> vipTransform{"TP R Hand", "TK R Hand"};
    engine::Vec3 vipOffset{0.f}, vipRotationOffset{0.f}, vipScaleOffset{1.f};
    // Compared without regard to case. PlaceOnResult removes matching idles, so they can't play
    // beside the finished piece.
    std::string forbiddenCustomerIdle = "IdleWave";
    // Shown in the bubble on leaving; an empty text hides the bubble instead.
    std::string byeText = "bye";
    std::string overrideVipSpeech = "vipspeech";
    CameraSettings endCameraSettings;
    engine::Ref<engine::GameObject> snowFX;
    engine::Ref<engine::GameObject> HeadRotationAxis;
    engine::Ref<engine::Transform> HeadRotationAxisRoot;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    void Init(int level, const std::string& customerResource, const std::string& request,
              const engine::Color& requestColor, engine::Texture2D* portraitTexture,
              const engine::Color& portraitBorderColor, bool vip, bool gift, ELevelMode levelMode);
    void Play(float walkDelay);
    // Needs a customer from Init; without one it logs an error and changes nothing.
    void Finish(engine::GameObject* pResult, int numStars);
    void RevengeFinish(engine::GameObject* pResult);
    void ShowCustomerEmotion(bool snap);
    // destroyVip takes effect only together with destroyAtTheEnd, while destroyPortrait works on
    // its own.
    void SayByeAndGo(bool refused, bool teleportToDeskPosition, bool destroyAtTheEnd, bool takeResultIfAny,
                     bool destroyPortrait, bool destroyVip);
    void Freeze(bool hideCustomer, bool hidePortrait);
    void ResetCamera();
    void Reset();
    void DestroyResult();
    void DisableCustomers();

    engine::GameObject* GetResultRoot() const;
    engine::GameObject* GetSculptObject() const;
    Customer* GetCustomer() const { return currentCustomer.Get(); }
    Customer* GetPreviousCustomer() const { return previousCustomer.Get(); }
    CharacterEmotion* GetEmotions() const { return currentEmotions.Get(); }
    Portrait* GetPortrait() const { return portrait.Get(); }
    engine::GameObject* GetVip() const { return vip.Get(); }
    engine::GameObject* GetResult() const { return result.Get(); }
    engine::Transform* GetLookAt() const { return lookAt.Get(); }
    bool IsFinished() const { return finished; }
    int GetNumStars() const { return numStars; }
    bool IsShortCustomer() const { return shortCustomer; }
    const std::string& GetCustomerResource() const { return _CustomerResource; }
    // Customers still walking off after SayByeAndGo with destroyAtTheEnd.
    size_t LeavingCount() const { return toDestroyOnDisable.size(); }
    static void DestroyCustomer(Customer* customer);

    // Delayed calls by name.
    void PlayInvoke();
    void CustomerHappyInvoke();
    void CustomerNeutralInvoke();
    void CustomerUnhappyInvoke();

private:
    Customer* InstantiateCustomer(int level, const std::string& customerResource,
                                  engine::Transform* spawnLocator, engine::Texture2D* portraitTexture,
                                  const engine::Color& portraitFrameColor, bool isVip);
    void SetUpAnimator(Customer* customer, engine::Animator* animator, int level);
    void AttachPortrait(engine::GameObject* root, engine::Texture2D* texture,
                        const engine::Color& frameColor);
    void AttachVip(engine::GameObject* root);
    void PrepareBubble(const std::string& request, const engine::Color& requestColor, bool vip);
    void CreateRepairSculpture();
    void PlaceOnResult(engine::GameObject* pResult, bool movePropsToo);
    void TakeResult();
    engine::Vec3 Lift() const;
    engine::Quat LookFrom(const engine::Vec3& from, const engine::Vec3& neck) const;
    void TurnHead();

    engine::Ref<engine::Transform> currentResultLocator;
    // previousCustomer is set by SayByeAndGo, so the one leaving can still be reached after
    // currentCustomer is cleared.
    engine::Ref<Customer> currentCustomer, previousCustomer;
    engine::Ref<CharacterEmotion> currentEmotions;
    engine::Ref<engine::GameObject> vip;
    engine::Ref<Portrait> portrait;
    engine::Ref<engine::GameObject> result;
    engine::Ref<engine::Transform> lookAt;
    // True from PlaceOnResult until the next Init or Reset. It opens ShowCustomerEmotion and
    // switches TurnHead to alternating between piece and camera.
    bool finished = false;
    // True while the head turns to or rests on the piece, false for the camera.
    bool lookAtResult = false;
    float startLookAtLerp = 0.f, changeLookAtTime = 0.f;
    // -1 means not rated yet.
    int numStars = -1;
    bool shortCustomer = false;
    CameraSettings defaultCameraSettings;
    // Safety net for leaving customers whose goodbye callback hasn't run when the stage is
    // disabled.
    std::vector<engine::Ref<engine::GameObject>> toDestroyOnDisable;
    std::string _CustomerResource;
    engine::Ref<engine::GameObject> HeadRotationAxisInstance;
};

}  // namespace Game
