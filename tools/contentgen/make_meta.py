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


def popup(name, panel_children, size=(1000, 1500), active=False, components=(), title=None, extra=()):
    """A dimmed full-screen popup with a rounded panel in the middle (the panel tweens in when opened)."""
    kids = ([text("Title", title, 80, (0.55, 0.25, 0.65, 1), "MiddleCenter",
                  rect((0.5, 1), (0.5, 1), (0, -60), (900, 120), (0.5, 1)))] if title else []) + list(panel_children)
    return {"name": name, "layer": UI, "active": active, "components": [
        fill(), {"type": "UI.Canvas", "fields": {"overrideSorting": True, "sortingOrder": POPUP_ORDER}},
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
    """A round button in the menu's right-hand column, under the coin counter."""
    return {"name": name, "layer": UI, "active": False, "components": [
        rect((1, 1), (1, 1), (-50, y), (230, 230), (1, 1)), raw("ui/meta/round.png", colour), {"type": "UI.Button"}],
        "children": [image("Icon", icon, rect((0.5, 0.5), (0.5, 0.5), (0, 22), (130, 130))),
                     text("Label", label, 40, (1, 1, 1, 1), "MiddleCenter", rect((0.5, 0), (0.5, 0), (0, 28), (230, 56))),
                     image("Badge", "ui/meta/dot.png", rect((1, 1), (1, 1), (-10, -10), (64, 64), (1, 1)), active=False)]}


def menu_buttons():
    return {"name": "Meta", "layer": UI, "components": [fill()], "children": [
        menu_button("Daily", "DAILY", "ui/meta/calendar.png", -250, (0.95, 0.45, 0.45, 1))]}


def with_meta(root):
    """Adds the meta screens to the UI root of the main scene and points the root at the calendar."""
    screens = next(c for c in root["children"] if c["name"] == "Screens")
    menu = next(c for c in screens["children"] if c["name"] == "Menu")
    menu["children"].append(menu_buttons())
    screens["children"] += [daily_reward(), offline_earnings()]
    root["components"][0]["fields"]["dailyRewardUI"] = {"ref": S + "/DailyReward"}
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


def write_resources(content, save):
    write_sprites(content)
    ui = os.path.join(content, "resources", "ui", "meta")
    eco.write_png(os.path.join(ui, "play.png"), 96, 96, play_icon(96))
    eco.write_png(os.path.join(ui, "round.png"), 230, 230, round_button(230))
