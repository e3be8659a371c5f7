#pragma once
// The screen that closes an ordinary level: rating bars, stars, the reward claim (plain or after a
// rewarded video) and the move to the next level.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Coroutine.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "services/rewards/Reward.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine
namespace engine::ui {
class RawImage;
class Button;
class Text;
}  // namespace engine::ui
namespace engine::ui {
class GraphicRaycaster;
}
namespace Game {
class RatingWidget;
}
class UnlockUI;
class GiftDistribution;
class ScriptableItem;
class BloomEffect;
class PostProcessVolume;
class PostProcessLayer;

class EndOfGameScreen : public engine::Component {
public:
    static inline bool ClaimRVShowAmount = false;
    static inline bool DirectGift = true;
    static inline engine::Event<> OnRewardCollected;
    static inline engine::Event<> OnShowPolaroid;
    static inline engine::Event<int> OnStar;
    // A meta offer that runs before the next level is built (the day's new tool skin). Given the screen's
    // parent and what to do after; false when it has nothing to offer, and then runs nothing.
    using Offer = std::function<bool(engine::Transform* parent, std::function<void()> then)>;
    static inline Offer beforeNextLevel;

    engine::Ref<engine::ui::Text> levelComplete;
    std::string levelCompleteTextFormatting = "levelcompleteformatting";
    std::string levelFailedTextFormatting = "levelfailedformatting";
    engine::Ref<Game::RatingWidget> ressemblance;
    engine::Ref<Game::RatingWidget> art;
    engine::Ref<Game::RatingWidget> color;
    float waitBeforeFills = 0.5f;
    float waitBetweenFills = 0.2f;
    engine::Ref<engine::GameObject> rewardAmountGroup;
    // Screen effects of a glow show: on at the photo while the room is dark, off with the light.
    engine::Ref<BloomEffect> bloomEffect;
    engine::Ref<PostProcessVolume> postProcessVolume;
    engine::Ref<PostProcessLayer> postProcessLayer;
    engine::Vec3 rewardPunchScale{0.5f, 0.5f, 0.5f};
    float rewardPunchScaleDuration = 0.25f;
    float rewardPunchDelay = 0.15f;
    int rewardPunchScaleVibrato = 5;
    float rewardPunchScaleElasticity = 1.f;
    engine::Ref<engine::ui::Text> rewardAmount;
    std::string rewardAmountFormatting = "rewardformatting";
    engine::Ref<engine::GameObject> vip;
    engine::Ref<engine::ui::Text> vipRewardText;
    std::string vipRewardFormatting = "rewardformatting";
    engine::Ref<engine::GameObject> polaroid;
    engine::Ref<engine::GameObject> bgImage;
    float showPolaroidDelay = 0.f;
    engine::Ref<engine::ui::RawImage> polaroidImage;
    int polaroidRenderTextureWidth = 512;
    int polaroidRenderTextureHeight = 512;
    int polaroidRenderTextureDepth = 16;
    engine::Ref<engine::Camera> polaroidCamera;
    engine::Ref<engine::ui::Button> claim;
    engine::Ref<engine::ui::Button> claimWithAmount;
    engine::Ref<engine::ui::Button> claimRV;
    engine::Ref<engine::ui::Button> claimRVWithAmount;
    engine::Ref<engine::ui::Text> claimRVAmount;
    int rvMultiplier = 3;
    engine::Ref<engine::ui::Button> continueButton;
    Reward oneStarReward{Currency::Coin, 50};
    Reward twoStarsReward{Currency::Coin, 75};
    Reward threeStarsReward{Currency::Coin, 100};
    int vipRewardMin = 50;
    int vipRewardMax = 100;
    std::vector<engine::Ref<engine::GameObject>> stars;
    float starsDelay = 0.5f;
    float starPunchDelay = 0.f;
    engine::Vec3 starPunchScale{0.5f, 0.5f, 0.5f};
    float starPunchScaleDuration = 0.25f;
    int starPunchScaleVibrato = 5;
    float starPunchScaleElasticity = 1.f;
    engine::Ref<engine::GameObject> retryCannotCollect;
    engine::Ref<engine::ui::Button> retryButton;
    float loadNextLevelDelay = 1.75f;
    float loadNextLevelDelayPerCoin = 0.025f;
    float maxCoinsDelay = 2.f;
    int DEBUGForceNumStars = -1;
    engine::Ref<UnlockUI> unlockUI;
    engine::Ref<GiftDistribution> giftDistributionPopup;
    float openGiftDistributionDelay = 0.2f;

    void Awake() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnDisable() override;

    int ComputeVipReward() const;
    int GetRewardValue() const { return reward_ ? reward_->quantity : 0; }
    int GetNumStars() const { return numStars_; }
    bool IsClaimed() const { return claimed_; }

    void OnTapClaim(int multiplier, bool plainClaim);
    void OnClaimRV();
    void OnTapContinue();
    void GlowShowOnLight();
    // Enables or disables each screen effect that is set.
    void SwitchScreenEffects(bool on);
    void LoadNextLevelInvoke();
    void ShowClaimRV();

private:
    // Runs then after the meta offer closes, or at once when there is none.
    void ThroughOffer(std::function<void()> then);
    engine::Coroutine VictoryCR();
    engine::Coroutine FillBars(float r, float a, float c);
    engine::Coroutine ShowStars();
    engine::Coroutine WaitUnlessUserTouchesScreenCR(float howLong, bool waitForUp);
    engine::Coroutine ShowUnlockCR();
    void OpenGiftBox();
    void OnAfterGift();
    void SetTapsEnabled(bool on);
    void HideAll();
    void ShowPolaroid();
    void TakePhoto(engine::Camera& camera);
    void ComputeReward();
    void ReportOutcome();
    void PrepareTexts();

    int numStars_ = 0;
    std::optional<Reward> reward_;
    int vipReward_ = 0;
    // Set by the first claim, so a second tap pays nothing and builds nothing.
    bool claimed_ = false;
    bool askingVideo_ = false;
    std::shared_ptr<engine::RenderTexture> photo_;
    engine::Ref<ScriptableItem> unlockReward_;
    engine::Ref<engine::ui::GraphicRaycaster> raycaster_;
};
