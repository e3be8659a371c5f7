#!/usr/bin/env python3
"""The popups around a level: the cheer that ends each step (an emoji face and a word picture), the clay
bar's mud pieces, the menu's popup chain (tips jar, clay offer) and the hint overlays (pointing hand, guide
layer, currency toast). make_content.py calls write_sprites() and write_templates(); the UI root takes
hud_clay_bar(), menu_popups() and ui_fields() from here. Run from the repository root:
python3 tools/contentgen/make_content.py"""

import math
import os

import make_economy as eco

UI = eco.UI_LAYER
rect, fill, text, raw = eco.rect, eco.fill, eco.text, eco.raw

# ---------------------------------------------------------------- a small bitmap font for word pictures
FONT = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "D": ["11110", "10001", "10001", "10001", "10001", "10001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "W": ["10001", "10001", "10001", "10101", "10101", "11011", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "!": ["00100", "00100", "00100", "00100", "00100", "00000", "00100"],
    " ": ["00000"] * 7,
}

WORDS = ["GREAT!", "WOW!", "COOL!", "SUPER!", "NICE!", "SUPERB!", "PERFECT!", "AWESOME!", "BRAVO!", "YAY!",
         "FABULOUS!"]
WORD_COLOURS = [(255, 120, 60), (80, 170, 255), (120, 210, 90), (240, 90, 160), (255, 190, 40), (160, 110, 240),
                (60, 200, 190), (255, 100, 100), (250, 150, 40), (110, 140, 255), (230, 80, 200)]


def word_picture(word, colour):
    cell, gap = 9, 0
    cols = sum(6 for _ in word) - 1
    w, h = cols * cell + 80, 7 * cell + 60

    def glyph_at(gx, gy):
        if gy < 0 or gy >= 7 or gx < 0:
            return False
        i, c = divmod(gx, 6)
        if i >= len(word) or c == 5:
            return False
        return FONT.get(word[i], FONT[" "])[gy][c] == "1"

    def ink(x, y):
        gx, gy = (x - 40) // cell, (y - 30) // cell
        inside = (x - 40) % cell < cell - gap and (y - 30) % cell < cell - gap
        return x >= 40 and y >= 30 and inside and glyph_at(gx, gy)

    def near(x, y, r):
        for dx in range(-r, r + 1, 3):
            for dy in range(-r, r + 1, 3):
                if ink(x + dx, y + dy):
                    return True
        return False

    def px(x, y):
        if ink(x, y):
            t = (y - 30) / (7.0 * cell)
            return bytes((min(255, int(colour[0] + 90 * (1 - t))), min(255, int(colour[1] + 90 * (1 - t))),
                          min(255, int(colour[2] + 90 * (1 - t))), 255))
        if near(x, y, 6):
            return bytes((255, 255, 255, 255))
        if near(x, y, 9):
            return bytes((70, 40, 90, 200))
        return bytes((0, 0, 0, 0))
    return w, h, px


def face(n, variant):
    """A round cheering face; the variant picks its eyes, mouth and cheeks."""
    c = (n - 1) / 2.0
    r = n * 0.46
    hue = [(255, 210, 60), (255, 196, 70), (255, 220, 90), (255, 185, 80), (255, 205, 50)][variant % 5]

    def px(x, y):
        dx, dy = x - c, y - c
        d = math.hypot(dx, dy)
        a = max(0.0, min(1.0, r - d + 0.5))
        if a <= 0:
            return bytes((0, 0, 0, 0))
        shade = 1.0 - 0.25 * max(0.0, dy / r)
        col = [int(v * shade) for v in hue]
        if d > r - 5:
            col = [200, 120, 20]
        # eyes
        for ex in (-0.33, 0.33):
            exx, eyy = c + ex * r, c - 0.18 * r
            if variant in (2, 7):  # happy arcs
                dd = math.hypot(x - exx, y - eyy - 0.08 * r)
                if abs(dd - 0.13 * r) < 3.5 and y < eyy + 0.08 * r:
                    col = [80, 40, 20]
            elif variant in (4, 9):  # stars
                ang = math.atan2(y - eyy, x - exx)
                rr = 0.13 * r * (0.6 + 0.4 * math.cos(5 * ang))
                if math.hypot(x - exx, y - eyy) < rr:
                    col = [255, 90, 60]
            elif variant in (3, 8):  # hearts
                u, v = (x - exx) / (0.14 * r), (eyy - y) / (0.14 * r)
                if (u * u + v * v - 1) ** 3 - u * u * v ** 3 < 0:
                    col = [235, 50, 80]
            else:
                if math.hypot(x - exx, y - eyy) < 0.09 * r:
                    col = [70, 40, 20]
                if math.hypot(x - exx + 0.03 * r, y - eyy + 0.03 * r) < 0.03 * r:
                    col = [255, 255, 255]
        # mouth
        my = c + 0.22 * r
        wide = 0.42 + 0.05 * (variant % 3)
        if variant % 2 == 0:  # open grin
            if abs(x - c) < wide * r and my - 0.02 * r < y < my + 0.25 * r * math.sqrt(
                    max(0.0, 1 - ((x - c) / (wide * r)) ** 2)):
                col = [150, 40, 50] if y < my + 0.15 * r else [240, 110, 120]
        else:  # smile line
            dd = math.hypot(x - c, y - (my - 0.25 * r))
            if abs(dd - 0.42 * r) < 4 and y > my - 0.05 * r:
                col = [90, 40, 20]
        # cheeks
        for ex in (-0.58, 0.58):
            if math.hypot(x - c - ex * r, y - c - 0.12 * r) < 0.1 * r and variant % 3 != 2:
                col = [255, 150, 120]
        return bytes(col + [int(255 * a)])
    return px


def hand(n):
    """A pointing hand: a finger up from a rounded fist, white with a dark rim."""
    def inside(x, y):
        u, v = x / n, y / n
        finger = 0.38 < u < 0.56 and 0.05 < v < 0.6 and math.hypot(u - 0.47, v - 0.1) < 0.2 or (
            0.38 < u < 0.56 and 0.12 < v < 0.6)
        tip = math.hypot(u - 0.47, v - 0.12) < 0.09
        fist = math.hypot((u - 0.5) / 0.3, (v - 0.68) / 0.24) < 1.0
        return finger or tip or fist

    def px(x, y):
        if inside(x, y):
            edge = not (inside(x - 4, y) and inside(x + 4, y) and inside(x, y - 4) and inside(x, y + 4))
            return bytes((60, 40, 60, 255) if edge else (255, 244, 236, 255))
        return bytes((0, 0, 0, 0))
    return px


def write_sprites(content):
    res = os.path.join(content, "resources")
    for i in range(10):
        eco.write_png(os.path.join(res, "emoji", "%d.png" % (i + 1)), 256, 256, face(256, i))
    for i, word in enumerate(WORDS):
        w, h, px = word_picture(word, WORD_COLOURS[i])
        eco.write_png(os.path.join(res, "emoji", "%d_t.png" % (i + 1)), w, h, px)
    eco.write_png(os.path.join(res, "ui", "hand.png"), 160, 160, hand(160))
    eco.write_png(os.path.join(res, "ui", "mud.png"), 64, 64, mud(64))


def mud(n):
    c = (n - 1) / 2.0

    def px(x, y):
        d = math.hypot(x - c, (y - c) * 1.15)
        wob = 0.06 * n * math.sin(math.atan2(y - c, x - c) * 5)
        a = max(0.0, min(1.0, n * 0.42 + wob - d + 0.5))
        shine = max(0.0, 1 - math.hypot(x - c * 0.7, y - c * 0.6) / (n * 0.25))
        return bytes((int(150 + 60 * shine), int(95 + 50 * shine), int(60 + 40 * shine), int(255 * a)))
    return px


# ---------------------------------------------------------------- templates

def overlay_canvas(order):
    return [{"type": "UI.RectTransform"},
            {"type": "UI.Canvas", "fields": {"sortingOrder": order}},
            {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                   "referenceResolution": [1125, 2436]}},
            {"type": "UI.GraphicRaycaster"}]


def end_emoji_popup():
    return {"format": "template", "root": {
        "name": "EndEmojiPopup", "layer": UI, "components": overlay_canvas(40) + [
            {"type": "EndEmojiPopup", "fields": {
                "mCanvasGroup": {"ref": "EndEmojiPopup/Group"},
                "emojiImage": {"ref": "EndEmojiPopup/Group/Emoji"},
                "emojiImage2": {"ref": "EndEmojiPopup/Group/Word"}}}],
        "children": [{"name": "Group", "layer": UI, "components": [
            rect((0.5, 0.5), (0.5, 0.5), (0, 0), (600, 600)), {"type": "UI.CanvasGroup",
                                                                "fields": {"blocksRaycasts": False}}],
            "children": [
                {"name": "Emoji", "layer": UI, "components": [
                    rect((0.5, 0.5), (0.5, 0.5), (0, 380), (256, 256)), raw("emoji/1.png", raycast=False)]},
                {"name": "Word", "layer": UI, "components": [
                    rect((0.5, 0.5), (0.5, 0.5), (0, 180), (400, 120)), raw("emoji/1_t.png", raycast=False)]}]}]}}


def end_word_popup():
    return {"format": "template", "root": {
        "name": "EndWordAnimPopup", "layer": UI, "components": overlay_canvas(40) + [
            {"type": "EndWordAnimPopup", "fields": {"emojiImage2": {"ref": "EndWordAnimPopup/Word"},
                                                    "autoDestroyTime": 3}}],
        "children": [{"name": "Word", "layer": UI, "components": [
            rect((0.5, 0.5), (0.5, 0.5), (0, 300), (400, 120)), raw("emoji/1_t.png", raycast=False)]}]}}


def write_templates(save):
    save("resources/EndEmojiPopup.json", end_emoji_popup())
    save("resources/EndWordAnimPopup.json", end_word_popup())


# ---------------------------------------------------------------- pieces of the UI root

def hud_clay_bar(path):
    """The clay bar on the HUD: a track, its fill and three mud pieces that fly into it. It sits under the
    studio's TO DO board, not over it."""
    p = path + "/ClayBar"
    return {"name": "ClayBar", "layer": UI, "active": False, "components": [
        rect((0, 1), (0, 1), (40, -840), (100, 330), (0, 1)), raw("ui/button.png", (0.55, 0.42, 0.35, 0.9), False)],
        "children": [
            {"name": "Fill", "layer": UI, "components": [
                rect((0, 0), (1, 1), (0, 0), (-24, -24)),
                {"type": "UI.Image", "fields": {"color": [0.72, 0.48, 0.3, 1], "type": "Filled",
                                                "fillMethod": "Vertical", "fillAmount": 0,
                                                "raycastTarget": False}}]},
            {"name": "Pieces", "layer": UI, "components": [rect((0, 0), (0, 0), (500, -100), (10, 10))],
             "children": [{"name": "Mud%d" % i, "layer": UI, "components": [
                 rect((0.5, 0.5), (0.5, 0.5), (0, 0), (90, 90)), raw("ui/mud.png", raycast=False)]}
                 for i in range(3)]}]}


def ui_fields(hud_path):
    p = hud_path + "/ClayBar"
    return {"ClayBar": {"ref": p}, "LineImg": {"ref": p + "/Fill"},
            "MudList": [{"ref": p + "/Pieces/Mud%d" % i} for i in range(3)]}


def button(name, label, r, colour, active=True, size=64):
    return {"name": name, "layer": UI, "active": active, "components": [
        r, raw("ui/button.png", colour), {"type": "UI.Button"}],
        "children": [text("Label", label, size, (1, 1, 1, 1), r=fill())]}


def popup_panel(name, title, body, height=1100):
    """A dimmed backdrop with a rounded panel, its title and the given children."""
    return {"name": name, "layer": UI, "active": False, "components": [
        fill(), {"type": "UI.Image", "fields": {"color": [0.1, 0.05, 0.15, 0.6]}}],
        "children": [{"name": "Panel", "layer": UI, "components": [
            rect((0.5, 0.5), (0.5, 0.5), (0, 0), (900, height)), raw("ui/panel.png", raycast=True)],
            "children": [text("Title", title, 72, (0.55, 0.25, 0.65, 1), "MiddleCenter",
                              rect((0.5, 1), (0.5, 1), (0, -60), (840, 110), (0.5, 1)))] + body}]}


def tips_jar(path):
    p = path + "/TipsJar"
    body = [
        {"name": "Jar", "layer": UI, "components": [rect((0.5, 1), (0.5, 1), (0, -190), (240, 240), (0.5, 1)),
                                                     raw("ui/coin.png", raycast=False)]},
        # Under the jar and clear of CLAIM's top edge (400 from the panel's bottom).
        text("Amount", "+20", 90, (0.95, 0.6, 0.1, 1), "MiddleCenter",
             rect((0.5, 1), (0.5, 1), (0, -440), (700, 110), (0.5, 1))),
        button("Claim", "CLAIM", rect((0.5, 0), (0.5, 0), (0, 230), (560, 170), (0.5, 0)), (1.0, 0.6, 0.15, 1)),
        button("Close", "NO, THANKS", rect((0.5, 0), (0.5, 0), (0, 70), (420, 110), (0.5, 0)),
               (0.6, 0.58, 0.66, 1), size=44)]
    return {"name": "TipsJar", "layer": UI, "components": [
        fill(), {"type": "Game.TipsJarPopup", "fields": {
            "popup": {"ref": p + "/Popup"}, "amount": {"ref": p + "/Popup/Panel/Amount"},
            "claim": {"ref": p + "/Popup/Panel/Claim"}, "close": {"ref": p + "/Popup/Panel/Close"},
            "jarCurrency": "Coin", "minJarAmount": 10, "maxJarAmount": 30, "probability": 0.25}}],
        "children": [popup_panel("Popup", "TIPS JAR!", body, 1000)]}


def clay_pop(path):
    p = path + "/ClayPop"
    panel = popup_panel("Body", "CLAY LEVEL!", [
        text("Desc", "Your clay bar is full!\nShape a pot on the wheel.", 52, (0.4, 0.3, 0.45, 1), "MiddleCenter",
             rect((0.5, 1), (0.5, 1), (0, -220), (800, 240), (0.5, 1))),
        button("Try", "PLAY", rect((0.5, 0), (0.5, 0), (0, 230), (560, 170), (0.5, 0)), (0.3, 0.78, 0.42, 1)),
        button("RVTry", "PLAY  (VIDEO)", rect((0.5, 0), (0.5, 0), (0, 230), (560, 170), (0.5, 0)),
               (1.0, 0.6, 0.15, 1), active=False, size=54),
        button("Thanks", "LATER", rect((0.5, 0), (0.5, 0), (0, 70), (380, 110), (0.5, 0)), (0.6, 0.58, 0.66, 1),
               active=False, size=44)], 900)
    panel["active"] = True
    return {"name": "ClayPop", "layer": UI, "active": False, "components": [
        fill(), {"type": "Game.ClayPop", "fields": {
            "TryBtn": {"ref": p + "/Body/Panel/Try"}, "RVTryBtn": {"ref": p + "/Body/Panel/RVTry"},
            "ThankBtn": {"ref": p + "/Body/Panel/Thanks"}}}],
        "children": [panel]}


def menu_popups(path):
    """Children of the screens canvas: the popups the menu chain shows."""
    return [tips_jar(path), clay_pop(path)]


def menu_clay_button():
    return {"name": "ClayBtn", "layer": UI, "active": False, "components": [
        rect((0, 0), (0, 0), (60, 620), (260, 200), (0, 0)), raw("ui/button.png", (0.72, 0.48, 0.3, 1)),
        {"type": "UI.Button"}],
        "children": [text("Label", "CLAY", 60, (1, 1, 1, 1), r=fill()),
                     {"name": "RV", "layer": UI, "active": False, "components": [
                         rect((1, 1), (1, 1), (-10, -10), (70, 70), (1, 1)), raw("ui/badge.png", raycast=False)]},
                     {"name": "Free", "layer": UI, "components": [rect((0, 0), (0, 0), (0, 0), (0, 0))]}]}


def root_components(path):
    return [{"type": "Game.GameMenuPopupManager", "fields": {
        "tipsJarPopup": {"ref": path + "/TipsJar"}, "clayPop": {"ref": path + "/ClayPop"}}}]


def menu_fields(path, menu_path):
    return {"menuPopupManager": {"ref": "UI"}, "ClayBtn": {"ref": menu_path + "/ClayBtn"},
            "ClayBtnRV": {"ref": menu_path + "/ClayBtn/RV"}, "ClayBtnNotRv": {"ref": menu_path + "/ClayBtn/Free"}}


def quit_popup():
    """Asked by the back key in the menu: quit the game, or stay."""
    body = [
        text("Desc", "Leave the studio for now?", 52, (0.4, 0.3, 0.45, 1), "MiddleCenter",
             rect((0.5, 1), (0.5, 1), (0, -190), (820, 110), (0.5, 1))),
        button("Quit", "QUIT", rect((0.5, 0), (0.5, 0), (0, 230), (560, 170), (0.5, 0)), (0.9, 0.35, 0.4, 1)),
        button("Stay", "STAY", rect((0.5, 0), (0.5, 0), (0, 70), (420, 120), (0.5, 0)), (0.3, 0.78, 0.42, 1),
               size=52)]
    panel = popup_panel("Body", "QUIT?", body, 820)
    panel["active"] = True
    quit_btn, stay_btn = body[1], body[2]
    quit_btn["components"][-1]["fields"] = {"onClick": [
        {"target": {"ref": "BackKey"}, "method": "QuitGame", "mode": "Void"}]}
    stay_btn["components"][-1]["fields"] = {"onClick": [
        {"target": {"ref": "QuitGame"}, "method": "SetActive", "mode": "Bool", "boolArgument": False}]}
    return {"name": "QuitGame", "layer": UI, "active": False, "components": overlay_canvas(60),
            "children": [panel]}


def main_objects():
    """The back key and the quit question it asks in the menu; the settings panel is a popup it closes."""
    return [quit_popup(), {"name": "BackKey", "components": [{"type": "Game.AndroidBackButton", "fields": {
        "quitGamePopup": {"ref": "QuitGame"}, "popups": [{"ref": "QuitGame"}, {"ref": "Settings/Panel"},
                                                 {"ref": "UI/Screens/Album"}]}}]}]
