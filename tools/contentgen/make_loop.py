#!/usr/bin/env python3
"""The screens that close the level loop: the menu (level caption, Play and the studio), the studio screen
with its upgrade buttons, the in-level HUD (step icons
and the step's progress bar) and the end-of-level screen (three rating bars, stars, reward claim plain or
x3 after a video, retry). make_content.py calls ui_root() while it writes the main scene and
write_sprites() for the pictures; run it from the repository root: python3 tools/contentgen/make_content.py"""

import math
import json
import os

import make_album
import make_economy as eco
import make_map
import make_offers
import make_popups
import make_selection

UI = eco.UI_LAYER
ROOT = "UI/Screens"


def star(n, filled):
    """A five-pointed star, gold when earned, a pale outline otherwise."""
    c = (n - 1) / 2.0
    outer, inner = n * 0.48, n * 0.21
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = outer if i % 2 == 0 else inner
        pts.append((c + r * math.cos(a), c - r * math.sin(a) + n * 0.03))

    def dist(x, y):
        # signed distance to the polygon edge: positive inside
        best, inside = 1e9, False
        for i in range(10):
            (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % 10]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                inside = not inside
            dx, dy = x2 - x1, y2 - y1
            t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
            best = min(best, math.hypot(x - x1 - t * dx, y - y1 - t * dy))
        return best if inside else -best

    def px(x, y):
        d = dist(x + 0.5, y + 0.5)
        a = max(0.0, min(1.0, d + 0.5))
        if a <= 0:
            return bytes((0, 0, 0, 0))
        if filled:
            col = (255, 204, 40) if d > 6 else (214, 136, 18)
            shine = max(0.0, 1.0 - math.hypot(x - c * 0.8, y - c * 0.7) / (n * 0.45))
            col = tuple(min(255, int(v + 45 * shine)) for v in col)
        else:
            col = (150, 140, 170) if d < 6 else (222, 216, 232)
        return bytes(col + (int(255 * a),))
    return px


def dot(n, rgb, ring=None):
    """A round step icon, with an optional lighter ring."""
    c = (n - 1) / 2.0

    def px(x, y):
        d = math.hypot(x - c, y - c)
        a = max(0.0, min(1.0, n / 2.0 - d))
        col = rgb
        if ring and d > n * 0.36:
            col = ring
        return bytes(tuple(col) + (int(255 * a),))
    return px


def play_icon(n):
    """A white disc with a play triangle cut out of it."""
    base = dot(n, (255, 255, 255))

    def px(x, y):
        u, v = (x + 0.5) / n, (y + 0.5) / n
        inside = 0.38 < u < 0.7 and abs(v - 0.5) < (0.7 - u) * 0.62
        return bytes((255, 140, 30, 255)) if inside else base(x, y)
    return px


def crystal(n):
    """A pale blue disc with a six-armed ice crystal on it."""
    c = (n - 1) / 2.0
    base = dot(n, (150, 210, 250), (200, 235, 255))

    def px(x, y):
        dx, dy = x - c, y - c
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx)
        arm = abs(math.sin(3 * a)) * r
        if r < n * 0.36 and (arm < n * 0.03 or (r > n * 0.18 and abs(math.sin(3 * a + 0.6)) * r < n * 0.02)):
            return bytes((255, 255, 255, 255))
        return base(x, y)
    return px


def write_sprites(content):
    ui = os.path.join(content, "resources", "ui")
    eco.write_png(os.path.join(ui, "star.png"), 128, 128, star(128, True))
    eco.write_png(os.path.join(ui, "star_empty.png"), 128, 128, star(128, False))
    eco.write_png(os.path.join(ui, "panel.png"), 600, 600, eco.rounded(600, 600, 70, (255, 250, 240), (240, 226, 210)))
    eco.write_png(os.path.join(ui, "step_done.png"), 96, 96, dot(96, (80, 200, 110), (140, 230, 160)))
    eco.write_png(os.path.join(ui, "step_active.png"), 96, 96, dot(96, (255, 190, 50), (255, 235, 150)))
    eco.write_png(os.path.join(ui, "step_coming.png"), 96, 96, dot(96, (190, 185, 200), (225, 222, 232)))
    eco.write_png(os.path.join(ui, "gift_box.png"), 256, 200, eco.rounded(256, 200, 26, (240, 70, 110), (200, 40, 80)))
    eco.write_png(os.path.join(ui, "gift_lid.png"), 288, 80, eco.rounded(288, 80, 22, (255, 95, 135), (220, 55, 95)))
    eco.write_png(os.path.join(ui, "gift_ribbon.png"), 48, 48, eco.rounded(48, 48, 10, (255, 220, 80), (240, 180, 40)))
    eco.write_png(os.path.join(ui, "video.png"), 96, 96, play_icon(96))
    # Looked up by name when the gift box opens.
    eco.write_png(os.path.join(ui, "gift_card.png"), 512, 512, eco.rounded(512, 512, 60, (130, 80, 215), (80, 45, 160)))
    save_json(os.path.join(content, "resources", "giftBG.sprite"), {"texture": "ui/gift_card.png"})
    save_json(os.path.join(ui, "GiftBox.controller"), gift_controller())
    # The ice level's icons, found by the level's resource name.
    eco.write_png(os.path.join(ui, "ice_icon.png"), 256, 256, crystal(256))
    for kind in ("panel", "button"):
        save_json(os.path.join(ui, "level_swan_%s.sprite" % kind), {"texture": "ice_icon.png"})


def save_json(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def gift_controller():
    """The box drawn in the UI: a wobble while it waits, the lid flying off when it opens."""
    def curve(path, prop, keys):
        return {"path": path, "property": prop, "keys": [[t, v] for t, v in keys]}
    idle = {"length": 1.2, "wrapMode": "Loop", "curves": [
        curve("", "localEulerAngles.z", [(0, 0), (0.3, 4), (0.6, 0), (0.9, -4), (1.2, 0)]),
        curve("Lid", "localPosition.x", [(0, 0), (1.2, 0)]),
        curve("Lid", "localPosition.y", [(0, 110), (1.2, 110)]),
        curve("Lid", "localEulerAngles.z", [(0, 0), (1.2, 0)])]}
    # The lid hops off and lands tilted beside the box, clear of the heading and the new item's title.
    opened = {"length": 0.6, "curves": [
        curve("", "localEulerAngles.z", [(0, 0), (0.6, 0)]),
        curve("Lid", "localPosition.x", [(0, 0), (0.6, 250)]),
        curve("Lid", "localPosition.y", [(0, 110), (0.25, 200), (0.6, -60)]),
        curve("Lid", "localEulerAngles.z", [(0, 0), (0.6, -35)])]}
    return {"parameters": [{"name": "open", "type": "Trigger"}],
            "layers": [{"name": "Base Layer", "defaultState": "Idle",
                        "states": [{"name": "Idle", "clip": idle}, {"name": "Open", "clip": opened}],
                        "transitions": [{"from": "Idle", "to": "Open", "duration": 0.05,
                                         "conditions": [{"parameter": "open", "mode": "If"}]}]}]}


rect, fill, text, raw = eco.rect, eco.fill, eco.text, eco.raw


button = make_popups.button


def bar(name, caption, y):
    path = ROOT + "/EndOfGame/Panel/" + name
    return {"name": name, "layer": UI, "components": [
        # Left of the photo card.
        rect((0.5, 1), (0.5, 1), (-160, y), (440, 120), (0.5, 1)),
        {"type": "Game.RatingWidget", "fields": {
            "filler": {"ref": path + "/Track/Fill"}, "full": {"ref": path + "/Full"},
            "m_categoryName": {"ref": path + "/Caption"}, "fillSpeed": 1.2}}],
        "children": [
            text("Caption", caption, 40, (0.42, 0.3, 0.5, 1), "MiddleLeft",
                 rect((0, 1), (1, 1), (0, 0), (0, 50), (0.5, 1))),
            {"name": "Track", "layer": UI, "components": [
                rect((0, 0), (1, 0), (0, 0), (0, 56), (0.5, 0)), raw("ui/button.png", (0.86, 0.83, 0.9, 1), False)],
             "children": [{"name": "Fill", "layer": UI, "components": [
                 rect((0, 0), (1, 1), (0, 0), (-12, -12)),
                 {"type": "UI.Image", "fields": {"color": [0.36, 0.8, 0.45, 1], "type": "Filled",
                                                 "fillMethod": "Horizontal", "fillAmount": 0,
                                                 "raycastTarget": False}}]}]},
            {"name": "Full", "layer": UI, "active": False, "components": [
                rect((1, 0), (1, 0), (30, 28), (90, 90)), raw("ui/star.png", raycast=False)]}]}


def stars():
    out = []
    for i, x in enumerate((-220, 0, 220)):
        y = -330 if i != 1 else -290
        out.append({"name": "Slot%d" % i, "layer": UI, "components": [
            rect((0.5, 1), (0.5, 1), (x, y), (190, 190)), raw("ui/star_empty.png", raycast=False)],
            "children": [{"name": "Star", "layer": UI, "active": False, "components": [
                fill(), raw("ui/star.png", raycast=False)]}]})
    return out


def end_of_game():
    p = ROOT + "/EndOfGame/Panel"
    photo, photo_fields = make_album.end_photo(p)
    panel = {"name": "Panel", "layer": UI, "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, 40), (960, 1640)), raw("ui/panel.png", raycast=True)],
        "children": [
            text("Title", "LEVEL COMPLETED!", 78, (0.55, 0.25, 0.65, 1), "MiddleCenter",
                 rect((0.5, 1), (0.5, 1), (0, -70), (900, 120), (0.5, 1))),
            *stars(),
            bar("Resemblance", "LIKENESS", -560),
            bar("Art", "ART", -720),
            bar("Color", "COLOUR", -880),
            unlock_bar(),
            *photo,
            # The amount and its plain claim come and go together: no claim shows before the stars, on a
            # failed level or on a replay, and none after the coins are taken.
            {"name": "Reward", "layer": UI, "active": False, "components": [
                rect((0.5, 0), (0.5, 0), (0, 90), (900, 470), (0.5, 0))],
             "children": [
                 {"name": "Pill", "layer": UI, "components": [
                     rect((0.5, 1), (0.5, 1), (0, -25), (420, 130), (0.5, 1)), raw("ui/pill.png", raycast=False)],
                  "children": [
                      {"name": "Coin", "layer": UI, "components": [rect((0, 0.5), (0, 0.5), (75, 0), (100, 100)),
                                                                  raw("ui/coin.png", raycast=False)]},
                      text("Amount", "+0", 72, (1, 0.93, 0.6, 1), "MiddleCenter",
                           rect((0, 0), (1, 1), (50, 0), (-110, 0)))]},
                 button("Claim", "CLAIM", rect((0.5, 0), (0.5, 0), (-230, 0), (400, 150), (0.5, 0)),
                        (0.3, 0.75, 0.4, 1))]},
            button("ClaimRV", "CLAIM x3", rect((0.5, 0), (0.5, 0), (230, 90), (400, 150), (0.5, 0)),
                   (1.0, 0.6, 0.15, 1), active=False),
            button("Continue", "CONTINUE", rect((0.5, 0), (0.5, 0), (0, 90), (480, 150), (0.5, 0)),
                   (0.3, 0.6, 0.9, 1), active=False),
            {"name": "Retry", "layer": UI, "active": False, "components": [
                rect((0.5, 0), (0.5, 0), (0, 90), (480, 150), (0.5, 0))],
             "children": [button("Button", "TRY AGAIN", fill(), (0.9, 0.35, 0.35, 1))]}]}
    return {"name": "EndOfGame", "layer": UI, "active": False, "components": [
        fill(), {"type": "UI.Image", "fields": {"color": [0.1, 0.05, 0.15, 0.55]}},
        {"type": "Game.EndOfGameScreen", "fields": {
            "levelComplete": {"ref": p + "/Title"},
            "ressemblance": {"ref": p + "/Resemblance"}, "art": {"ref": p + "/Art"}, "color": {"ref": p + "/Color"},
            "rewardAmountGroup": {"ref": p + "/Reward"}, "rewardAmount": {"ref": p + "/Reward/Pill/Amount"},
            "claim": {"ref": p + "/Reward/Claim"}, "claimRV": {"ref": p + "/ClaimRV"},
            "continueButton": {"ref": p + "/Continue"}, "retryCannotCollect": {"ref": p + "/Retry"},
            "retryButton": {"ref": p + "/Retry/Button"},
            "stars": [{"ref": p + "/Slot%d/Star" % i} for i in range(3)],
            "oneStarReward": {"currency": "Coin", "quantity": 50},
            "twoStarsReward": {"currency": "Coin", "quantity": 75},
            "threeStarsReward": {"currency": "Coin", "quantity": 100},
            "starsDelay": 0.3, "starPunchDelay": 0.05, "showPolaroidDelay": 0.3,
            "polaroidCamera": {"ref": "UI/PhotoCamera"}, **photo_fields,
            "bloomEffect": {"ref": "#photoGlowBloom"}, "postProcessVolume": {"ref": "#photoGlowVolume"},
            "postProcessLayer": {"ref": "#photoGlowLayer"},
            "unlockUI": {"ref": p + "/Unlock"}, "giftDistributionPopup": {"ref": ROOT + "/GiftBox"},
            "openGiftDistributionDelay": 0.2}}],
        "children": [panel]}


# The levels at which a new item is given, and the items in the order they are given.
UNLOCK_PLAN = [(1, "items/tools/tool_dots"), (3, "items/brushes/brush_glitter_gold"), (6, "items/tools/tool_lines"),
               (10, "items/brushes/brush_glitter_silver"), (15, "items/brushes/brush_purple"),
               (20, "items/brushes/brush_pink")]


def unlocks_plan():
    return {"name": "Unlocks", "components": [{"type": "Game.Unlocks", "fields": {
        "allUnlocks": [{"name": "Plan", "unlocks": [{"level": lv, "item": {"asset": a}} for lv, a in UNLOCK_PLAN]}]}}]}


def unlock_bar():
    """The bar that counts the levels to the next gift, with its percent and the gift at its end."""
    path = ROOT + "/EndOfGame/Panel/Unlock"
    return {"name": "Unlock", "layer": UI, "components": [
        rect((0.5, 1), (0.5, 1), (0, -1030), (760, 90), (0.5, 1)),
        {"type": "Game.UnlockUI", "fields": {
            "unlocks": {"ref": "UI/Unlocks"}, "group": {"ref": path + "/Group"},
            "progress": {"ref": path + "/Group/Track/Fill"}, "percent": {"ref": path + "/Group/Track/Percent"},
            "gift": {"ref": path + "/Group/Gift"}, "giftScalePunch": [0.6, 0.6, 0.6], "giftPunchDelay": 0.15}}],
        "children": [{"name": "Group", "layer": UI, "active": False, "components": [fill()], "children": [
            {"name": "Track", "layer": UI, "components": [
                rect((0, 0.5), (1, 0.5), (-50, 0), (-100, 60)), raw("ui/button.png", (0.86, 0.83, 0.9, 1), False)],
             "children": [
                 {"name": "Fill", "layer": UI, "components": [
                     rect((0, 0), (1, 1), (0, 0), (-12, -12)),
                     {"type": "UI.Image", "fields": {"color": [0.98, 0.42, 0.62, 1], "type": "Filled",
                                                     "fillMethod": "Horizontal", "fillAmount": 0,
                                                     "raycastTarget": False}}]},
                 text("Percent", "0%", 40, (1, 1, 1, 1), "MiddleCenter", fill())]},
            {"name": "Gift", "layer": UI, "components": [
                rect((1, 0.5), (1, 0.5), (-50, 6), (100, 90)), raw("ui/gift_box.png", raycast=False)],
             "children": [{"name": "Ribbon", "layer": UI, "components": [
                 rect((0.5, 0.5), (0.5, 0.5), (0, 0), (22, 90)), raw("ui/gift_ribbon.png", raycast=False)]}]}]}]}


def gift_box():
    """The full-screen gift box: a box drawn in the UI that opens after a video and shows the new item."""
    g = ROOT + "/GiftBox"
    box = {"name": "ShopBox", "layer": UI, "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, 200), (420, 330)),
        {"type": "Animator", "fields": {"runtimeAnimatorController": {"asset": "ui/GiftBox.controller"}}}],
        "children": [
            {"name": "Body", "layer": UI, "components": [
                rect((0.5, 0.5), (0.5, 0.5), (0, -40), (400, 300)), raw("ui/gift_box.png", raycast=False)],
             "children": [{"name": "Ribbon", "layer": UI, "components": [
                 rect((0.5, 0.5), (0.5, 0.5), (0, 0), (70, 300)), raw("ui/gift_ribbon.png", raycast=False)]}]},
            {"name": "Lid", "layer": UI, "components": [
                rect((0.5, 0.5), (0.5, 0.5), (0, 110), (450, 120)), raw("ui/gift_lid.png", raycast=False)]}]}
    claim = {"name": "Claim", "layer": UI, "active": False, "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, -450), (600, 200)), raw("ui/button.png", (1.0, 0.6, 0.15, 1)),
        {"type": "UI.Button"}],
        "children": [
            text("Label", "OPEN", 90, (1, 1, 1, 1), "MiddleCenter", rect((0.5, 0.5), (0.5, 0.5), (60, 0), (400, 150))),
            {"name": "Video", "layer": UI, "components": [
                rect((0.5, 0.5), (0.5, 0.5), (-190, 0), (80, 80)), raw("ui/video.png", raycast=False)]}]}
    # The new item's title comes in under the heading, between it and the item growing out of the box.
    title = lambda name, caption: text(name, caption, 96, (1, 0.9, 0.35, 1), "MiddleCenter",
                                       rect((0.5, 0.5), (0.5, 0.5), (0, 482), (1000, 124)), active=False)
    return {"name": "GiftBox", "layer": UI, "active": False, "components": [
        fill(), {"type": "UI.Image", "fields": {"color": [0.12, 0.06, 0.22, 0.85]}},
        {"type": "Game.GiftDistribution", "fields": {
            "claim": {"ref": g + "/Claim"},
            "toolItemWidget": {"ref": g + "/Items/Tool"}, "brushItemWidget": {"ref": g + "/Items/Brush"},
            "toolItemWidgetAnimScale": [1.8, 1.8, 1.8], "brushItemWidgetAnimScale": [1.8, 1.8, 1.8],
            "giftGroup": {"ref": g + "/Items"}, "tutorial": {"ref": g + "/Hint"},
            "bgImg": {"ref": g + "/Bg"}, "Btnimg": {"ref": g + "/Claim"}, "Text": {"ref": g + "/Claim/Label"},
            "VideImg": {"ref": g + "/Claim/Video"}, "ThanksRoot": {"ref": g + "/Thanks"},
            "ThanksText": {"ref": g + "/Thanks/Text"}, "shopBoxRoot": {"ref": g + "/ShopBox"},
            "giftAni": {"ref": g + "/ShopBox"}, "NewGiftRoot": {"ref": g + "/NewGift"},
            "toolText": {"ref": g + "/NewGift/Tool"}, "brushText": {"ref": g + "/NewGift/Brush"},
            "itemText": {"ref": g + "/NewGift/Item"}, "ItemRoot": {"ref": g + "/ItemRoot"},
            "newEndDistribution": {"ref": g + "/TapToContinue"}, "follow3DDistToCamera": 0}}],
        "children": [
            {"name": "Bg", "layer": UI, "components": [
                rect((0.5, 0.5), (0.5, 0.5), (0, 60), (980, 1500)),
                {"type": "UI.Image", "fields": {"color": [0.55, 0.36, 0.85, 1], "raycastTarget": False}}]},
            text("Title", "A GIFT FOR YOU!", 90, (1, 1, 1, 1), "MiddleCenter",
                 rect((0.5, 0.5), (0.5, 0.5), (0, 620), (1000, 140))),
            box,
            {"name": "ItemRoot", "layer": UI, "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 240), (10, 10))]},
            {"name": "Items", "layer": UI, "components": [fill(), {"type": "UI.CanvasGroup"}], "children": [
                {"template": "ui/ToolItemWidget", "name": "Tool", "active": False},
                {"template": "ui/BrushItemWidget", "name": "Brush", "active": False}]},
            {"name": "NewGift", "layer": UI, "active": False, "components": [fill()], "children": [
                title("Tool", "NEW TOOL!"), title("Brush", "NEW COLOUR!"), title("Item", "NEW ITEM!")]},
            text("Hint", "Watch a video to open your gift", 48, (1, 1, 1, 0.85), "MiddleCenter",
                 rect((0.5, 0.5), (0.5, 0.5), (0, -290), (900, 80))),
            claim,
            {"name": "Thanks", "layer": UI, "components": [
                rect((0.5, 0.5), (0.5, 0.5), (0, -580), (900, 80))],
             "children": [text("Text", "Yours to keep!", 48, (1, 1, 1, 0.6), "MiddleCenter", fill())]},
            text("TapToContinue", "TAP TO CONTINUE", 60, (1, 1, 1, 1), "MiddleCenter",
                 rect((0.5, 0.5), (0.5, 0.5), (0, -700), (900, 100)), active=False)]}


def menu():
    return {"name": "Menu", "layer": UI, "active": False, "components": [fill()], "children": [
        text("LevelText", "LEVEL 1", 110, (0.45, 0.22, 0.6, 1), "MiddleCenter",
             rect((0.5, 1), (0.5, 1), (0, -330), (900, 160), (0.5, 1))),
        {"name": "Play", "layer": UI, "components": [
            rect((0.5, 0), (0.5, 0), (0, 330), (620, 220), (0.5, 0)), raw("ui/button.png", (0.3, 0.78, 0.42, 1)),
            {"type": "UI.Button"}],
         "children": [text("StartText", "START\nDAY", 80, (1, 1, 1, 1), r=fill())]},
        call_button("Studio", "STUDIO", rect((0.5, 0), (0.5, 0), (0, 620), (520, 150), (0.5, 0)),
                    (0.55, 0.4, 0.85, 1), "UI", "OpenShop"),
        make_popups.menu_clay_button(), make_map.levels_button(), *vip_buttons(), ice_offer(), ice_button(),
        make_album.menu_button()]}


def vip_buttons():
    """A VIP customer's level: a gold Play that runs a video first (with its bonus), a skip and a banner."""
    play = {"name": "PlayVIP", "layer": UI, "active": False, "components": [
        rect((0.5, 0), (0.5, 0), (0, 330), (620, 220), (0.5, 0)), raw("ui/button.png", (1.0, 0.62, 0.12, 1)),
        {"type": "UI.Button"}],
        "children": [
            {"name": "ButtonVisuals", "layer": UI, "components": [fill()], "children": [
                {"name": "VideoImage", "layer": UI, "components": [
                    rect((0, 0.5), (0, 0.5), (110, 0), (130, 130)), raw("ui/video.png", raycast=False)]},
                text("ClaimText", "PLAY", 84, r=rect((0.5, 0.5), (0.5, 0.5), (66.08, 50.04), (420, 100)))]},
            text("VipBonus", "VIP BONUS x50", 44, (1, 0.95, 0.7, 1),
                 r=rect((0.5, 0.5), (0.5, 0.5), (66.08, -23.7), (420, 70)))]}
    skip = button("SkipVIP", "NO, THANKS", rect((0.5, 0), (0.5, 0), (0, 200), (380, 100), (0.5, 0)),
                  (0.6, 0.58, 0.66, 1), active=False, size=44)
    title = {"name": "VipTitle", "layer": UI, "active": False, "components": [
        rect((0.5, 1), (0.5, 1), (0, -500), (640, 120), (0.5, 1)), raw("ui/pill.png", (1.0, 0.75, 0.2, 1), False)],
        "children": [text("Text", "VIP CUSTOMER", 60, (0.45, 0.22, 0.1, 1))]}
    return [play, skip, title]


def ice_offer():
    """The ice level on offer: its icon, try it or decline."""
    return {"name": "IceOffer", "layer": UI, "active": False, "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, 120), (760, 720)), raw("ui/panel.png", raycast=True)],
        "children": [
            text("Title", "ICE SCULPTURE!", 66, (0.25, 0.5, 0.8, 1), "MiddleCenter",
                 rect((0.5, 1), (0.5, 1), (0, -50), (700, 100), (0.5, 1))),
            {"name": "Icon", "layer": UI, "components": [
                rect((0.5, 1), (0.5, 1), (0, -170), (280, 280), (0.5, 1)),
                {"type": "UI.Image", "fields": {"sprite": {"asset": "ui/level_swan_panel.sprite"},
                                                "raycastTarget": False}}]},
            button("TryIt", "LET'S TRY!", rect((0.5, 0), (0.5, 0), (0, 150), (520, 140), (0.5, 0)),
                   (0.3, 0.65, 0.95, 1), size=56),
            button("LoseIt", "NO, THANKS", rect((0.5, 0), (0.5, 0), (0, 40), (360, 90), (0.5, 0)),
                   (0.6, 0.58, 0.66, 1), size=40)]}


def ice_button():
    """After a first try, the ice level stays a tap away."""
    return {"name": "IceBtn", "layer": UI, "active": False, "components": [
        rect((0, 0), (0, 0), (60, 860), (260, 200), (0, 0)), raw("ui/button.png", (0.3, 0.65, 0.95, 1)),
        {"type": "UI.Button"}],
        "children": [
            {"name": "Icon", "layer": UI, "components": [
                rect((0.5, 1), (0.5, 1), (0, -10), (110, 110), (0.5, 1)),
                {"type": "UI.Image", "fields": {"sprite": {"asset": "ui/level_swan_button.sprite"},
                                                "raycastTarget": False}}]},
            text("Label", "LET'S TRY!", 36, r=rect((0, 0), (1, 0), (0, 40), (0, 60), (0.5, 0)))]}


def menu_fields(m):
    return {"tapToPlayVIP": {"ref": m + "/PlayVIP"}, "tapToSkipVIP": {"ref": m + "/SkipVIP"},
            "vipTitle": {"ref": m + "/VipTitle"}, "vipBonus": {"ref": m + "/PlayVIP/VipBonus"},
            "m_iceSculptPanel": {"ref": m + "/IceOffer"}, "tryItButton": {"ref": m + "/IceOffer/TryIt"},
            "loseItButton": {"ref": m + "/IceOffer/LoseIt"}, "iceButton": {"ref": m + "/IceBtn"},
            "tryItText": {"ref": m + "/IceOffer/TryIt/Label"}, "loseItText": {"ref": m + "/IceOffer/LoseIt/Label"},
            "iceTryText": {"ref": m + "/IceBtn/Label"}, "m_sculptIcon": {"ref": m + "/IceOffer/Icon"},
            "m_iceButtonIcon": {"ref": m + "/IceBtn/Icon"},
            "m_iceSculptIcons": [{"asset": "ui/level_swan_panel.sprite"}],
            "m_iceSculptButtonIcons": [{"asset": "ui/level_swan_button.sprite"}]}


def call_button(name, label, r, colour, target, method):
    """A button whose tap calls a method of the target object's components."""
    b = button(name, label, r, colour)
    b["components"][2]["fields"] = {"onClick": [{"target": {"ref": target}, "method": method}]}
    return b


def shop():
    """The studio screen: the upgrade buttons over the room, and the way back to the menu."""
    return {"name": "Shop", "layer": UI, "active": False, "components": [fill()], "children": [
        text("Title", "STUDIO", 110, (0.45, 0.22, 0.6, 1), "MiddleCenter",
             rect((0.5, 1), (0.5, 1), (0, -330), (900, 160), (0.5, 1))),
        eco.upgrade_column(ROOT + "/Shop/Upgrades"),
        call_button("Back", "BACK", rect((0.5, 0), (0.5, 0), (0, 330), (520, 170), (0.5, 0)),
                    (0.3, 0.6, 0.9, 1), "GameManager", "GoToMenu")]}


def hud():
    h = ROOT + "/Hud"
    return {"name": "Hud", "layer": UI, "active": False, "components": [fill()], "children": [
        text("LevelText", "LEVEL 1", 56, (0.45, 0.22, 0.6, 1), "MiddleCenter",
             rect((0.5, 1), (0.5, 1), (0, -70), (600, 80), (0.5, 1))),
        # The step icons and the progress bar, which step aside together for a dark show. The icons sit
        # below the coin counter (it reaches 200 down the right side): a row of five is wider than the
        # gap between the counter and the middle.
        {"name": "StepUI", "layer": UI, "components": [fill()], "children": [
            {"name": "Steps", "layer": UI, "components": [
                rect((0.5, 1), (0.5, 1), (0, -205), (700, 90), (0.5, 1)),
                {"type": "UI.HorizontalLayoutGroup", "fields": {"spacing": 30, "childAlignment": 4,
                                                                "childControlWidth": False,
                                                                "childControlHeight": False,
                                                                "childForceExpandWidth": False,
                                                                "childForceExpandHeight": False}},
                {"type": "StepsWidget", "fields": {"iconTemplate": {"ref": h + "/StepUI/Steps/Icon"}}}],
             "children": [{"name": "Icon", "layer": UI, "active": False, "components": [
                 rect((0.5, 0.5), (0.5, 0.5), (0, 0), (80, 80)), raw("ui/step_coming.png", raycast=False),
                 {"type": "Step", "fields": {"image": {"ref": h + "/StepUI/Steps/Icon"},
                                             "validatedSprite": {"asset": "ui/step_done.png"},
                                             "activeSprite": {"asset": "ui/step_active.png"},
                                             "comingSprite": {"asset": "ui/step_coming.png"}}}]}]},
            {"name": "Progress", "layer": UI, "components": [
                rect((0.5, 1), (0.5, 1), (0, -305), (760, 60), (0.5, 1)), raw("ui/button.png", (0.86, 0.83, 0.9, 1), False)],
             "children": [
                 {"name": "Fill", "layer": UI, "components": [
                     rect((0, 0), (1, 1), (0, 0), (-14, -14)),
                     {"type": "UI.Image", "fields": {"color": [1.0, 0.72, 0.2, 1], "type": "Filled",
                                                     "fillMethod": "Horizontal", "fillAmount": 0,
                                                     "raycastTarget": False}}]},
                 {"name": "Pulse", "layer": UI, "active": False, "components": [
                     fill(), raw("ui/pill.png", (1, 1, 0.8, 0.9), False)]}]}]},
        vip_badge(),
        make_popups.hud_clay_bar(h)]}


def vip_badge():
    """The HUD's gold VIP pill while a VIP customer's level is played. It sits under the settings cog
    (40..170 across, 150..280 down) and under the step progress bar's left end (305..365 down), clear of
    both."""
    return {"name": "Vip", "layer": UI, "active": False, "components": [
        rect((0, 1), (0, 1), (40, -385), (220, 100), (0, 1)), raw("ui/pill.png", (1.0, 0.75, 0.2, 1), False)],
        "children": [text("Text", "VIP", 60, (0.45, 0.22, 0.1, 1))]}


def debug_button():
    """A small pill in the bottom corner that reopens the debug options; the UI root shows it in debug mode."""
    return {"name": "Debug", "layer": UI, "active": False, "components": [
        rect((0, 0), (0, 0), (30, 30), (200, 80), (0, 0)), raw("ui/pill.png", (0.25, 0.25, 0.3, 0.85)),
        {"type": "UI.Button"}], "children": [text("Label", "DEBUG", 36, (1, 1, 1, 1), r=fill())]}


def ui_root():
    """The UI root object of the main scene with its screens canvas."""
    s = ROOT
    screens = {"name": "Screens", "layer": UI, "components": [
        {"type": "UI.RectTransform"},
        {"type": "UI.Canvas", "fields": {"sortingOrder": 15}},
        {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                               "referenceResolution": [1125, 2436]}},
        {"type": "UI.GraphicRaycaster"}],
        "children": [menu(), shop(), hud(), end_of_game(), gift_box(), *make_popups.menu_popups(s),
                     make_selection.screen(s), make_map.vip_screen(s), *make_offers.screens(s), make_album.album(),
                     debug_button()]}
    # The photo of the finished piece on the desk; drawn by hand only when a level ends.
    photo = {"name": "PhotoCamera", "transform": {"position": [0, 0.1, -2.2], "rotation": [4, 0, 0]},
             "components": [{"type": "Camera", "enabled": False, "fields": {
                 "fieldOfView": 38, "backgroundColor": [0.98, 0.9, 0.8, 1]}},
                 # A photo of a piece shown in the dark keeps its glow; the end screen switches these.
                 {"type": "PostProcessLayer", "id": "photoGlowLayer", "enabled": False}],
             "children": [{"name": "PhotoGlow", "components": [
                 {"type": "PostProcessVolume", "id": "photoGlowVolume", "enabled": False,
                  "fields": {"isGlobal": True, "weight": 1, "priority": 1}},
                 {"type": "BloomEffect", "id": "photoGlowBloom", "enabled": False,
                  "fields": {"intensity": 1.6, "threshold": 0.9, "diffusion": 2.5, "downsample": 4}}]}]}
    # Over every screen while a level builds; it takes no taps, input is off during a build anyway.
    loading = {"name": "Loading", "layer": UI, "components": [
        {"type": "UI.RectTransform"},
        {"type": "UI.Canvas", "fields": {"sortingOrder": 60}},
        {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                               "referenceResolution": [1125, 2436]}},
        {"type": "LoadingSign", "fields": {"panel": {"ref": "UI/Loading/Panel"}}}],
        "children": [{"name": "Panel", "layer": UI, "active": False, "components": [
            fill(), {"type": "UI.Image", "fields": {"color": [0.1, 0.05, 0.15, 0.55], "raycastTarget": False}}],
            "children": [{"name": "Pill", "layer": UI, "components": [
                rect((0.5, 0.5), (0.5, 0.5), (0, 0), (620, 180)), raw("ui/pill.png", (0.45, 0.22, 0.6, 1), False)],
                "children": [text("Label", "LOADING", 80, (1, 1, 1, 1))]}]}]}
    return {"name": "UI", "components": [{"type": "UIManager", "fields": {
        "inputs": {"ref": s}, "menu": {"ref": s + "/Menu"}, "hud": {"ref": s + "/Hud"},
        "endOfGame": {"ref": s + "/EndOfGame"}, "endOfGameDelay": 0.6, "shopUI": {"ref": s + "/Shop"},
        "tapToPlay": {"ref": s + "/Menu/Play"}, "startText": {"ref": s + "/Menu/Play/StartText"},
        "levelText": {"ref": s + "/Menu/LevelText"}, "levelTextGame": {"ref": s + "/Hud/LevelText"},
        "stepsWidget": {"ref": s + "/Hud/StepUI/Steps"}, "stepsProgressionRoot": {"ref": s + "/Hud/StepUI/Progress"},
        "stepProgression": {"ref": s + "/Hud/StepUI/Progress/Fill"},
        "pulseProgression": {"ref": s + "/Hud/StepUI/Progress/Pulse"},
        "StepUI": {"ref": s + "/Hud/StepUI"}, "CoinUI": {"ref": "HUD/CoinCounter"},
        "vip": {"ref": s + "/Hud/Vip"}, "debug": {"ref": s + "/Debug"}, "VIPUI": {"ref": s + "/Hud/Vip"},
        "ignoreLastStep": False, **make_popups.ui_fields(s + "/Hud"), **make_popups.menu_fields(s, s + "/Menu"),
        **menu_fields(s + "/Menu"), **make_offers.ui_fields(s), **make_album.ui_fields(s + "/Menu")}},
        {"type": "PolaroidsManager"}, *make_popups.root_components(s)], "children": [screens, photo, unlocks_plan(), loading]}
