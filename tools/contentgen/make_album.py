#!/usr/bin/env python3
"""The photo album: every finished level leaves a polaroid of the piece; the menu's PHOTOS button opens a
scrolling album of them, each with its stars and a replay button. make_loop.ui_root() takes the menu
button, the popup and the root's fields from here; make_content.py calls write_sprites(). Run from the
repository root: python3 tools/contentgen/make_content.py"""

import math
import os

import make_economy as eco
import make_meta

UI = eco.UI_LAYER
rect, fill, text, raw = eco.rect, eco.fill, eco.text, eco.raw
SCREENS = "UI/Screens"
ALBUM = SCREENS + "/Album"
# Over the menu, its round buttons and the settings gear; under the quit question.
ALBUM_ORDER = 35
CARD = (430, 540)
PHOTO = 380
# The end screen's card, beside the rating bars (its centre from the panel's top centre), and its photo.
END_CARD = (310, 390)
END_CARD_AT = (292, -780)
END_PHOTO = 274


# ---------------------------------------------------------------- pictures

def camera(n):
    """A white camera with a dark lens: the album button's icon."""
    def px(x, y):
        u, v = (x + 0.5) / n, (y + 0.5) / n
        body = 0.08 <= u <= 0.92 and 0.3 <= v <= 0.84
        if body:
            cu, cv = min(max(u, 0.18), 0.82), min(max(v, 0.4), 0.74)
            body = math.hypot(u - cu, v - cv) <= 0.1
        bump = 0.3 <= u <= 0.56 and 0.18 <= v <= 0.32
        flash = 0.72 <= u <= 0.84 and 0.36 <= v <= 0.44
        d = math.hypot(u - 0.5, v - 0.57)
        if d < 0.13:
            shine = math.hypot(u - 0.46, v - 0.53) < 0.04
            return bytes((235, 235, 255, 255)) if shine else bytes((60, 70, 110, 255))
        if d < 0.19:
            return bytes((150, 160, 190, 255))
        if flash:
            return bytes((255, 215, 90, 255))
        if body or bump:
            return bytes((255, 255, 255, 255))
        return bytes((0, 0, 0, 0))
    return px


def card(w, h, r=18):
    """The white polaroid card with a soft shadow along its lower edge."""
    face = eco.rounded(w - 8, h - 10, r, (255, 255, 252), (246, 242, 236))

    def px(x, y):
        if x < w - 8 and y < h - 10:
            p = face(x, y)
            if p[3] > 0:
                return p
        sx, sy = min(max(x - 4 + 0.5, r), w - 4 - r), min(max(y - 8 + 0.5, r), h - 2 - r)
        d = math.hypot(x - 4 + 0.5 - sx, y - 8 + 0.5 - sy)
        a = max(0.0, min(1.0, r - d + 0.5))
        return bytes((40, 20, 50, int(70 * a)))
    return px


def write_sprites(content):
    ui = os.path.join(content, "resources", "ui", "album")
    eco.write_png(os.path.join(ui, "camera.png"), 128, 128, camera(128))
    eco.write_png(os.path.join(ui, "card.png"), CARD[0], CARD[1], card(CARD[0], CARD[1]))


# ---------------------------------------------------------------- the album

def widget_template():
    """One photo: the card, the picture, its three stars and the replay button."""
    w = ALBUM + "/Panel/Template"
    stars = [{"name": "Slot%d" % i, "layer": UI, "components": [
        rect((0, 0), (0, 0), (60 + i * 66, 68), (62, 62)), raw("ui/star_empty.png", raycast=False)],
        "children": [{"name": "Star", "layer": UI, "active": False, "components": [
            fill(), raw("ui/star.png", raycast=False)]}]} for i in range(3)]
    replay = {"name": "Replay", "layer": UI, "components": [
        rect((1, 0), (1, 0), (-76, 68), (104, 104)), raw("ui/meta/round.png", (0.3, 0.78, 0.42, 1)),
        {"type": "UI.Button"}],
        "children": [{"name": "Icon", "layer": UI, "components": [
            rect((0.5, 0.5), (0.5, 0.5), (6, 0), (60, 60)), raw("ui/meta/play.png", raycast=False)]}]}
    empty = {"name": "Empty", "layer": UI, "active": False, "components": [
        fill(), {"type": "UI.Image", "fields": {"color": [0.84, 0.8, 0.86, 1], "raycastTarget": False}}],
        "children": [{"name": "Icon", "layer": UI, "components": [
            rect((0.5, 0.5), (0.5, 0.5), (0, 0), (150, 150)), raw("ui/album/camera.png", (1, 1, 1, 0.8), False)]}]}
    photo = {"name": "Photo", "layer": UI, "components": [
        rect((0.5, 1), (0.5, 1), (-4, -25), (PHOTO, PHOTO), (0.5, 1)),
        {"type": "UI.RawImage", "fields": {"color": [1, 1, 1, 1], "raycastTarget": False}}],
        "children": [empty]}
    body = {"name": "Card", "layer": UI, "components": [
        fill(), raw("ui/album/card.png", raycast=False), {"type": "PopIn", "fields": {"fromScale": 0.5}}],
        "children": [photo] + stars + [replay]}
    return {"name": "Template", "layer": UI, "active": False, "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, 0), CARD),
        {"type": "PolaroidWidget", "fields": {
            "stars": [{"ref": w + "/Card/Slot%d/Star" % i} for i in range(3)],
            "polaroid": {"ref": w + "/Card/Photo"}, "playButton": {"ref": w + "/Card/Replay"},
            "emptyPhoto": {"ref": w + "/Card/Photo/Empty"}}}],
        "children": [body]}


def album():
    """The album popup: a two-column scroll of photos, newest level last, and a close button."""
    p = ALBUM + "/Panel"
    scroll = {"name": "Scroll", "layer": UI, "components": [
        rect((0, 0), (1, 1), (0, -10), (-60, -400)),
        {"type": "UI.ScrollRect", "fields": {
            "content": {"ref": p + "/Scroll/Viewport/Content"}, "viewport": {"ref": p + "/Scroll/Viewport"},
            "horizontal": False, "vertical": True, "movementType": "Elastic", "inertia": True}}],
        "children": [{"name": "Viewport", "layer": UI, "components": [
            fill(), {"type": "UI.RectMask2D"}, {"type": "UI.Image", "fields": {"color": [1, 1, 1, 0.01]}}],
            "children": [{"name": "Content", "layer": UI, "components": [
                rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)),
                {"type": "UI.GridLayoutGroup", "fields": {
                    "cellSize": list(CARD), "spacing": [40, 40], "constraint": "FixedColumnCount",
                    "constraintCount": 2, "childAlignment": 1,
                    "padding": {"left": 0, "right": 0, "top": 20, "bottom": 40}}},
                {"type": "UI.ContentSizeFitter", "fields": {"verticalFit": "PreferredSize"}},
                {"type": "PolaroidsFiller", "fields": {"widgetTemplate": {"ref": p + "/Template"},
                                                       "widgetsFillFrameWait": 1}}]}]}]}
    close = make_meta.button("Close", "CLOSE", rect((0.5, 0), (0.5, 0), (0, 110), (460, 140)), (0.3, 0.6, 0.9, 1))
    close["components"][2]["fields"] = {"onClick": [
        {"target": {"ref": ALBUM}, "method": "SetActive", "mode": "Bool", "boolArgument": False}]}
    pop = make_meta.popup("Album", [scroll, widget_template(), close], size=(1040, 1900), title="MY PHOTOS",
                          order=ALBUM_ORDER)
    # The panel pops in each time the album opens.
    pop["components"].append({"type": "PopIn", "fields": {"panel": {"ref": p}, "fromScale": 0.7}})
    return pop


def end_photo(panel):
    """The end screen's photo of the finished piece: a white card pinned beside the rating bars over a
    tilted pastel one, popping in once the stars are out. Returns the two objects and the screen's fields."""
    w, h = END_CARD
    back = {"name": "PhotoBack", "layer": UI, "active": False, "transform": {"rotation": [0, 0, 7]},
            "components": [rect((0.5, 1), (0.5, 1), END_CARD_AT, END_CARD),
                           raw("ui/album/card.png", (1.0, 0.78, 0.86, 1), False),
                           {"type": "PopIn", "fields": {"fromScale": 0.4}}]}
    photo = {"name": "Photo", "layer": UI, "components": [
        rect((0.5, 1), (0.5, 1), (-3, -round(h * 0.045)), (END_PHOTO, END_PHOTO), (0.5, 1)),
        {"type": "UI.RawImage", "fields": {"color": [1, 1, 1, 1], "raycastTarget": False}}]}
    card = {"name": "Polaroid", "layer": UI, "active": False, "transform": {"rotation": [0, 0, -4]},
            "components": [rect((0.5, 1), (0.5, 1), END_CARD_AT, END_CARD),
                           raw("ui/album/card.png", raycast=False),
                           {"type": "PopIn", "fields": {"fromScale": 0.3, "duration": 0.4}}],
            "children": [photo]}
    fields = {"polaroid": {"ref": panel + "/Polaroid"}, "bgImage": {"ref": panel + "/PhotoBack"},
              "polaroidImage": {"ref": panel + "/Polaroid/Photo"}}
    return [back, card], fields


def menu_button():
    """The menu's PHOTOS button, in the round-button column (the shelf moves it to the left edge)."""
    b = make_meta.menu_button("Album", "PHOTOS", "ui/album/camera.png", -500, (0.2, 0.72, 0.7, 1))
    b["components"][0] = rect((1, 1), (1, 1), (-165, -615), (205, 205))
    b["components"][2]["fields"] = {"onClick": [
        {"target": {"ref": ALBUM}, "method": "SetActive", "mode": "Bool", "boolArgument": True}]}
    return b


def ui_fields(menu_path):
    return {"polaroids": {"ref": menu_path + "/Album"}, "polaroidsPopup": {"ref": ALBUM},
            "minLevelForPolaroids": 1}
