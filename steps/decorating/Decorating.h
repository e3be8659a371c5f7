/*
 * Holds the switches and events of the decorating steps as static members, so they can be read,
 * set or subscribed to without a step object at hand. There is one copy for the whole program, and
 * a value carries over from level to level until something writes it; GlowDataInit does so for the
 * three glow flags.
 */
#pragma once
// Decorating steps: the switches, events and hooks the level flow and the start-up pass use of them.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/flow/Step.h"

enum class ShopType { None = 0, interior = 1, wall = 2, floor = 3 };

class GlowDataManager {
public:
    static inline int Glow_For_RV = 0;
    static inline int Glow_For_Coins = 0;
    static inline int Glow_For_Mix = 0;
    static inline int Improve_Clay_Turning = 0;
    static inline int Glow_Night_Light = 0;

    static inline bool isOnLight = true;
    static inline bool haveGlowItem = false;
    static inline bool haveglowClay = false;

    // A new level: room light on, no glow item or clay chosen yet.
    static void GlowDataInit() {
        // The five integer switches above are not touched, so what was set in them outlasts the
        // level.
        isOnLight = true;
        haveGlowItem = false;
        haveglowClay = false;
    }
    // One switch at exactly 1 is enough: 0, 1, 0 gives true, while 0, 2, 0 gives false.
    static bool IsGlowABTest() { return Glow_For_RV == 1 || Glow_For_Coins == 1 || Glow_For_Mix == 1; }
    static bool IsUseGlowClay() { return haveglowClay; }
    static ShopType GetShopItemType(int n);
};

class PaintingStep : public Game::Step {
public:
    static inline bool AddAdditionalItems = false;
    static inline int MinLevelToRemoveMask = 5;
    static inline bool UseVisualMask = true;
    static inline engine::Event<bool> OnVisualMask;
};

class PlacingStep : public Game::Step {
public:
    static inline bool EnableAutoSkip = false;
};

class StickerStep : public Game::Step {};

class ModelSelector {
public:
    static inline bool PlaceOnSelect = false;
    static inline engine::Event<engine::GameObject*> OnGlobalSnapped;
};

class PaintUIGlitterControl {
public:
    static inline bool Glitter_Spray_Open = false;
};

class DragPaint {
public:
    static inline engine::Event<bool, bool, bool> OnGlobalPaintingReal;
    static inline engine::Event<> OnStartPaint;
};

class TapLauncher {
public:
    static inline engine::Event<> OnLaunched;
};

class WrapStep {
public:
    static inline engine::Event<> OnSelected;
    static inline engine::Event<> OnSlide;
    static inline engine::Event<> OnWrap;
};
