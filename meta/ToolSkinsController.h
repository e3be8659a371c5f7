#pragma once
// Tool skins: eight looks for the sculpting tool, one more available every third game day; with the video
// switch a skin whose day has come is taken by watching a video.

#include <string>

#include "meta/ToolSkinModel.h"

namespace engine {
class GameObject;
class Texture2D;
}  // namespace engine

class ToolSkinsController {
public:
    static constexpr int SkinUnlockDay = 3;
    static ToolSkinsController& Instance();
    // The next use reads the store again (a new run, for tests).
    static void Forget();

    ToolSkinType usingSkin() const { return model_.UsingSkin; }
    void setUsingSkin(ToolSkinType t);
    ToolSkinModel& Model() { return model_; }
    static int GetSkinUnlockDay(ToolSkinType t);
    ToolSkinState GetSkinState(ToolSkinType t, int day) const;
    static ToolSkinType WaitingUnlockSkin(int day);
    void UnlockSkin(ToolSkinType t);
    static engine::Texture2D* GetToolSkinSprite(ToolSkinType t);
    static engine::GameObject* GetToolSkinModel(ToolSkinType t);
    static std::string GetToolSkinName(ToolSkinType t);
    static const char* TypeName(ToolSkinType t);
    // Skins whose day has come and that were not taken yet, for the badge.
    int WaitingCount(int levelDay) const;

private:
    ToolSkinsController();
    ToolSkinModel model_;
};
