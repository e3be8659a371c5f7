#!/usr/bin/env python3
"""The level map of the menu: the scrolling map screen and its pieces (level entries with frames, locks,
prices and stars, the bars between levels, the cloud, the unlock and try-it popups), the level pictures and
playing-method pictures, the levels button and the VIP unlock screen. make_content.py calls write_sprites()
and write_templates(); the main scene takes levels_button(), vip_screen() and selection_fields() from here.
Run from the repository root: python3 tools/contentgen/make_content.py"""

import colorsys
import json
import math
import os

import make_economy as eco
import make_popups as pop

UI = eco.UI_LAYER
rect, fill, text, raw = eco.rect, eco.fill, eco.text, eco.raw
button = pop.button

GLYPHS = dict(pop.FONT)
GLYPHS.update({
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
})


def letter_at(ch, u, v):
    """Whether the glyph of ch covers (u, v) in 0..1 of its box."""
    g = GLYPHS.get(ch.upper(), GLYPHS[" "])
    col, row = int(u * 5), int(v * 7)
    return 0 <= col < 5 and 0 <= row < 7 and g[row][col] == "1"


def portrait(n, hue, initial, ring=(255, 255, 255)):
    """A round picture: a bright disc with a soft highlight and the level's initial."""
    c = (n - 1) / 2.0
    r = n * 0.47
    base = [int(255 * v) for v in colorsys.hsv_to_rgb(hue, 0.55, 0.95)]
    dark = [int(255 * v) for v in colorsys.hsv_to_rgb(hue, 0.75, 0.55)]

    def px(x, y):
        d = math.hypot(x - c, y - c)
        a = max(0.0, min(1.0, r - d + 0.5))
        if a <= 0:
            return bytes((0, 0, 0, 0))
        if d > r - 8:
            return bytes(tuple(ring) + (int(255 * a),))
        shine = max(0.0, 1 - math.hypot(x - c * 0.7, y - c * 0.55) / (n * 0.45))
        col = [min(255, int(base[i] + 60 * shine)) for i in range(3)]
        u, v = (x - c + n * 0.2) / (n * 0.4), (y - c + n * 0.26) / (n * 0.52)
        if 0 <= u < 1 and 0 <= v < 1 and letter_at(initial, u, v):
            col = dark
        return bytes(col + [int(255 * a)])
    return px


def cloud(w, h):
    puffs = [(0.18, 0.62, 0.2), (0.36, 0.45, 0.26), (0.58, 0.42, 0.28), (0.78, 0.56, 0.22), (0.5, 0.66, 0.3),
             (0.28, 0.7, 0.2), (0.7, 0.7, 0.22)]

    def px(x, y):
        u, v = x / w, y / h
        best = -1.0
        for cx, cy, r in puffs:
            d = r - math.hypot((u - cx) * w / h * 0.5, v - cy)
            best = max(best, d)
        a = max(0.0, min(1.0, best * h + 0.5))
        shade = int(255 - 40 * max(0.0, v - 0.45))
        return bytes((shade, shade, min(255, shade + 8), int(255 * a)))
    return px


def gradient(w, h, top, bottom):
    def px(x, y):
        t = y / max(1, h - 1)
        return bytes([int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)] + [255])
    return px


def ring(n, rgb, width=0.12):
    c = (n - 1) / 2.0

    def px(x, y):
        d = math.hypot(x - c, y - c) / (n / 2.0)
        a = max(0.0, 1 - abs(d - (1 - width)) / width)
        return bytes(tuple(rgb) + (int(255 * a * a),))
    return px


def lock(n):
    def px(x, y):
        u, v = x / n, y / n
        body = 0.22 < u < 0.78 and 0.45 < v < 0.9
        shackle = abs(math.hypot(u - 0.5, v - 0.45) - 0.19) < 0.06 and v < 0.5
        hole = math.hypot(u - 0.5, v - 0.64) < 0.06 or (0.47 < u < 0.53 and 0.64 < v < 0.78)
        if (body or shackle) and not hole:
            return bytes((250, 200, 60, 255) if body else (200, 200, 210, 255))
        return bytes((0, 0, 0, 0))
    return px


def video(n):
    c = (n - 1) / 2.0

    def px(x, y):
        d = math.hypot(x - c, y - c)
        a = max(0.0, min(1.0, n * 0.47 - d + 0.5))
        if a <= 0:
            return bytes((0, 0, 0, 0))
        u, v = (x - c) / n, (y - c) / n
        tri = -0.14 < u < 0.2 and abs(v) < (0.2 - u) * 0.85
        return bytes(((255, 255, 255) if tri else (240, 70, 110)) + (int(255 * a),))
    return px


def level_rows():
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "resources", "json",
                           "LevelConfigGP_Base.json")) as f:
        return json.load(f)


def write_sprites(content):
    res = os.path.join(content, "resources")
    rows = level_rows()
    for i, row in enumerate(rows):
        hue = (i * 0.137) % 1.0
        eco.write_png(os.path.join(res, "LevelSelectionScreen", "photo", row["name"] + ".png"), 200, 200,
                      portrait(200, hue, row["name"][0]))
    methods = sorted({row["playingMethod"] for row in rows if row["playingMethod"]})
    for i, m in enumerate(methods):
        eco.write_png(os.path.join(res, "PlayingMethod", m + ".png"), 160, 160,
                      portrait(160, (0.55 + i * 0.21) % 1.0, m[0], ring=(255, 220, 90)))
    m = os.path.join(res, "map")
    eco.write_png(os.path.join(m, "sky.png"), 32, 256, gradient(32, 256, (120, 200, 255), (255, 226, 240)))
    eco.write_png(os.path.join(m, "node_open.png"), 260, 260,
                  eco.rounded(260, 260, 70, (255, 255, 255), (255, 236, 200)))
    eco.write_png(os.path.join(m, "node_locked.png"), 260, 260,
                  eco.rounded(260, 260, 70, (200, 196, 214), (160, 154, 178)))
    eco.write_png(os.path.join(m, "cloud.png"), 1000, 500, cloud(1000, 500))
    eco.write_png(os.path.join(m, "glow.png"), 256, 256, ring(256, (255, 230, 90)))
    eco.write_png(os.path.join(m, "lock.png"), 96, 96, lock(96))
    eco.write_png(os.path.join(m, "video.png"), 96, 96, video(96))


# ---------------------------------------------------------------- templates

def entry():
    """One level on the map: a frame with the picture, its lock or price, stars when done."""
    p = "LevelItemView"
    stars = [{"name": "Star%d" % i, "layer": UI, "active": False, "components": [
        rect((0.5, 0), (0.5, 0), (x, y), (80, 80)), raw("ui/star.png", raycast=False)]}
        for i, (x, y) in enumerate([(-80, -10), (0, -30), (80, -10)])]
    return {"format": "template", "root": {
        "name": "LevelItemView", "layer": UI, "components": [
            rect((0.5, 0), (0.5, 0), (0, 0), (260, 260)),
            {"type": "Game.LevelItemView", "fields": {
                "spacePosY": 70, "itemHeight": 260, "methodHeight": 100,
                "icon": {"ref": p + "/root/Icon"}, "bg": {"ref": p + "/root/Frame"},
                "lockedSprite": {"asset": "map/node_locked.png"}, "unlockedSprite": {"asset": "map/node_open.png"},
                "lockedObj": {"ref": p + "/root/Locked"}, "completedObj": {"ref": p + "/root/Completed"},
                "unlockedObj": {"ref": p + "/root/Unlocked"},
                "starObjs": [{"ref": p + "/root/Completed/Star%d" % i} for i in range(3)],
                "itemBtn": {"ref": p + "/root/Frame"}, "rvObj": {"ref": p + "/root/Rv"},
                "coinObj": {"ref": p + "/root/Coin"}, "timeObj": {"ref": p + "/root/Time"},
                "coinNum": {"ref": p + "/root/Coin/Num"}, "debugId": {"ref": p + "/Debug/Id"},
                "debugObj": {"ref": p + "/Debug"}, "unlockEffect": {"ref": p + "/Glow"}}}],
        "children": [
            {"name": "Glow", "layer": UI, "active": False, "components": [
                rect((0.5, 0.5), (0.5, 0.5), (0, 0), (380, 380)), raw("map/glow.png", raycast=False)]},
            {"name": "root", "layer": UI, "components": [fill()], "children": [
                {"name": "Frame", "layer": UI, "components": [
                    fill(), raw("map/node_open.png"), {"type": "Game.OstrelButton"}]},
                {"name": "Icon", "layer": UI, "components": [
                    rect((0.5, 0.5), (0.5, 0.5), (0, 8), (200, 200)), raw("map/glow.png", raycast=False)]},
                {"name": "Locked", "layer": UI, "active": False, "components": [
                    rect((0.5, 0.5), (0.5, 0.5), (0, 0), (110, 110)), raw("map/lock.png", raycast=False)]},
                {"name": "Unlocked", "layer": UI, "active": False, "components": [
                    rect((0.5, 1), (0.5, 1), (0, 10), (10, 10))]},
                {"name": "Completed", "layer": UI, "active": False, "components": [
                    rect((0, 0), (1, 0), (0, 0), (0, 80), (0.5, 0))], "children": stars},
                {"name": "Rv", "layer": UI, "active": False, "components": [
                    rect((1, 1), (1, 1), (-10, -10), (96, 96), (1, 1)), raw("map/video.png", raycast=False)]},
                {"name": "Coin", "layer": UI, "active": False, "components": [
                    rect((0.5, 0), (0.5, 0), (0, -30), (220, 80)), raw("ui/pill.png", raycast=False)],
                 "children": [
                     {"name": "Icon", "layer": UI, "components": [
                         rect((0, 0.5), (0, 0.5), (40, 0), (64, 64)), raw("ui/coin.png", raycast=False)]},
                     text("Num", "300", 46, (1, 0.93, 0.6, 1), "MiddleCenter",
                          rect((0, 0), (1, 1), (30, 0), (-70, 0)))]},
                {"name": "Time", "layer": UI, "active": False, "components": [rect((0, 0), (0, 0))]}]},
            {"name": "Debug", "layer": UI, "active": False, "components": [rect((0.5, 1), (0.5, 1), (0, 30), (100, 50))],
             "children": [text("Id", "0", 36, (0.2, 0.2, 0.2, 1))]}]}}


def progress_bar():
    p = "LevelProgressBarView"
    return {"format": "template", "root": {
        "name": "LevelProgressBarView", "layer": UI, "components": [
            rect((0.5, 0.5), (0.5, 0.5), (0, 0), (36, 90), (0.5, 1)),
            raw("ui/button.png", (0.55, 0.5, 0.7, 0.6), False),
            {"type": "UI.Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 0, "direction": "BottomToTop",
                                             "fillRect": {"ref": p + "/Fill"}, "interactable": False}},
            {"type": "Game.LevelProgressBarView", "fields": {"progressBar": {"ref": p}, "aniTime": 0.5}}],
        "children": [{"name": "Fill", "layer": UI, "components": [
            rect((0, 0), (1, 1), (0, 0), (-10, -10)),
            {"type": "UI.Image", "fields": {"color": [1.0, 0.78, 0.2, 1], "type": "Filled",
                                            "fillMethod": "Vertical", "fillAmount": 0, "raycastTarget": False}}]}]}}


def cloud_view():
    p = "LevelCloundView"
    return {"format": "template", "root": {
        "name": "LevelCloundView", "layer": UI, "components": [
            rect((0.5, 0), (0.5, 0), (0, 0), (1300, 650)), {"type": "UI.CanvasGroup"},
            raw("map/cloud.png", raycast=True),
            {"type": "Game.LevelCloundView", "fields": {"rvButton": {"ref": p + "/Open"}, "closeDuration": 1.0}}],
        "children": [{"name": "Open", "layer": UI, "components": [
            rect((0.5, 0.5), (0.5, 0.5), (0, -40), (520, 150)), raw("ui/button.png", (1.0, 0.6, 0.15, 1)),
            {"type": "Game.OstrelButton"}],
            "children": [text("Label", "OPEN", 60, r=rect((0, 0), (1, 1), (40, 0), (-80, 0))),
                         {"name": "Video", "layer": UI, "components": [
                             rect((0, 0.5), (0, 0.5), (60, 0), (90, 90)), raw("map/video.png", raycast=False)]}]}]}}


def unlock_pop():
    p = "LevelUnlockPop"
    return {"format": "template", "root": {
        "name": "LevelUnlockPop", "layer": UI, "components": pop.overlay_canvas(30) + [
            {"type": "Game.LevelUnlockPop", "fields": {"levelIcon": {"ref": p + "/Root/Icon"},
                                                       "rootTran": {"ref": p + "/Root"}}}],
        "children": [{"name": "Root", "layer": UI, "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (420, 420))],
                      "children": [
                          {"name": "Glow", "layer": UI, "components": [fill(), raw("map/glow.png", raycast=False)]},
                          {"name": "Icon", "layer": UI, "components": [
                              rect((0.5, 0.5), (0.5, 0.5), (0, 0), (300, 300)), raw("map/glow.png", raycast=False)]},
                          text("Caption", "UNLOCKED!", 64, (1, 0.9, 0.3, 1), "MiddleCenter",
                               rect((0.5, 0), (0.5, 0), (0, -40), (600, 90)))]}]}}


def try_it_pop(name, branch):
    p = name
    body = [
        {"name": "Icon", "layer": UI, "components": [
            rect((0.5, 1), (0.5, 1), (0, -200), (300, 300), (0.5, 1)), raw("map/glow.png", raycast=False)]},
        text("Desc", "Try it now!", 52, (0.4, 0.3, 0.45, 1), "MiddleCenter",
             rect((0.5, 1), (0.5, 1), (0, -540), (800, 100), (0.5, 1))),
        {"name": "Try", "layer": UI, "components": [
            rect((0.5, 0), (0.5, 0), (0, 230), (560, 170), (0.5, 0)), raw("ui/button.png", (0.3, 0.78, 0.42, 1)),
            {"type": "Game.OstrelButton"}],
         "children": [text("Label", "TRY IT", 64, r=fill())] + ([
             {"name": "Rv", "layer": UI, "components": [
                 rect((1, 0.5), (1, 0.5), (-60, 0), (90, 90)), raw("map/video.png", raycast=False)]},
             {"name": "Cost", "layer": UI, "active": False, "components": [
                 rect((1, 0.5), (1, 0.5), (-90, 0), (160, 80))],
              "children": [{"name": "Coin", "layer": UI, "components": [
                  rect((0, 0.5), (0, 0.5), (0, 0), (60, 60)), raw("ui/coin.png", raycast=False)]},
                  text("Num", "300", 44, r=rect((0, 0), (1, 1), (30, 0), (-60, 0)))]}] if branch else [])},
        {"name": "NoThanks", "layer": UI, "components": [
            rect((0.5, 0), (0.5, 0), (0, 70), (420, 110), (0.5, 0)), raw("ui/button.png", (0.6, 0.58, 0.66, 1)),
            {"type": "Game.OstrelButton"}],
         "children": [text("Label", "NO, THANKS", 44, r=fill())]}]
    if branch:
        body.append({"name": "Wallet", "layer": UI, "components": [
            rect((0.5, 1), (0.5, 1), (0, 20), (300, 90), (0.5, 0)), raw("ui/pill.png", raycast=False)],
            "children": [text("Coins", "0", 48, (1, 0.93, 0.6, 1))]})
    panel = pop.popup_panel("Body", "NEW LEVEL!" if branch else "NEW TOOL!", body, 1100)
    panel["active"] = True
    # The method's description can be long: the title wraps and shrinks to fit.
    title = panel["children"][0]["children"][0]
    title["components"][0] = rect((0.5, 1), (0.5, 1), (0, -30), (820, 190), (0.5, 1))
    title["components"][1]["fields"].update({"resizeTextForBestFit": True, "resizeTextMinSize": 30,
                                             "resizeTextMaxSize": 60})
    fields = {"levelIcon": {"ref": p + "/Body/Panel/Icon"}, "tryItButton": {"ref": p + "/Body/Panel/Try"},
              "noNeedButton": {"ref": p + "/Body/Panel/NoThanks"}, "titleTxt": {"ref": p + "/Body/Panel/Title"},
              "descTxt": {"ref": p + "/Body/Panel/Desc"}}
    if branch:
        fields.update({"rv_root": {"ref": p + "/Body/Panel/Try/Rv"}, "cost_root": {"ref": p + "/Body/Panel/Try/Cost"},
                       "cost_text": {"ref": p + "/Body/Panel/Try/Cost/Num"},
                       "allCurrencyTxt": {"ref": p + "/Body/Panel/Wallet/Coins"}})
    return {"format": "template", "root": {
        "name": name, "layer": UI, "components": pop.overlay_canvas(35) + [
            {"type": "Game.LevelTryItPop", "fields": fields}],
        "children": [panel]}}


def above_map(order=22):
    """The map's own bars stay over the scrolled entries and the cloud, and hold taps off them."""
    return [{"type": "UI.Canvas", "fields": {"overrideSorting": True, "sortingOrder": order}},
            {"type": "UI.GraphicRaycaster"}]


HEADER = 380  # the top band, clear of the corner buttons the menu keeps over every screen


def main_view():
    p = "LevelMainUIView"
    return {"format": "template", "root": {
        "name": "LevelMainUIView", "layer": UI, "components": pop.overlay_canvas(20) + [
            {"type": "Game.LevelMainUIView", "fields": {
                "startPos": [0, 260, 0], "contentRect": {"ref": p + "/Scroll/Viewport/Content"},
                "scrollRect": {"ref": p + "/Scroll"}, "maskObj": {"ref": p + "/Blocker"},
                "homeButton": {"ref": p + "/Home"}, "particalEffect": {"ref": p + "/Sparkle"},
                "offsetX": 330, "waitShowHandTime": 5}},
            {"type": "Game.LevelCoinRVButton", "fields": {
                "button": {"ref": p + "/Header/Coins"}, "coinText": {"ref": p + "/Header/Coins/Amount"},
                "map": {"ref": p}}}],
        "children": [
            {"name": "Sky", "layer": UI, "components": [fill(), raw("map/sky.png")]},
            # The entries scroll below the top band, so neither hides the other.
            {"name": "Scroll", "layer": UI, "components": [
                rect((0, 0), (1, 1), (0, -HEADER / 2), (0, -HEADER)), {"type": "UI.ScrollRect", "fields": {
                    "content": {"ref": p + "/Scroll/Viewport/Content"}, "viewport": {"ref": p + "/Scroll/Viewport"},
                    "horizontal": False, "vertical": True, "movementType": "Clamped", "inertia": True}}],
             "children": [{"name": "Viewport", "layer": UI, "components": [
                 fill(), {"type": "UI.RectMask2D"}, {"type": "UI.Image", "fields": {"color": [1, 1, 1, 0.01]}}],
                 "children": [{"name": "Content", "layer": UI, "components": [
                     rect((0.5, 0), (0.5, 0), (0, 0), (1125, 2436), (0.5, 0))]}]}]},
            {"name": "Sparkle", "layer": UI, "active": False, "components": [
                rect((0.5, 0.5), (0.5, 0.5), (0, 0), (900, 900)), raw("map/glow.png", (1, 1, 1, 0.6), False)]},
            {"name": "Header", "layer": UI, "components": [
                rect((0, 1), (1, 1), (0, 40), (40, HEADER + 40), (0.5, 1)),
                raw("ui/panel.png", (1, 0.97, 1, 0.92))] + above_map(),
             "children": [
                 text("Title", "LEVELS", 96, (0.45, 0.22, 0.6, 1), "MiddleCenter",
                      rect((0.5, 1), (0.5, 1), (0, -120), (520, 130), (0.5, 1))),
                 {"name": "Coins", "layer": UI, "components": [
                     rect((1, 1), (1, 1), (-60, -270), (260, 120), (1, 1)),
                     raw("ui/button.png", (1.0, 0.6, 0.15, 1)), {"type": "Game.OstrelButton"}],
                  "children": [
                      {"name": "Video", "layer": UI, "components": [
                          rect((0, 0.5), (0, 0.5), (50, 0), (70, 70)), raw("map/video.png", raycast=False)]},
                      text("Amount", "+50", 52, r=rect((0, 0), (1, 1), (40, 0), (-80, 0)))]}]},
            # Home sits low on the left, under the thumb and away from the corner buttons above, and clear
            # of the advert banner at the foot of the screen.
            {"name": "Home", "layer": UI, "components": [
                rect((0, 0), (0, 0), (50, 170), (260, 150), (0, 0)), raw("ui/button.png", (0.3, 0.6, 0.9, 1)),
                {"type": "Game.OstrelButton"}] + above_map(),
             "children": [text("Label", "HOME", 56, r=fill())]},
            # Over the bars too: while the map plays its opening nothing on it takes a tap.
            {"name": "Blocker", "layer": UI, "active": False, "components": [
                fill(), {"type": "UI.Image", "fields": {"color": [0, 0, 0, 0.01]}}] + above_map(23)}]}}


def hand_view():
    return {"format": "template", "root": {
        "name": "HandTutorialView", "layer": UI, "components": [
            rect((0.5, 0.5), (0.5, 0.5), (70, -90), (160, 160), (0.3, 0.9)), raw("ui/hand.png", raycast=False),
            {"type": "Game.HandTutorialView", "fields": {"tapDistance": 30, "tapPeriod": 0.8}}]}}


def guide_view():
    p = "GuideView"
    return {"format": "template", "root": {
        "name": "GuideView", "layer": UI, "components": pop.overlay_canvas(45) + [
            {"type": "Game.GuideView", "fields": {
                "guideTransform": {"ref": p + "/Layer"}, "guideText": {"ref": p + "/Bubble/Text"},
                "guideTipObj": {"ref": p + "/Bubble"}, "handTipTran": {"ref": p + "/Hand"}}}],
        "children": [
            {"name": "Dim", "layer": UI, "components": [fill(), {"type": "UI.Image", "fields": {
                "color": [0.05, 0.02, 0.1, 0.65]}}]},
            {"name": "Layer", "layer": UI, "components": [fill()]},
            # Pivoted at its lower left corner, the bubble opens up and to the right of the guide's offset
            # and leaves the button it speaks of in sight.
            {"name": "Bubble", "layer": UI, "active": False, "components": [
                rect((0.5, 0.5), (0.5, 0.5), (0, 0), (620, 170), (0, 0)), raw("ui/panel.png", raycast=False)],
             "children": [text("Text", "", 50, (0.45, 0.22, 0.6, 1), r=rect((0, 0), (1, 1), (0, 0), (-40, -20)))]},
            {"name": "Hand", "layer": UI, "active": False, "components": [
                rect((0.5, 0.5), (0.5, 0.5), (0, 0), (160, 160), (0.3, 0.9)), raw("ui/hand.png", raycast=False),
                {"type": "Game.HandTutorialView"}]}]}}


def currency_tip():
    p = "NotEnoughCurrencyTip"
    return {"format": "template", "root": {
        "name": "NotEnoughCurrencyTip", "layer": UI, "components": pop.overlay_canvas(50) + [
            {"type": "Game.CurrencyTip", "fields": {
                "tipText": {"ref": p + "/NotEnough/Text"}, "costText": {"ref": p + "/Costed/Text"},
                "notEnoughTipObj": {"ref": p + "/NotEnough"}, "costedTipObj": {"ref": p + "/Costed"}}}],
        "children": [
            {"name": "NotEnough", "layer": UI, "active": False, "components": [
                rect((0.5, 0.5), (0.5, 0.5), (0, 200), (760, 150)), raw("ui/pill.png", (0.9, 0.3, 0.3, 0.95), False)],
             "children": [text("Text", "", 58)]},
            {"name": "Costed", "layer": UI, "active": False, "components": [
                rect((0.5, 0.5), (0.5, 0.5), (0, 200), (560, 150)), raw("ui/pill.png", (0.25, 0.6, 0.3, 0.95), False)],
             "children": [text("Text", "", 58, (1, 0.93, 0.6, 1))]}]}}


def write_templates(save):
    save("resources/LevelMainUIView.json", main_view())
    save("resources/LevelItemView.json", entry())
    save("resources/LevelProgressBarView.json", progress_bar())
    save("resources/LevelCloundView.json", cloud_view())
    save("resources/LevelUnlockPop.json", unlock_pop())
    save("resources/LevelTryItPop.json", try_it_pop("LevelTryItPop", False))
    save("resources/LevelTryItPop_Branch.json", try_it_pop("LevelTryItPop_Branch", True))
    save("resources/HandTutorialView.json", hand_view())
    save("resources/GuideView.json", guide_view())
    save("resources/NotEnoughCurrencyTip.json", currency_tip())


# ---------------------------------------------------------------- pieces of the main scene

def levels_button():
    """The menu's levels button, on the left under the album's place (its guide bubble opens to its right),
    with its red dot counting VIP levels waiting for their video."""
    return {"name": "Levels", "layer": UI, "active": False, "components": [
        rect((0, 0.5), (0, 0.5), (170, -170), (205, 205)), raw("ui/meta/round.png", (0.95, 0.45, 0.6, 1)),
        {"type": "UI.Button"}],
        "children": [text("Label", "LEVELS", 38, r=fill()),
                     {"name": "redDot", "layer": UI, "active": False, "components": [
                         rect((1, 1), (1, 1), (10, 10), (70, 70), (1, 1)), raw("ui/badge.png", (1, 0.2, 0.25, 1), False)],
                      "children": [text("number", "1", 40)]}]}


def vip_screen(path):
    p = path + "/VipUnlock"
    panel = pop.popup_panel("Body", "VIP CUSTOMER!", [
        {"name": "Light", "layer": UI, "components": [
            rect((0.5, 1), (0.5, 1), (0, -190), (420, 420), (0.5, 1)), raw("map/glow.png", raycast=False)]},
        {"name": "Icon", "layer": UI, "components": [
            rect((0.5, 1), (0.5, 1), (0, -250), (300, 300), (0.5, 1)), raw("map/glow.png", raycast=False)]},
        text("Desc", "A very special order!", 52, (0.4, 0.3, 0.45, 1), "MiddleCenter",
             rect((0.5, 1), (0.5, 1), (0, -640), (800, 100), (0.5, 1))),
        {"name": "Start", "layer": UI, "components": [
            rect((0.5, 0), (0.5, 0), (0, 230), (560, 170), (0.5, 0)), raw("ui/button.png", (1.0, 0.6, 0.15, 1)),
            {"type": "UI.Button"}],
         "children": [text("Label", "START", 64, r=rect((0, 0), (1, 1), (40, 0), (-80, 0))),
                      {"name": "Video", "layer": UI, "components": [
                          rect((0, 0.5), (0, 0.5), (70, 0), (90, 90)), raw("map/video.png", raycast=False)]}]},
        button("Later", "LATER", rect((0.5, 0), (0.5, 0), (0, 70), (380, 110), (0.5, 0)), (0.6, 0.58, 0.66, 1),
               active=False, size=44)], 1200)
    panel["active"] = True
    return {"name": "VipUnlock", "layer": UI, "active": False, "components": [
        fill(), {"type": "UI.Canvas", "fields": {"overrideSorting": True, "sortingOrder": 30}},
        {"type": "UI.GraphicRaycaster"},
        {"type": "Game.VipUnlockScreen", "fields": {
            "startButton": {"ref": p + "/Body/Panel/Start"}, "laterButton": {"ref": p + "/Body/Panel/Later"},
            "icon": {"ref": p + "/Body/Panel/Icon"}, "light": {"ref": p + "/Body/Panel/Light"}}}],
        "children": [panel]}


def selection_fields(screens):
    return {"levelsButton": {"ref": screens + "/Menu/Levels"}, "vipScreen": {"ref": screens + "/VipUnlock"}}
