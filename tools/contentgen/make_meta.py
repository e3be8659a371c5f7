#!/usr/bin/env python3
"""The features around the level loop that bring a player back: the daily calendar, offline earnings,
auction, display shelf, revenge invitations, tool skins, lucky box and the shop tour. make_content.py
calls with_meta() on the UI root of the main scene and write_resources() for the pictures, templates and
scenes; run it from the repository root: python3 tools/contentgen/make_meta.py is not needed on its own."""

import math
import os

import make_economy as eco

UI = eco.UI_LAYER
S = "UI/Screens"
# Popups draw over the HUD (its upgrade buttons would stand over them otherwise).
POPUP_ORDER = 25
rect, fill, text, raw = eco.rect, eco.fill, eco.text, eco.raw

# The calendar's cycle: coins, boxes that hand over the next unlock item (or coins when none is left).
DAILY_REWARDS = [("Coin_Reward", 50), ("Coin_Reward", 75), ("Surprise_Box_Small", 1), ("Coin_Reward", 100),
                 ("Coin_Reward", 125), ("Surprise_Box_Small", 1), ("Surprise_Box_Big", 1)]
DAILY_REPLACE = [("Surprise_Box_Small", 150), ("Surprise_Box_Big", 300)]


# ---------------------------------------------------------------- pictures

def gift_box(n, body=(235, 80, 120), ribbon=(255, 214, 80)):
    """A wrapped box with a ribbon cross and a bow."""
    def px(x, y):
        u, v = x / n, y / n
        lid = 0.28 <= v <= 0.42 and 0.1 <= u <= 0.9
        box = 0.42 < v <= 0.92 and 0.16 <= u <= 0.84
        bow = math.hypot(u - 0.38, v - 0.2) < 0.1 or math.hypot(u - 0.62, v - 0.2) < 0.1
        if not (lid or box or bow):
            return bytes((0, 0, 0, 0))
        col = ribbon if bow or abs(u - 0.5) < 0.07 or (lid and abs(v - 0.35) < 0.025) else body
        if lid and not bow and abs(u - 0.5) >= 0.07:
            col = tuple(min(255, int(c * 1.12)) for c in col)
        shade = 1.0 - 0.25 * v
        return bytes(tuple(int(c * shade) for c in col) + (255,))
    return px


def check(n):
    """A green round badge with a white tick."""
    c = (n - 1) / 2.0

    def seg(x, y, ax, ay, bx, by):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - ax - t * dx, y - ay - t * dy)

    def px(x, y):
        d = math.hypot(x - c, y - c)
        a = max(0.0, min(1.0, n / 2.0 - d))
        if a <= 0:
            return bytes((0, 0, 0, 0))
        tick = min(seg(x, y, n * 0.27, n * 0.52, n * 0.43, n * 0.68), seg(x, y, n * 0.43, n * 0.68, n * 0.75, n * 0.34))
        col = (255, 255, 255) if tick < n * 0.07 else (70, 190, 100)
        return bytes(col + (int(255 * a),))
    return px


def ring(n, rgb, width):
    c = (n - 1) / 2.0

    def px(x, y):
        d = abs(math.hypot(x - c, y - c) - (n / 2.0 - width))
        a = max(0.0, min(1.0, width - d))
        return bytes(tuple(rgb) + (int(255 * a),))
    return px


def glow(n, rgb):
    c = (n - 1) / 2.0

    def px(x, y):
        d = math.hypot(x - c, y - c) / (n / 2.0)
        a = max(0.0, 1.0 - d) ** 1.6
        return bytes(tuple(rgb) + (int(255 * a),))
    return px


def dot(n, rgb):
    c = (n - 1) / 2.0

    def px(x, y):
        a = max(0.0, min(1.0, n / 2.0 - math.hypot(x - c, y - c)))
        return bytes(tuple(rgb) + (int(255 * a),))
    return px


def calendar_icon(n):
    """A page of a wall calendar with a red header."""
    def px(x, y):
        u, v = x / n, y / n
        if not (0.12 <= u <= 0.88 and 0.14 <= v <= 0.9):
            return bytes((0, 0, 0, 0))
        if v < 0.34:
            return bytes((230, 70, 70, 255))
        gx, gy = (u - 0.12) / 0.19, (v - 0.34) / 0.14
        if abs(gx - round(gx)) < 0.08 or abs(gy - round(gy)) < 0.1:
            return bytes((200, 200, 215, 255))
        return bytes((255, 255, 255, 255))
    return px


def frame(w, h, r, width, rgb):
    """The outline of a rounded rectangle."""
    def px(x, y):
        cx = min(max(x + 0.5, r), w - r)
        cy = min(max(y + 0.5, r), h - r)
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        edge = min(x + 0.5, y + 0.5, w - x - 0.5, h - y - 0.5)
        outer = r - d if (x + 0.5 < r or x + 0.5 > w - r) and (y + 0.5 < r or y + 0.5 > h - r) else edge
        a = max(0.0, min(1.0, outer + 0.5)) * max(0.0, min(1.0, width - outer + 0.5))
        return bytes(tuple(rgb) + (int(255 * a),))
    return px


def write_sprites(content):
    ui = os.path.join(content, "resources", "ui", "meta")
    eco.write_png(os.path.join(ui, "gift.png"), 160, 160, gift_box(160))
    eco.write_png(os.path.join(ui, "gift_big.png"), 160, 160, gift_box(160, (120, 90, 230), (255, 190, 60)))
    eco.write_png(os.path.join(ui, "check.png"), 96, 96, check(96))
    eco.write_png(os.path.join(ui, "ring.png"), 200, 200, ring(200, (255, 200, 40), 10))
    eco.write_png(os.path.join(ui, "glow.png"), 200, 200, glow(200, (255, 240, 160)))
    eco.write_png(os.path.join(ui, "dot.png"), 64, 64, dot(64, (235, 50, 60)))
    eco.write_png(os.path.join(ui, "calendar.png"), 128, 128, calendar_icon(128))
    eco.write_png(os.path.join(ui, "frame.png"), 272, 332, frame(272, 332, 44, 12, (255, 196, 40)))
    eco.write_png(os.path.join(ui, "tile.png"), 240, 300, eco.rounded(240, 300, 36, (255, 246, 230), (244, 226, 204)))


# ---------------------------------------------------------------- widgets

def button(name, label, r, colour, size=60, active=True, children=()):
    return {"name": name, "layer": UI, "active": active, "components": [
        r, raw("ui/button.png", colour), {"type": "UI.Button"}],
        "children": [text("Label", label, size, (1, 1, 1, 1), r=fill())] + list(children)}


def image(name, texture, r, colour=(1, 1, 1, 1), active=True):
    return {"name": name, "layer": UI, "active": active, "components": [r, raw(texture, colour, False)]}


def popup(name, panel_children, size=(1000, 1500), active=False, components=(), title=None, extra=(), order=None):
    """A dimmed full-screen popup with a rounded panel in the middle (the panel tweens in when opened). It has
    its own canvas, so it draws over the HUD in the scene and stands alone as a template."""
    kids = ([text("Title", title, 80, (0.55, 0.25, 0.65, 1), "MiddleCenter",
                  rect((0.5, 1), (0.5, 1), (0, -60), (900, 120), (0.5, 1)))] if title else []) + list(panel_children)
    return {"name": name, "layer": UI, "active": active, "components": [
        fill(), {"type": "UI.Canvas", "fields": {"overrideSorting": True, "sortingOrder": order or POPUP_ORDER}},
        {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1125, 2436]}},
        {"type": "UI.GraphicRaycaster"},
        {"type": "UI.Image", "fields": {"color": [0.1, 0.05, 0.15, 0.6]}}] + list(components),
        "children": [{"name": "Panel", "layer": UI, "components": [
            rect((0.5, 0.5), (0.5, 0.5), (0, 0), size), raw("ui/panel.png", raycast=True)],
            "children": kids}] + list(extra)}


# ---------------------------------------------------------------- daily reward

def day_tile(i):
    col, row = (i % 4, i // 4)
    x = -390 + col * 260 if row == 0 else -260 + col * 260
    y = -250 - row * 340
    return {"name": "Day%d" % (i + 1), "layer": UI, "components": [
        rect((0.5, 1), (0.5, 1), (x, y), (240, 300), (0.5, 1)), raw("ui/meta/tile.png", raycast=False),
        {"type": "DailyRewardItemUI"}],
        "children": [
            image("CurrentImage", "ui/meta/frame.png", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (272, 332)), active=False),
            image("Header", "ui/button.png", rect((0.5, 1), (0.5, 1), (0, -8), (220, 64), (0.5, 1)), (0.55, 0.35, 0.75, 1)),
            image("Image_Light", "ui/meta/glow.png", rect((0.5, 0.5), (0.5, 0.5), (0, 10), (260, 260)), active=False),
            text("DayText", "DAY %d" % (i + 1), 40, (1, 1, 1, 1), "MiddleCenter",
                 rect((0.5, 1), (0.5, 1), (0, -10), (230, 60), (0.5, 1))),
            image("CurrencyReward", "ui/coin.png", rect((0.5, 0.5), (0.5, 0.5), (0, 5), (120, 120))),
            image("BoxReward", "ui/meta/gift.png" if i < 6 else "ui/meta/gift_big.png",
                  rect((0.5, 0.5), (0.5, 0.5), (0, 5), (140, 140)), active=False),
            text("CountText", "x0", 44, (0.45, 0.3, 0.1, 1), "MiddleCenter",
                 rect((0.5, 0), (0.5, 0), (0, 14), (230, 60), (0.5, 0))),
            image("Claimed", "ui/meta/check.png", rect((1, 1), (1, 1), (-10, -10), (90, 90), (1, 1)), active=False)]}


def daily_reward():
    later = lambda: {"name": "NoNeedButton", "layer": UI, "components": [
        rect((0.5, 0), (0.5, 0), (0, -110), (360, 90), (0.5, 0.5)), {"type": "UI.Image", "fields": {"color": [1, 1, 1, 0]}},
        {"type": "UI.Button"}], "children": [text("Label", "LATER", 46, (0.5, 0.45, 0.55, 1), r=fill())]}
    panel = [day_tile(i) for i in range(len(DAILY_REWARDS))] + [
        button("ClaimButton", "CLAIM", rect((0.5, 0), (0.5, 0), (0, 230), (520, 150)), (0.3, 0.75, 0.4, 1),
               children=[later()]),
        button("ClaimRVButton_DONTAPPLY", "CLAIM NOW", rect((0.5, 0), (0.5, 0), (0, 230), (520, 150)),
               (1.0, 0.6, 0.15, 1), active=False,
               children=[image("Video", "ui/meta/play.png", rect((0, 0.5), (0, 0.5), (50, 0), (70, 70))), later()])]
    cal = popup("Calendar", panel, size=(1080, 1350), title="DAILY REWARD")
    return {"name": "DailyReward", "layer": UI, "components": [
        fill(), {"type": "DailyRewardUI", "fields": {
            "m_rewardGroups": {"dailyRewards": [{"rewardType": t, "itemCount": c} for t, c in DAILY_REWARDS],
                               "replacedDailyRewards": [{"originType": t, "replacedType": "Coin_Reward", "itemCount": c}
                                                        for t, c in DAILY_REPLACE]},
            "rewarder": {"ref": "Economy"},
            "unlocks": {"ref": "UI/Unlocks"}, "giftDistributionPopup": {"ref": S + "/GiftBox"},
            "calendar": {"ref": S + "/DailyReward/Calendar"},
            "dailyButton": {"ref": S + "/Menu/Meta/Daily"},
            "dailyCanClaimAnchor": {"ref": S + "/Menu/Meta/Daily/Badge"}}}],
        "children": [cal]}


# ---------------------------------------------------------------- offline earnings

def offline_earnings():
    p = S + "/OfflineEarnings/Popup/Panel"
    panel = [
        image("Coins", "ui/coin.png", rect((0.5, 1), (0.5, 1), (0, -330), (220, 220))),
        text("Description", "", 52, (0.42, 0.3, 0.5, 1), "MiddleCenter", rect((0.5, 1), (0.5, 1), (0, -560), (900, 180))),
        {"name": "Amount", "layer": UI, "components": [
            rect((0.5, 1), (0.5, 1), (0, -740), (420, 130)), raw("ui/pill.png", raycast=False)],
         "children": [text("Text", "+0", 72, (1, 0.93, 0.6, 1), r=fill())]},
        button("Collect", "COLLECT", rect((0.5, 0), (0.5, 0), (0, 100), (520, 150), (0.5, 0)), (0.3, 0.75, 0.4, 1))]
    return {"name": "OfflineEarnings", "layer": UI, "components": [
        fill(), {"type": "OfflineEarningsUI", "fields": {
            "skills": {"ref": "Economy"}, "rewarder": {"ref": "Economy"},
            "popup": {"ref": S + "/OfflineEarnings/Popup"}, "validate": {"ref": p + "/Collect"},
            "description": {"ref": p + "/Description"}, "rewardAmount": {"ref": p + "/Amount/Text"},
            "showPopupDelay": 0.5, "earningCurrency": "Coin", "maxReward": 100}}],
        "children": [popup("Popup", panel, size=(1000, 1100), title="WELCOME BACK!")]}


# ---------------------------------------------------------------- menu

def menu_button(name, label, icon, y, colour):
    """A round button in the menu's right-hand column, under the coin counter (225 apart)."""
    return {"name": name, "layer": UI, "active": False, "components": [
        rect((1, 1), (1, 1), (-50, y), (205, 205), (1, 1)), raw("ui/meta/round.png", colour), {"type": "UI.Button"}],
        "children": [image("Icon", icon, rect((0.5, 0.5), (0.5, 0.5), (0, 20), (115, 115))),
                     text("Label", label, 36, (1, 1, 1, 1), "MiddleCenter", rect((0.5, 0), (0.5, 0), (0, 25), (205, 50))),
                     image("Badge", "ui/meta/dot.png", rect((1, 1), (1, 1), (-10, -10), (64, 64), (1, 1)), active=False)]}


def skin_progress(path):
    """A thin bar under the TOOLS button: how far the days have come towards the next skin."""
    return {"name": "Progress", "layer": UI, "components": [
        rect((0.5, 0), (0.5, 0), (0, -20), (200, 30), (0.5, 1)),
        {"type": "ToolSkinProgress", "fields": {"mProgressImage": {"ref": path + "/Bar/Fill"},
                                                "mRoot": {"ref": path + "/Bar"}}}],
        "children": [{"name": "Bar", "layer": UI, "components": [
            fill(), raw("ui/button.png", (0.86, 0.83, 0.9, 1), False)],
            "children": [{"name": "Fill", "layer": UI, "components": [
                rect((0, 0), (1, 1), (0, 0), (-8, -8)),
                {"type": "UI.Image", "fields": {"color": [0.95, 0.65, 0.2, 1], "type": "Filled",
                                                "fillMethod": "Horizontal", "fillAmount": 0,
                                                "raycastTarget": False}}]}]}]}


def menu_buttons():
    m = S + "/Menu/Meta"
    tools = menu_button("Tools", "TOOLS", "ui/meta/tool.png", -680, (0.95, 0.65, 0.2, 1))
    tools["children"].append({"name": "redDot", "layer": UI, "active": False, "components": [
        rect((1, 1), (1, 1), (-4, -4), (72, 72), (1, 1)), raw("ui/meta/dot.png", raycast=False)],
        "children": [text("Text", "0", 40, r=fill())]})
    tools["children"].append(skin_progress(m + "/Tools/Progress"))
    return {"name": "Meta", "layer": UI, "components": [
        fill(), {"type": "DisplayShelfManager", "fields": {"displayShelfButton": {"ref": m + "/Shelf"},
                                                            "uiRoot": {"ref": "UI"}}},
        {"type": "ToolSkinsManager", "fields": {"m_SkinButton": {"ref": m + "/Tools"}, "UiRoot": {"ref": "UI"}}}],
        "children": [tools, coin_button()] + [
        menu_button("Daily", "DAILY", "ui/meta/calendar.png", -230, (0.95, 0.45, 0.45, 1)),
        menu_button("Shelf", "SHELF", "ui/meta/shelf.png", -455, (0.35, 0.6, 0.95, 1))]}


def flash():
    return {"name": "Flash", "layer": UI, "components": [
        fill(), {"type": "UI.Canvas", "fields": {"overrideSorting": True, "sortingOrder": 40}}],
        "children": [{"name": "White", "layer": UI, "active": False, "components": [
            fill(), {"type": "UI.Image", "fields": {"color": [1, 1, 1, 0], "raycastTarget": False}},
            {"type": "GameSceneFlash", "fields": {"flashImage": {"ref": S + "/Flash/White"}}}]}]}


def end_shelf_buttons():
    e = S + "/EndOfGame/Panel/ShelfButtons"
    return {"name": "ShelfButtons", "layer": UI, "components": [
        rect((0.5, 0), (0.5, 0), (0, 270), (560, 120), (0.5, 0)),
        {"type": "DisplayShelfEndButtons", "fields": {"keepButton": {"ref": e + "/Keep"}, "uiRoot": {"ref": "UI"}}}],
        "children": [button("Keep", "KEEP ON SHELF", fill(), (0.35, 0.6, 0.95, 1), size=50, active=False)]}


# ---------------------------------------------------------------- shop tour

# Hand places, held to the edge their target is held to so they stay on it whatever the screen's height: the
# menu's STUDIO button from the bottom, then the shop's three upgrades from the top (where their column is).
TOUR_HAND_HOME = (60, 658)
TOUR_HANDS = [(250, -643), (250, -833), (250, -1023)]
TOUR_TIPS = ["DECOR makes your studio\nlovelier for customers!", "EARNINGS pays you coins\nwhile you are away!",
             "LAUNCHER fills gift boxes\nwith nicer fillers!"]


def shop_tour():
    t = S + "/ShopTutorial"
    dim = {"type": "UI.Image", "fields": {"color": [0.1, 0.05, 0.15, 0.65]}}
    bubble = lambda i: {"name": "Tip%d" % i, "layer": UI, "active": False, "components": [
        rect((0.5, 1), (0.5, 1), (0, -330), (900, 200), (0.5, 1)), raw("ui/panel.png", raycast=False)],
        "children": [text("Text", TOUR_TIPS[i], 50, (0.42, 0.3, 0.5, 1), r=fill())]}
    return {"name": "ShopTutorial", "layer": UI, "components": [
        fill(), {"type": "UI.Canvas", "fields": {"overrideSorting": True, "sortingOrder": POPUP_ORDER - 5}},
        {"type": "UI.GraphicRaycaster"},
        {"type": "ShopTutorial", "fields": {
            "buttonPanel": {"ref": t + "/ButtonPanel"}, "shopPanel": {"ref": t + "/ShopPanel"},
            "mask": {"ref": t + "/ShopPanel/Mask"}, "old": {"ref": S + "/Shop/Upgrades"},
            "hand": {"ref": t + "/Hand"}, "tips": [{"ref": t + "/ShopPanel/Tip%d" % i} for i in range(3)],
            "buttons": [{"ref": S + "/Shop/Upgrades/" + n} for n in ("Shop", "OfflineGains", "Canon")],
            "handPosition": [list(p) for p in TOUR_HANDS], "backButton": {"ref": S + "/Shop/Back"},
            "shopButton": {"ref": t + "/ButtonPanel/Studio"}, "backTap": {"ref": S + "/Shop/Back"}}}],
        "children": [
            {"name": "ButtonPanel", "layer": UI, "active": False, "components": [fill(), dim], "children": [
                button("Studio", "STUDIO", rect((0.5, 0), (0.5, 0), (0, 620), (520, 150), (0.5, 0)), (0.55, 0.4, 0.85, 1)),
                {"name": "Tip", "layer": UI, "components": [
                    rect((0.5, 0), (0.5, 0), (0, 830), (900, 200), (0.5, 0)), raw("ui/panel.png", raycast=False)],
                 "children": [text("Text", "Spend your coins in the studio\nto earn even more!", 50,
                                   (0.42, 0.3, 0.5, 1), r=fill())]}]},
            {"name": "ShopPanel", "layer": UI, "active": False, "components": [fill(), dim],
             "children": [bubble(i) for i in range(3)] + [
                 {"name": "Mask", "layer": UI, "components": [fill()]}]},
            {"name": "Hand", "layer": UI, "active": False, "components": [
                rect((0.5, 0), (0.5, 0), TOUR_HAND_HOME, (170, 170), (0.3, 0.9)), raw("ui/hand.png", raycast=False)]}]}


def back_hand_tip():
    return {"name": "p_handTip_1", "layer": UI, "active": False, "components": [
        rect((0.5, 0.5), (0.5, 0.5), (90, -40), (170, 170), (0.3, 0.9)), raw("ui/hand.png", raycast=False)]}


def with_meta(root):
    """Adds the meta screens to the UI root of the main scene and points the root at the calendar."""
    screens = next(c for c in root["children"] if c["name"] == "Screens")
    menu = next(c for c in screens["children"] if c["name"] == "Menu")
    menu["children"].append(menu_buttons())
    end = next(c for c in screens["children"] if c["name"] == "EndOfGame")
    end["children"][0]["children"].append(end_shelf_buttons())
    shop = next(c for c in screens["children"] if c["name"] == "Shop")
    next(c for c in shop["children"] if c["name"] == "Back")["children"].append(back_hand_tip())
    screens["children"] += [daily_reward(), offline_earnings(), lucky_box(), shop_tour(), flash()]
    root["components"][0]["fields"]["dailyRewardUI"] = {"ref": S + "/DailyReward"}
    root["components"][0]["fields"]["ScreenFlash"] = {"ref": S + "/Flash/White"}
    return root


def play_icon(n):
    def px(x, y):
        u, v = x / n, y / n
        inside = 0.3 <= u <= 0.78 and abs(v - 0.5) <= (0.78 - u) * 0.5 / 0.48 * 0.9
        return bytes((255, 255, 255, 255 if inside else 0))
    return px


def round_button(n):
    c = (n - 1) / 2.0

    def px(x, y):
        d = math.hypot(x - c, y - c)
        a = max(0.0, min(1.0, n / 2.0 - d))
        shade = int(255 - 40 * (y / n))
        rim = d > n / 2.0 - 8
        v = int(shade * (0.82 if rim else 1.0))
        return bytes((v, v, v, int(255 * a)))
    return px


def write_resources(content, save, mesh_obj=None, idles=None):
    write_sprites(content)
    write_meta_documents(content, save, idles or [])
    if mesh_obj:
        save("scenes/Auction.json", auction_scene(mesh_obj, idles or []))
    ui = os.path.join(content, "resources", "ui", "meta")
    eco.write_png(os.path.join(ui, "play.png"), 96, 96, play_icon(96))
    eco.write_png(os.path.join(ui, "round.png"), 230, 230, round_button(230))


# ---------------------------------------------------------------- display shelf

def shelf_slot(i):
    base = "DisplayShelfPopup/Panel/Slot%d" % i
    x = [-300, 0, 300, -150, 150][i]
    y = -300 if i < 3 else -680
    return {"name": "Slot%d" % i, "layer": UI, "components": [
        rect((0.5, 1), (0.5, 1), (x, y), (270, 340), (0.5, 1)), raw("ui/meta/tile.png"), {"type": "UI.Button"},
        {"type": "DisplayShelfSlot", "fields": {
            "slotIndex": i, "slotBtn": {"ref": base}, "usedRoot": {"ref": base + "/Used"},
            "lockedRoot": {"ref": base + "/Locked"}, "emptyRoot": {"ref": base + "/Empty"},
            "iconImage": {"ref": base + "/Used/Icon"}, "tip": {"ref": base + "/Tip"},
            "buttonText": {"ref": base + "/Used/Label/Text"}}}],
        "children": [
            {"name": "Empty", "layer": UI, "components": [fill()], "children": [
                image("Plus", "ui/meta/plus.png", rect((0.5, 0.5), (0.5, 0.5), (0, 10), (120, 120)), (0.7, 0.6, 0.8, 1))]},
            {"name": "Locked", "layer": UI, "active": False, "components": [fill()], "children": [
                image("Video", "ui/meta/play.png", rect((0.5, 0.5), (0.5, 0.5), (0, 20), (110, 110)), (1, 0.6, 0.15, 1)),
                text("Text", "UNLOCK", 40, (1, 0.6, 0.15, 1), "MiddleCenter", rect((0.5, 0), (0.5, 0), (0, 40), (260, 60)))]},
            {"name": "Used", "layer": UI, "active": False, "components": [fill()], "children": [
                {"name": "Icon", "layer": UI, "components": [rect((0.5, 1), (0.5, 1), (0, -14), (240, 240), (0.5, 1)),
                                                           {"type": "UI.RawImage", "fields": {"raycastTarget": False}}]},
                {"name": "Label", "layer": UI, "components": [
                    rect((0.5, 0), (0.5, 0), (0, 12), (230, 70), (0.5, 0)), raw("ui/button.png", (0.3, 0.75, 0.4, 1), False)],
                 "children": [text("Text", "SELL", 50, r=fill())]}]},
            # On the slot itself: hung below it, the tip sat between the rows under the next slot's tile.
            {"name": "Tip", "layer": UI, "active": False, "components": [
                rect((0.5, 0), (0.5, 0), (0, 14), (256, 70), (0.5, 0)), raw("ui/pill.png", raycast=False)],
             "children": [text("Text", "PUT IT HERE!", 34, (1, 0.93, 0.6, 1), r=fill())]}]}


def shelf_popup():
    base = "DisplayShelfPopup"
    panel = [image("Board%d" % r, "ui/button.png", rect((0.5, 1), (0.5, 1), (0, y), (960, 40), (0.5, 1)), (0.62, 0.42, 0.26, 1))
             for r, y in ((0, -640), (1, -1020))]
    panel += [shelf_slot(i) for i in range(5)] + [
        button("Back", "CLOSE", rect((0.5, 0), (0.5, 0), (0, 70), (420, 130), (0.5, 0)), (0.55, 0.35, 0.75, 1)),
        {"name": "Tip", "layer": UI, "active": False, "components": [
            rect((0.5, 0), (0.5, 0), (0, 230), (900, 150), (0.5, 0)), raw("ui/pill.png"), {"type": "UI.Button"}],
         "children": [text("Text", "THE SHELF IS FULL!\nSELL A PIECE TO MAKE ROOM", 40, (1, 0.93, 0.6, 1), r=fill())]}]
    return popup(base, panel, size=(1040, 1400), active=True, title="MY SHELF", components=[
        {"type": "DisplayShelfPopup", "fields": {
            "backBtn": {"ref": base + "/Panel/Back"}, "tipBtn": {"ref": base + "/Panel/Tip"},
            "tipGo": {"ref": base + "/Panel/Tip"},
            "shelfButtons": [{"ref": base + "/Panel/Slot%d" % i} for i in range(5)]}}])


def sell_popup():
    base = "DisplayShelfSellPopup/Panel"
    panel = [
        {"name": "Icon", "layer": UI, "components": [rect((0.5, 1), (0.5, 1), (0, -200), (520, 520), (0.5, 1)),
                                                   {"type": "UI.RawImage", "fields": {"raycastTarget": False}}]},
        {"name": "Price", "layer": UI, "components": [
            rect((0.5, 1), (0.5, 1), (0, -780), (420, 130), (0.5, 1)), raw("ui/pill.png", raycast=False)],
         "children": [image("Coin", "ui/coin.png", rect((0, 0.5), (0, 0.5), (75, 0), (100, 100))),
                      text("Text", "0", 72, (1, 0.93, 0.6, 1), "MiddleCenter", rect((0, 0), (1, 1), (50, 0), (-110, 0)))]},
        button("Sell", "SELL", rect((0.5, 0), (0.5, 0), (-230, 90), (400, 150), (0.5, 0)), (0.3, 0.75, 0.4, 1)),
        button("SellX3", "SELL x3", rect((0.5, 0), (0.5, 0), (230, 90), (400, 150), (0.5, 0)), (1.0, 0.6, 0.15, 1),
               children=[image("Video", "ui/meta/play.png", rect((0, 0.5), (0, 0.5), (45, 0), (60, 60)))]),
        button("Left", "<", rect((0, 0.5), (0, 0.5), (70, 150), (110, 150)), (0.55, 0.35, 0.75, 1), size=80),
        button("Right", ">", rect((1, 0.5), (1, 0.5), (-70, 150), (110, 150)), (0.55, 0.35, 0.75, 1), size=80),
        button("Back", "X", rect((1, 1), (1, 1), (-40, -40), (110, 110), (1, 1)), (0.9, 0.35, 0.35, 1), size=60)]
    return popup("DisplayShelfSellPopup", panel, size=(1000, 1300), active=True, title="SELL THIS PIECE?", order=30,
                 components=[{"type": "DisplayShelfSellPopup", "fields": {
                     "BackBtn": {"ref": base + "/Back"}, "SellBtn": {"ref": base + "/Sell"},
                     "SellX3Btn": {"ref": base + "/SellX3"}, "itemIcon": {"ref": base + "/Icon"},
                     "leftBtn": {"ref": base + "/Left"}, "rightBtn": {"ref": base + "/Right"},
                     "priceText": {"ref": base + "/Price/Text"}}}])


def shoot_rig():
    return {"name": "DisplayShelfShoot", "components": [{"type": "DisplayShelfShoot", "fields": {
        "modelsRoot": {"ref": "DisplayShelfShoot/Models"}, "mainCamera": {"ref": "DisplayShelfShoot/Camera"}}}],
        "children": [{"name": "Models"},
                     {"name": "Camera", "transform": {"position": [0, 0, -3]}, "components": [
                         {"type": "Camera", "enabled": False, "fields": {"fieldOfView": 30, "nearClipPlane": 0.05,
                                                                          "farClipPlane": 50}}]},
                     {"name": "Key", "transform": {"rotation": [30, 20, 0]}, "components": [
                         {"type": "Light", "fields": {"type": "Directional", "intensity": 0.5}}]}]}


def shelf_3d(mesh_obj):
    """The studio's wall shelf: a board with five frames that show the kept pieces."""
    slots = []
    for i in range(5):
        slots.append({"name": "Slot%d" % i, "transform": {"position": [-1.0 + i * 0.5, 0.22, 0]},
                      "components": [{"type": "DisplayShelfSceneSlot", "fields": {
                          "SlotIndex": i, "BoundsRenderer": {"ref": "DisplayShelf/Slot%d/Picture" % i}}}],
                      "children": [mesh_obj("Picture", "Quad", {"size": 0.4}, "materials/meta/shelf_picture",
                                            rot=(0, 180, 0))]})
    return {"name": "DisplayShelf", "transform": {"position": [0.2, 1.55, 2.9]},
            "components": [{"type": "DisplayShelf3DController"}],
            "children": [mesh_obj("Board", "Cube", {"x": 2.7, "y": 0.05, "z": 0.3}, "materials/desk")] + slots}


def studio_objects(mesh_obj, mat):
    mat_path = "resources/materials/meta/shelf_picture.mat"
    return [shelf_3d(mesh_obj)]


# ---------------------------------------------------------------- auction

AUCTION_BIDDERS = ["customer_bride", "customer_chef", "customer_punk", "customer_alien", "customer_hulk"]
AUCTION_IN = [(-1.6, 1.3), (-0.55, 1.7), (0.55, 1.7), (1.6, 1.3)]


def enter_auction():
    base = "GameEnterAuctionScreen/Panel"
    panel = [
        image("Gavel", "ui/meta/gavel.png", rect((0.5, 1), (0.5, 1), (0, -200), (300, 300), (0.5, 1))),
        text("Text", "Bidders are waiting at the auction!\nMake one more piece and sell it\nto the best offer.",
             48, (0.42, 0.3, 0.5, 1), "MiddleCenter", rect((0.5, 1), (0.5, 1), (0, -560), (900, 220), (0.5, 1))),
        button("Bid", "BID!", rect((0.5, 0), (0.5, 0), (0, 220), (520, 150), (0.5, 0)), (0.3, 0.75, 0.4, 1), size=70),
        button("Skip", "NO THANKS", rect((0.5, 0), (0.5, 0), (0, 70), (420, 110), (0.5, 0)), (0.6, 0.55, 0.65, 1),
               size=44, active=False),
        button("Close", "X", rect((1, 1), (1, 1), (-40, -40), (110, 110), (1, 1)), (0.9, 0.35, 0.35, 1), size=60)]
    return popup("GameEnterAuctionScreen", panel, size=(1000, 1200), active=True, title="AUCTION DAY!", components=[
        {"type": "GameEnterAuctionScreen", "fields": {
            "m_SkipBtn": {"ref": base + "/Skip"}, "bidButton": {"ref": base + "/Bid"},
            "closeButton": {"ref": base + "/Close"}}}])


def offer_screen():
    base = "GameStartAuctionScreen/Panel"
    at = lambda x: rect((0.5, 0), (0.5, 0), (x, 40), (440, 150), (0.5, 0))
    panel = [
        text("OfferIndex", "1/4", 54, (0.55, 0.25, 0.65, 1), "MiddleCenter", rect((0.5, 1), (0.5, 1), (0, -40), (400, 70), (0.5, 1))),
        text("Caption", "OFFER", 44, (0.42, 0.3, 0.5, 1), "MiddleCenter", rect((0.5, 1), (0.5, 1), (0, -110), (400, 60), (0.5, 1))),
        {"name": "Price", "layer": UI, "components": [
            rect((0.5, 1), (0.5, 1), (0, -170), (420, 130), (0.5, 1)), raw("ui/pill.png", raycast=False)],
         "children": [image("Coin", "ui/coin.png", rect((0, 0.5), (0, 0.5), (75, 0), (100, 100))),
                      text("Text", "0", 72, (1, 0.93, 0.6, 1), "MiddleCenter", rect((0, 0), (1, 1), (50, 0), (-110, 0)))]},
        {"name": "SaleTip", "layer": UI, "active": False, "components": [
            rect((0.5, 1), (0.5, 1), (0, -310), (900, 60), (0.5, 1))],
         "children": [text("Text", "SOLD! WATCH A VIDEO TO DOUBLE IT:", 40, (0.3, 0.6, 0.3, 1), r=fill())]},
        button("NextOffer", "NEXT OFFER", at(-230), (0.35, 0.6, 0.95, 1), size=54),
        button("SmallAccept", "TAKE IT", at(230), (0.3, 0.75, 0.4, 1), size=54),
        button("BigAccept", "TAKE TOP OFFER!", rect((0.5, 0), (0.5, 0), (0, 40), (640, 150), (0.5, 0)),
               (0.3, 0.75, 0.4, 1), size=54, active=False),
        button("BestAccept", "BEST OFFER", at(-230), (1.0, 0.6, 0.15, 1), size=50, active=False,
               children=[image("Video", "ui/meta/play.png", rect((0, 0.5), (0, 0.5), (40, 0), (56, 56)))]),
        button("DoubleAccept", "", rect((0.5, 0), (0.5, 0), (0, 100), (560, 150), (0.5, 0)), (1.0, 0.6, 0.15, 1),
               active=False, children=[image("Video", "ui/meta/play.png", rect((0, 0.5), (0, 0.5), (50, 0), (64, 64))),
                                       text("Price", "0", 70, (1, 1, 1, 1), "MiddleCenter", rect((0, 0), (1, 1), (30, 0), (-80, 0)))]),
        button("NoThanks", "NO THANKS", rect((0.5, 0), (0.5, 0), (0, 10), (360, 80), (0.5, 0)), (0.6, 0.55, 0.65, 1),
               size=40, active=False)]
    return {"name": "GameStartAuctionScreen", "layer": UI, "components": [
        fill(), {"type": "UI.Canvas", "fields": {"overrideSorting": True, "sortingOrder": POPUP_ORDER}},
        {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1125, 2436]}},
        {"type": "UI.GraphicRaycaster"},
        {"type": "GameStartAuctionScreen", "fields": {
            "m_OfferCount": 4, "m_MinPrice": 20, "m_MaxPrice": 55,
            "m_NextOffer": {"ref": base + "/NextOffer"}, "m_SmallAccept": {"ref": base + "/SmallAccept"},
            "m_BigAccept": {"ref": base + "/BigAccept"}, "m_BestAccept": {"ref": base + "/BestAccept"},
            "m_DoubleAccept": {"ref": base + "/DoubleAccept"}, "m_NoThanks": {"ref": base + "/NoThanks"},
            "m_OfferIndex": {"ref": base + "/OfferIndex"}, "m_Price": {"ref": base + "/Price/Text"},
            "m_Pricex2": {"ref": base + "/DoubleAccept/Price"}, "m_SaleTip": {"ref": base + "/SaleTip"}}}],
        "children": [{"name": "Panel", "layer": UI, "components": [
            # Clear of the advert banner at the foot of the screen.
            rect((0.5, 0), (0.5, 0), (0, 150), (1040, 640), (0.5, 0)), raw("ui/panel.png", raycast=True)],
            "children": panel}]}


def auction_scene(mesh_obj, idles):
    r = "AuctionRoot"
    places_in = [{"name": "In%d" % i, "transform": {"position": [x, -0.9, z], "rotation": [0, 180, 0]}}
                 for i, (x, z) in enumerate(AUCTION_IN)]
    places_out = [{"name": "Out%d" % i, "transform": {"position": [(-4.5 if x < 0 else 4.5), -0.9, z + 1.0]}}
                  for i, (x, z) in enumerate(AUCTION_IN)]
    return {"format": "scene", "objects": [{"name": r, "transform": {"position": [0, 0, 200]}, "components": [
        {"type": "GameAuctionSceneManager", "fields": {
            "m_LookAtTrans": {"ref": r + "/LookAt"}, "uiRoot": {"ref": r + "/AuctionUI"},
            "m_Camera": {"ref": r + "/Camera"}, "m_BidRoot": {"ref": r + "/Bidders"},
            "m_PieceRoot": {"ref": r + "/Podium/Piece"},
            "m_BidInTrans": [{"ref": r + "/Places/In%d" % i} for i in range(len(AUCTION_IN))],
            "m_BidOutTrans": [{"ref": r + "/Places/Out%d" % i} for i in range(len(AUCTION_IN))],
            "customerIdles": idles, "bubbleTemplate": {"asset": "stage/EmotionBubble"},
            "bubbleOffset": [-0.3, 0.34, -0.02], "bubbleScale": [0.0016, 0.0016, 0.0016],
            "displayShelf": {"ref": r + "/Podium/Picture"}, "m_Bidder": AUCTION_BIDDERS,
            "lookAtResultTransform": ["TP Neck", "TK Neck"], "talkState": "IdleWave", "clapState": "Happy",
            "pieceScale": 0.5}}],
        "children": [
            {"name": "Camera", "transform": {"position": [0, 0.75, -4.6], "rotation": [6, 0, 0]}, "components": [
                {"type": "Camera", "fields": {"fieldOfView": 50, "depth": 5,
                                              "backgroundColor": [0.36, 0.2, 0.42, 1]}},
                # The studio's board and bubble would be drawn over the stage.
                {"type": "Game.StudioSignCover"}]},
            {"name": "Sun", "transform": {"rotation": [40, -30, 0]},
             "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 0.75}}]},
            {"name": "Spot", "transform": {"position": [0, 2.5, -2.0]},
             "components": [{"type": "Light", "fields": {"type": "Point", "intensity": 0.5, "range": 6}}]},
            mesh_obj("Floor", "Plane", {"size": 14}, "materials/meta/stage_floor", pos=(0, -0.9, 0)),
            mesh_obj("Curtain", "Quad", {"size": 14}, "materials/meta/curtain", pos=(0, 3, 3.5)),
            # A tall stand: the piece stands above the offer panel that covers the foot of the screen.
            {"name": "Podium", "transform": {"position": [0, 0, -1.3]}, "children": [
                mesh_obj("Stand", "Cylinder", {"radius": 0.4, "height": 1.3, "segments": 32}, "materials/meta/podium",
                         pos=(0, -0.25, 0)),
                {"name": "Piece", "transform": {"position": [0, 0.65, 0], "rotation": [0, 0, 0]}},
                mesh_obj("Picture", "Quad", {"size": 0.9}, "materials/meta/shelf_picture", pos=(0, 1.05, 0),
                         rot=(0, 180, 0), active=False)]},
            {"name": "LookAt", "transform": {"position": [0, 0, -1.3]}},
            {"name": "Places", "children": places_in + places_out},
            {"name": "Bidders"},
            {"name": "AuctionUI", "layer": UI, "components": [
                {"type": "UI.RectTransform"}, {"type": "UI.Canvas", "fields": {"sortingOrder": 22}},
                {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                       "referenceResolution": [1125, 2436]}},
                {"type": "UI.GraphicRaycaster"}]}]}]}


def gavel(n):
    """A wooden gavel over its block."""
    def px(x, y):
        u, v = x / n, y / n
        # head: a rotated rounded bar; handle: a thin bar down to the right
        cu, cv = u - 0.42, v - 0.36
        ru = cu * 0.8 + cv * 0.6
        rv = -cu * 0.6 + cv * 0.8
        head = abs(ru) < 0.2 and abs(rv) < 0.09
        hu = u - 0.6
        hv = v - 0.55
        handle = abs(hu * 0.6 - hv * 0.8) < 0.035 and -0.02 < hu * 0.8 + hv * 0.6 < 0.38
        block = 0.78 < v < 0.9 and 0.15 < u < 0.85
        if head:
            return bytes((176, 104, 52, 255))
        if handle:
            return bytes((140, 82, 40, 255))
        if block:
            return bytes((120, 70, 36, 255))
        return bytes((0, 0, 0, 0))
    return px


def plus(n):
    def px(x, y):
        u, v = abs(x / n - 0.5), abs(y / n - 0.5)
        on = (u < 0.1 and v < 0.4) or (v < 0.1 and u < 0.4)
        return bytes((255, 255, 255, 255 if on else 0))
    return px


def shelf_icon(n):
    def px(x, y):
        u, v = x / n, y / n
        board = any(abs(v - b) < 0.04 for b in (0.45, 0.85)) and 0.08 < u < 0.92
        pot = (0.2 < u < 0.4 and 0.22 < v < 0.41) or (0.55 < u < 0.8 and 0.58 < v < 0.81)
        return bytes((255, 255, 255, 255)) if board or pot else bytes((0, 0, 0, 0))
    return px


def write_meta_documents(content, save, idles):
    ui = os.path.join(content, "resources", "ui", "meta")
    eco.write_png(os.path.join(ui, "gavel.png"), 160, 160, gavel(160))
    eco.write_png(os.path.join(ui, "plus.png"), 96, 96, plus(96))
    eco.write_png(os.path.join(ui, "shelf.png"), 128, 128, shelf_icon(128))
    eco.write_png(os.path.join(ui, "skull.png"), 160, 160, skull(160))
    save("resources/materials/meta/shelf_picture.mat", {"shader": "Unlit/Texture", "colors": {"_Color": [1, 1, 1, 1]}})
    save("resources/materials/meta/stage_floor.mat", {"shader": "Sculpt/Lit", "colors": {"_Color": [0.55, 0.32, 0.2, 1]},
                                                        "floats": {"_Glossiness": 0.3}})
    save("resources/materials/meta/curtain.mat", {"shader": "Sculpt/Lit", "colors": {"_Color": [0.7, 0.12, 0.2, 1]},
                                                    "floats": {"_Glossiness": 0.1}})
    save("resources/materials/meta/podium.mat", {"shader": "Sculpt/Lit", "colors": {"_Color": [0.95, 0.8, 0.35, 1]},
                                                   "floats": {"_Glossiness": 0.6}})
    save("resources/DisplayShelf/DisplayShelfPopup.json", {"format": "template", "root": shelf_popup()})
    save("resources/DisplayShelf/DisplayShelfSellPopup.json", {"format": "template", "root": sell_popup()})
    save("resources/DisplayShelf/DisplayShelfShoot.json", {"format": "template", "root": shoot_rig()})
    save("resources/GameEnterAuctionScreen.json", {"format": "template", "root": enter_auction()})
    save("resources/GameStartAuctionScreen.json", {"format": "template", "root": offer_screen()})
    save("resources/RevengePopUp.json", {"format": "template", "root": revenge_popup()})
    write_tool_skins(content, save)
    # The auction replays the studio's own levels, one after the other.
    save("resources/levels/Auction.json", {"format": "asset", "type": "LevelListDataSO", "name": "Auction", "fields": {
        "name": "Auction", "levels": [
            {"name": "auction_hulk", "levelResource": "level_hulk", "scene": "steps_molding", "ignoreLipFiller": True},
            {"name": "auction_alien", "levelResource": "level_alien", "scene": "steps_molding_paint",
             "ignoreLipFiller": True}]}})


# ---------------------------------------------------------------- revenge

def revenge_popup():
    base = "RevengePopUp/Panel"
    panel = [
        image("Skull", "ui/meta/skull.png", rect((0.5, 1), (0.5, 1), (0, -190), (260, 260), (0.5, 1))),
        {"name": "Bubble", "layer": UI, "components": [
            rect((0.5, 1), (0.5, 1), (0, -480), (880, 240), (0.5, 1)), raw("ui/meta/tile.png", (1, 1, 1, 1), False)],
         "children": [text("Speak", "", 52, (0.42, 0.3, 0.5, 1), "MiddleCenter", rect((0, 0), (1, 1), (0, 0), (-60, -40)))]},
        button("Free", "LET'S DO IT!", rect((0.5, 0), (0.5, 0), (0, 230), (560, 150), (0.5, 0)), (0.3, 0.75, 0.4, 1),
               size=60, active=False),
        button("Rv", "LET'S DO IT!", rect((0.5, 0), (0.5, 0), (0, 230), (560, 150), (0.5, 0)), (1.0, 0.6, 0.15, 1),
               size=60, active=False,
               children=[image("Video", "ui/meta/play.png", rect((0, 0.5), (0, 0.5), (50, 0), (64, 64)))]),
        button("Skip", "NO THANKS", rect((0.5, 0), (0.5, 0), (0, 70), (420, 110), (0.5, 0)), (0.6, 0.55, 0.65, 1),
               size=44, active=False)]
    return popup("RevengePopUp", panel, size=(1000, 1200), active=True, title="REVENGE!", components=[
        {"type": "RevengePopUp", "fields": {
            "Rv": {"ref": base + "/Rv"}, "free": {"ref": base + "/Free"}, "skipButton": {"ref": base + "/Skip"},
            "speakText": {"ref": base + "/Bubble/Speak"}}}])


def skull(n):
    """A cartoon skull: round cranium, dark eyes and nose, a row of teeth."""
    def px(x, y):
        u, v = x / n, y / n
        cranium = math.hypot(u - 0.5, (v - 0.42) * 1.1) < 0.36
        jaw = 0.62 < v < 0.84 and 0.3 < u < 0.7
        if not (cranium or jaw):
            return bytes((0, 0, 0, 0))
        eye = math.hypot(u - 0.36, v - 0.45) < 0.09 or math.hypot(u - 0.64, v - 0.45) < 0.09
        nose = abs(u - 0.5) < 0.035 and 0.55 < v < 0.63
        tooth_gap = jaw and v > 0.7 and abs(((u - 0.3) / 0.08) % 1 - 0.5) > 0.42
        if eye or nose or tooth_gap:
            return bytes((60, 40, 70, 255))
        return bytes((245, 240, 230, 255))
    return px


# ---------------------------------------------------------------- tool skins

# Each skin: its handle and tip colours.
SKIN_LOOKS = [((0.85, 0.55, 0.3), (0.75, 0.75, 0.8)), ((0.8, 0.82, 0.86), (0.92, 0.93, 0.96)),
              ((0.95, 0.75, 0.2), (1.0, 0.86, 0.35)), ((0.8, 0.82, 0.86), (0.4, 0.8, 0.95)),
              ((0.95, 0.75, 0.2), (0.9, 0.3, 0.5)), ((0.35, 0.22, 0.12), (0.6, 0.45, 0.3)),
              ((0.7, 0.9, 1.0), (0.85, 0.95, 1.0)), ((0.92, 0.9, 0.88), (0.6, 0.6, 0.62))]


def tool_icon(n, handle, tip):
    """A sculpting loop tool seen from the side: a round handle and a wire loop."""
    def px(x, y):
        u, v = x / n, y / n
        d = abs((u - 0.5) * 0.7071 + (v - 0.5) * 0.7071)
        along = (u - 0.5) * 0.7071 - (v - 0.5) * 0.7071
        if d < 0.09 and -0.05 < along < 0.42:
            shade = 1.0 - 0.4 * d / 0.09
            return bytes(tuple(int(255 * c * shade) for c in handle) + (255,))
        loop = abs(math.hypot(u - 0.3, v - 0.3) - 0.14) < 0.03
        if loop or (d < 0.03 and -0.2 < along <= -0.05):
            return bytes(tuple(int(255 * c) for c in tip) + (255,))
        return bytes((0, 0, 0, 0))
    return px


def tool_skin_popup():
    base = "ToolSkinPopup/Panel"
    buttons = []
    for i in range(8):
        p = base + "/Skin%d" % (i + 1)
        x, y = -330 + (i % 4) * 220, -260 - (i // 4) * 330
        buttons.append({"name": "Skin%d" % (i + 1), "layer": UI, "components": [
            rect((0.5, 1), (0.5, 1), (x, y), (200, 300), (0.5, 1)), raw("ui/meta/tile.png"), {"type": "UI.Button"},
            {"type": "ToolSkinButton", "fields": {
                "m_SkinType": "Tool%03d" % (i + 1), "m_SelectGo": {"ref": p + "/Using"},
                "m_RvLockGo": {"ref": p + "/Video"}, "m_LevelLockGo": {"ref": p + "/DayLock"},
                "m_UnlockDayText": {"ref": p + "/DayLock/Text"}, "m_IconImage": {"ref": p + "/Icon"},
                "button": {"ref": p}}}],
            "children": [
                {"name": "Icon", "layer": UI, "components": [rect((0.5, 1), (0.5, 1), (0, -20), (170, 170), (0.5, 1)),
                                                           {"type": "UI.RawImage", "fields": {"raycastTarget": False}}]},
                image("Using", "ui/meta/check.png", rect((1, 1), (1, 1), (-6, -6), (70, 70), (1, 1)), active=False),
                image("Video", "ui/meta/play.png", rect((0.5, 0), (0.5, 0), (0, 50), (70, 70)), (1, 0.6, 0.15, 1),
                      active=False),
                {"name": "DayLock", "layer": UI, "active": False, "components": [
                    rect((0, 0), (1, 0), (0, 14), (-20, 70), (0.5, 0)), raw("ui/pill.png", raycast=False)],
                 "children": [text("Text", "Day 1", 36, (1, 0.93, 0.6, 1), r=fill())]}]})
    buttons.append(button("Back", "CLOSE", rect((0.5, 0), (0.5, 0), (0, 70), (420, 130), (0.5, 0)), (0.55, 0.35, 0.75, 1)))
    return popup("ToolSkinPopup", buttons, size=(1000, 1150), active=True, title="MY TOOLS", components=[
        {"type": "ToolSkinPopup", "fields": {"backBtn": {"ref": base + "/Back"}}}])


def tool_skin_reward_popup():
    base = "ToolSkinRewardPopup/Panel"
    panel = [
        {"name": "Icon", "layer": UI, "components": [rect((0.5, 1), (0.5, 1), (0, -190), (360, 360), (0.5, 1)),
                                                   {"type": "UI.RawImage", "fields": {"raycastTarget": False}}]},
        text("Name", "", 64, (0.42, 0.3, 0.5, 1), "MiddleCenter", rect((0.5, 1), (0.5, 1), (0, -600), (900, 90), (0.5, 1))),
        {"name": "Claim", "layer": UI, "active": False, "components": [rect((0.5, 0), (0.5, 0), (0, 200), (560, 150), (0.5, 0))],
         "children": [button("Button", "CLAIM", fill(), (0.3, 0.75, 0.4, 1))]},
        {"name": "RvClaim", "layer": UI, "active": False, "components": [rect((0.5, 0), (0.5, 0), (0, 200), (560, 150), (0.5, 0))],
         "children": [button("Button", "CLAIM", fill(), (1.0, 0.6, 0.15, 1),
                             children=[image("Video", "ui/meta/play.png", rect((0, 0.5), (0, 0.5), (50, 0), (64, 64)))])]},
        button("Skip", "NO THANKS", rect((0.5, 0), (0.5, 0), (0, 60), (420, 110), (0.5, 0)), (0.6, 0.55, 0.65, 1), size=44)]
    return popup("ToolSkinRewardPopup", panel, size=(1000, 1100), active=True, title="NEW TOOL!", order=30, components=[
        {"type": "ToolSkinRewardPopup", "fields": {
            "toolSkinImage": {"ref": base + "/Icon"}, "toolSkinNameText": {"ref": base + "/Name"},
            "claimGroup": {"ref": base + "/Claim"}, "rvClaimGroup": {"ref": base + "/RvClaim"},
            "claimBtn": {"ref": base + "/Claim/Button"}, "rvClaimBtn": {"ref": base + "/RvClaim/Button"},
            "skipBtn": {"ref": base + "/Skip"}}}])


def tool_skin_control(handle):
    """The sculpting tool's skin holder: the chosen skin's model takes the handle's place (the skin models
    are 0.1 tall, the handle 0.3)."""
    return {"type": "ToolSkinModelControl", "fields": {
        "defaultModel": {"ref": handle}, "loadPosition": [0, 0, 0], "loadScale": [1, 3, 1]}}


def write_tool_skins(content, save):
    folder = os.path.join(content, "resources", "ToolSkins")
    for i, (handle, tip) in enumerate(SKIN_LOOKS):
        eco.write_png(os.path.join(folder, "icon_tool_%03d.png" % (i + 1)), 160, 160, tool_icon(160, handle, tip))
        save("resources/materials/meta/tool_%03d.mat" % (i + 1),
             {"shader": "Sculpt/Lit", "colors": {"_Color": list(handle) + [1]}, "floats": {"_Glossiness": 0.7}})
        save("resources/ToolSkins/model_tool_%03d.json" % (i + 1), {"format": "template", "root": {
            "name": "model_tool_%03d" % (i + 1), "components": [
                {"type": "MeshFilter", "fields": {"sharedMesh": {"generate": "Cylinder",
                                                                 "params": {"radius": 0.02, "height": 0.1, "segments": 16}}}},
                {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "materials/meta/tool_%03d" % (i + 1)}]}}]}})
    save("resources/ToolSkins/ToolSkinPopup.json", {"format": "template", "root": tool_skin_popup()})
    save("resources/ToolSkins/ToolSkinRewardPopup.json", {"format": "template", "root": tool_skin_reward_popup()})
    eco.write_png(os.path.join(content, "resources", "ui", "meta", "tool.png"), 128, 128,
                  tool_icon(128, (1, 1, 1), (1, 1, 1)))


# ---------------------------------------------------------------- lucky box and coins

def coin_button():
    b = menu_button("Coins", "", "ui/coin.png", -905, (0.3, 0.75, 0.4, 1))
    b["active"] = True
    b["components"].append({"type": "ShopCoinRvButton", "fields": {
        "coinText": {"ref": S + "/Menu/Meta/Coins/Label"}, "button": {"ref": S + "/Menu/Meta/Coins"}}})
    return b


def lucky_box_item(i):
    x = (-320, 0, 320)[i]
    return {"name": "Box%d" % i, "layer": UI, "components": [
        rect((0.5, 1), (0.5, 1), (x, -420), (280, 340), (0.5, 1)), {"type": "MiniGameRewardItemUI"}],
        "children": [
            {"name": "UnClaimed", "layer": UI, "components": [fill()], "children": [
                image("Box", "ui/meta/gift.png", rect((0.5, 1), (0.5, 1), (0, 0), (240, 240), (0.5, 1))),
                button("ClaimButton_DONTAPPLY", "OPEN", rect((0.5, 0), (0.5, 0), (0, 0), (250, 90), (0.5, 0)),
                       (0.3, 0.75, 0.4, 1), size=44),
                button("ClaimRVButton_DONTAPPLY", "OPEN", rect((0.5, 0), (0.5, 0), (0, 0), (250, 90), (0.5, 0)),
                       (1.0, 0.6, 0.15, 1), size=44, active=False,
                       children=[image("Video", "ui/meta/play.png", rect((0, 0.5), (0, 0.5), (30, 0), (44, 44)))])]},
            {"name": "Claimed", "layer": UI, "active": False, "components": [fill()], "children": [
                image("boxopen", "ui/meta/glow.png", rect((0.5, 1), (0.5, 1), (0, 20), (300, 300), (0.5, 1))),
                {"name": "RewardCoin", "layer": UI, "components": [fill()], "children": [
                    image("Coin", "ui/coin.png", rect((0.5, 1), (0.5, 1), (0, -40), (160, 160), (0.5, 1))),
                    text("ItemCountText", "x0", 56, (0.45, 0.3, 0.1, 1), "MiddleCenter",
                         rect((0.5, 0), (0.5, 0), (0, 20), (260, 80), (0.5, 0)))]},
                {"name": "RewardItem", "layer": UI, "active": False, "components": [fill()], "children": [
                    image("Gift", "ui/meta/gift_big.png", rect((0.5, 1), (0.5, 1), (0, -40), (180, 180), (0.5, 1)))]}]}]}


def lucky_box():
    p = S + "/LuckyBox/Popup/Panel"
    panel = [lucky_box_item(i) for i in range(3)] + [
        text("Best", "BEST PRIZE:", 44, (0.42, 0.3, 0.5, 1), "MiddleRight", rect((0.5, 1), (0.5, 1), (-120, -220), (400, 90), (0.5, 1))),
        {"name": "BestCoin", "layer": UI, "components": [rect((0.5, 1), (0.5, 1), (220, -220), (260, 100), (0.5, 1))],
         "children": [image("Coin", "ui/coin.png", rect((0, 0.5), (0, 0.5), (40, 0), (80, 80))),
                      text("Count", "x0", 52, (0.45, 0.3, 0.1, 1), "MiddleLeft", rect((0, 0), (1, 1), (60, 0), (-90, 0)))]},
        {"name": "BestItem", "layer": UI, "active": False, "components": [rect((0.5, 1), (0.5, 1), (220, -220), (260, 100), (0.5, 1))],
         "children": [image("Gift", "ui/meta/gift_big.png", rect((0, 0.5), (0, 0.5), (50, 0), (90, 90)))]},
        button("NoNeed", "NO THANKS", rect((0.5, 0), (0.5, 0), (0, 80), (420, 110), (0.5, 0)), (0.6, 0.55, 0.65, 1), size=44),
        button("Continue", "CONTINUE", rect((0.5, 0), (0.5, 0), (0, 80), (480, 140), (0.5, 0)), (0.3, 0.6, 0.9, 1),
               active=False)]
    return {"name": "LuckyBox", "layer": UI, "components": [fill(), {"type": "MiniGameRewardUI", "fields": {
        "m_rewardGroup": {"m_bestPrizeRate": [0.1, 0.3, 1.0],
                          "m_bestPrize": {"m_rewardType": "Item", "m_count": 1},
                          "m_bestPrizeReplace": {"m_rewardType": "Coin", "m_count": 200},
                          "m_otherReward": [{"m_rewardType": "Coin", "m_count": c} for c in (25, 40, 60)]},
        "m_unlocks": {"ref": "UI/Unlocks"}, "giftDistributionPopup": {"ref": S + "/GiftBox"},
        "popup": {"ref": S + "/LuckyBox/Popup"}, "m_bestRewardCount": {"ref": p + "/BestCoin/Count"},
        "m_bestRewardCoin": {"ref": p + "/BestCoin"}, "m_bestRewardItem": {"ref": p + "/BestItem"},
        "m_rewardItems": [{"ref": p + "/Box%d" % i} for i in range(3)],
        "m_noNeedButton": {"ref": p + "/NoNeed"}, "m_continueButton": {"ref": p + "/Continue"}}}],
        "children": [popup("Popup", panel, size=(1040, 1000), title="LUCKY BOX!")]}
