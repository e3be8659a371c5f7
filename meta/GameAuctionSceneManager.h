#pragma once
// The scene "Auction": the finished piece (or a shelf piece's picture) in front of a row of bidders, each
// stepping forward with an offer as the player moves through the offer screen.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/stage/AnimPlayer.h"
#include "meta/GameStartAuctionScreen.h"

namespace engine {
class Camera;
class MeshRenderer;
class Transform;
}  // namespace engine
namespace Game {
class CharacterEmotion;
class Customer;
}  // namespace Game

class GameAuctionSceneManager : public engine::Component {
public:
    static inline const std::vector<std::string> END_DES = {
        "AMAZING",   "ANGELIC",    "ASTONISHING",  "ASTOUNDING",  "AWE-INSPIRING",
        "BEAUTIFUL", "BEWITCHING", "BREATHTAKING", "DELIGHTFUL",  "DIVINE",
        "GORGEOUS",  "INSPIRING",  "LOVELY",       "MAGNIFICENT", "MAJESTIC",
        "MARVELOUS", "MIRACULOUS", "RADIANT",      "SPECTACULAR", "STUNNING",
        "SUBLIME",   "SUPERB",     "TRANSCENDENT", "WONDERFUL",   "WONDROUS"};

    engine::Ref<engine::Transform> m_LookAtTrans;
    engine::Ref<engine::Transform> uiRoot;
    engine::Ref<engine::Camera> m_Camera;
    engine::Ref<engine::Transform> m_BidRoot;
    engine::Ref<engine::Transform> m_PieceRoot;
    std::vector<engine::Ref<engine::Transform>> m_BidInTrans;
    std::vector<engine::Ref<engine::Transform>> m_BidOutTrans;
    engine::Ref<engine::GameObject> m_Sculpt;
    std::vector<AnimPlayer::Idle> customerIdles;
    engine::Ref<engine::GameObject> bubbleTemplate;
    engine::Vec3 bubbleOffset{-0.3f, 0.34f, -0.02f};
    engine::Vec3 bubbleScale{0.0016f, 0.0016f, 0.0016f};
    engine::Ref<engine::MeshRenderer> displayShelf;
    std::vector<std::string> m_Bidder;
    std::vector<std::string> lookAtResultTransform = {"TP Neck", "TK Neck"};
    // The bidders' own clips for calling out an offer and for cheering the sale.
    std::string talkState = "Talk";
    std::string clapState = "m_clap";
    float pieceScale = 0.8f;

    void Start() override;
    void OnDestroy() override;

    int BidderCount() const { return static_cast<int>(m_Bidders.size()); }
    Game::Customer* Bidder(int i) const;
    const std::string& LastWord(int i) const;

private:
    void PlacePiece();
    Game::Customer* CreateBidder(const std::string& bundle, int index);
    void OnStateChange(GameStartAuctionScreen::State from, GameStartAuctionScreen::State to, int index);
    void Talk(int index);
    void Leave(int index);
    void ComeBack(int index);
    void Clap(int index);
    bool Valid(int index) const;

    std::vector<engine::Ref<Game::Customer>> m_Bidders;
    std::vector<engine::Ref<Game::CharacterEmotion>> m_CharacterEmotions;
    std::vector<std::string> words_;
    int lastIndex = -1;
};
