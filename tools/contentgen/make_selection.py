#!/usr/bin/env python3
"""The paged level selection of the menu, for the players whose level screen is not the map: every level as
an icon with its picture, sixteen to a page, the picked one lit, done levels ticked, VIP levels behind a
lock and a video, a page marker per page and Play. make_loop.py puts screen() under the UI root's screens
and screen_ref() on the level selection record. Run from the repository root:
python3 tools/contentgen/make_content.py"""

import math

import make_economy as eco
import make_map as map_
import make_popups as pop

UI = eco.UI_LAYER
rect, fill, text, raw = eco.rect, eco.fill, eco.text, eco.raw
PER_PAGE = 4 * 4
CELL, GAP = 220, 30
PAGE_W = 4 * CELL + 3 * GAP + 60


def level_count():
    """The levels of the level table (the paged screen makes one icon each). The table, not the designer
    list: the list is still being filled by the later generators when the main scene is written."""
    try:
        return max(1, len(map_.level_rows()))
    except (OSError, ValueError):
        return PER_PAGE


def badge(name, texture, r, active=True):
    return {"name": name, "layer": UI, "active": active, "components": [r, raw(texture, raycast=False)]}


def icon(name, vip):
    parts = [
        badge("PickOn", "map/glow.png", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (CELL + 40, CELL + 40)), False),
        {"name": "Frame", "layer": UI, "components": [fill(), raw("ui/button.png", (1, 0.95, 0.85, 1), False)]},
        badge("Icon", "map/glow.png", rect((0.5, 0.5), (0.5, 0.5), (0, 6), (CELL - 40, CELL - 40))),
        badge("Complete", "ui/star.png", rect((1, 0), (1, 0), (-8, 8), (70, 70), (1, 0)), False),
        badge("Effect", "ui/ice_icon.png", rect((0, 1), (0, 1), (8, -8), (64, 64), (0, 1)), False)]
    fields = {"icon": {"ref": "#%s_icon" % name}, "pickOn": {"ref": "#%s_pick" % name},
              "complete": {"ref": "#%s_done" % name}, "effectIcon": {"ref": "#%s_effect" % name}}
    parts[0]["id"], parts[2]["id"], parts[3]["id"], parts[4]["id"] = (
        name + "_pick", name + "_icon", name + "_done", name + "_effect")
    if vip:
        parts += [badge("Lock", "map/lock.png", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (110, 110))),
                  badge("Video", "map/video.png", rect((0, 0), (0, 0), (8, 8), (70, 70), (0, 0)))]
        parts[-2]["id"], parts[-1]["id"] = name + "_lock", name + "_rv"
        fields.update({"unLock": {"ref": "#%s_lock" % name}, "rv": {"ref": "#%s_rv" % name}})
    return {"name": name, "layer": UI, "active": False, "components": [
        rect((0, 1), (0, 1), (0, 0), (CELL, CELL)), {"type": "UI.Image", "fields": {"color": [1, 1, 1, 0]}},
        {"type": "UI.Button"}, {"type": "VipLevelIconItem" if vip else "LevelIconItem", "fields": fields}],
        "children": parts}


def page(i):
    return {"name": "Page%d" % i, "layer": UI, "components": [
        rect((0, 0), (0, 1), (PAGE_W * i, 0), (PAGE_W, 0), (0, 0.5)),
        {"type": "UI.GridLayoutGroup", "fields": {
            "cellSize": [CELL, CELL], "spacing": [GAP, GAP], "childAlignment": 1,
            "padding": {"left": 30, "right": 30, "top": 40, "bottom": 20}}}]}


def screen(path):
    pages = int(math.ceil(level_count() / float(PER_PAGE)))
    p = path + "/LevelSelectionScreen"
    view = {"name": "Pages", "layer": UI, "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, 60), (PAGE_W, 1100)), {"type": "UI.Image", "fields": {"color": [1, 1, 1, 0.01]}},
        {"type": "UI.RectMask2D"},
        {"type": "UI.ScrollRect", "fields": {"content": {"ref": p + "/Pages/Content"}, "viewport": {"ref": p + "/Pages"},
                                             "horizontal": True, "vertical": False, "movementType": "Clamped",
                                             "inertia": False}},
        {"type": "NewScrollMovePage", "fields": {
            "page": [0.0] if pages == 1 else [i / float(pages - 1) for i in range(pages)], "smooting": 8}}],
        "children": [{"name": "Content", "layer": UI, "components": [
            rect((0, 0), (0, 1), (0, 0), (PAGE_W * pages, 0), (0, 0.5))], "children": [page(i) for i in range(pages)]}]}
    dots = {"name": "Labels", "layer": UI, "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, -540), (60 * pages, 40)),
        {"type": "UI.HorizontalLayoutGroup", "fields": {"spacing": 20, "childAlignment": 4}}],
        "children": [{"name": "Dot%d" % i, "layer": UI, "components": [
            rect((0.5, 0.5), (0.5, 0.5), (0, 0), (36, 36)), raw("ui/badge.png", raycast=False),
            {"type": "UI.LayoutElement", "fields": {"preferredWidth": 36, "preferredHeight": 36}}]}
            for i in range(pages)]}
    light = badge("Light", "map/glow.png", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (CELL + 60, CELL + 60)))
    return {"name": "LevelSelectionScreen", "layer": UI, "active": False, "components": [
        fill(), {"type": "UI.Image", "fields": {"color": [0.55, 0.78, 0.98, 1]}},
        {"type": "LevelSelectionScreen", "fields": {
            "labels": [{"ref": p + "/Labels/Dot%d" % i} for i in range(pages)],
            "normal": {"ref": p + "/Templates/Normal"}, "vip": {"ref": p + "/Templates/Vip"},
            "pagePanels": [{"ref": p + "/Pages/Content/Page%d" % i} for i in range(pages)],
            "light": {"ref": p + "/Light"}, "playButton": {"ref": p + "/Play"}}}],
        "children": [
            text("Title", "LEVELS", 96, (1, 1, 1, 1), "MiddleCenter", rect((0.5, 1), (0.5, 1), (0, -180), (900, 140), (0.5, 1))),
            view, dots, light,
            pop.button("Play", "PLAY", rect((0.5, 0), (0.5, 0), (0, 200), (560, 170), (0.5, 0)), (0.3, 0.78, 0.42, 1)),
            {"name": "Templates", "layer": UI, "active": False, "components": [fill()],
             "children": [icon("Normal", False), icon("Vip", True)]}]}


def screen_ref(path):
    return {"Screen": {"ref": path + "/LevelSelectionScreen"}}
