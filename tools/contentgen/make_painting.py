#!/usr/bin/env python3
"""Generates the painting content: the colour, eraser and glitter brushes with their groups, the tool
brushes, the strip widgets, the painting step (spray brush, tool brush, strip and mask materials), the
alien level with its paintable piece and paint mask, and the step scenes that paint.
Run from the repository root after make_content.py: python3 tools/contentgen/make_painting.py
Everything it writes is deterministic."""

import math
import os
import random
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_content as mc  # noqa: E402
import make_customers as cu  # noqa: E402
import make_economy as eco  # noqa: E402

save = mc.save
mesh_obj = mc.mesh_obj

# ---------------------------------------------------------------- textures


def write_png(rel, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) bytes; y = 0 is the top row of the file."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(pixel(x, y)))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    path = os.path.join(mc.CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# The head's UVs: u = 0.5 is the middle of the face, the seam runs down the back; v = 1 at the top.
PAINT_U = (0.34, 0.66)  # the face, cheek to cheek
PAINT_V = (0.20, 0.85)  # from the chin to the top of the forehead


def paint_mask_alpha(u, v):
    """The alien's paintable area: the face and the front of the skull, soft at its rim."""
    def ramp(t, lo, hi, soft=0.03):
        return max(0.0, min(1.0, (t - lo) / soft, (hi - t) / soft))
    return ramp(u, *PAINT_U) * ramp(v, *PAINT_V)


def write_textures():
    size = 256
    # File rows run from the top; texture row 0 (v = 0) is the bottom.
    write_png("resources/textures/alien_paint_mask.png", size, size,
              lambda x, y: (255, 255, 255, int(round(255 * paint_mask_alpha((x + 0.5) / size, 1 - (y + 0.5) / size)))))
    write_png("resources/textures/free_paint_mask.png", 4, 4, lambda x, y: (255, 255, 255, 255))
    rng = random.Random(15)
    sparkle = [[rng.random() for _ in range(64)] for _ in range(64)]
    write_png("resources/textures/glitter_noise.png", 64, 64,
              lambda x, y: (255, 255, 255, 255 if sparkle[y][x] > 0.85 else int(80 * sparkle[y][x])))


# ---------------------------------------------------------------- brushes and tools

# (asset name, group id, colour); the first brush of a group stands for it in the strip.
COLOURS = [
    ("brush_red", "red", [0.86, 0.18, 0.20, 1]),
    ("brush_orange", "orange", [0.98, 0.55, 0.16, 1]),
    ("brush_yellow", "yellow", [0.99, 0.86, 0.22, 1]),
    ("brush_lime", "green", [0.55, 0.85, 0.25, 1]),
    ("brush_green", "green", [0.20, 0.68, 0.32, 1]),
    ("brush_teal", "teal", [0.12, 0.70, 0.70, 1]),
    ("brush_blue", "blue", [0.18, 0.42, 0.88, 1]),
    ("brush_purple", "purple", [0.56, 0.30, 0.80, 1]),
    ("brush_pink", "pink", [0.97, 0.50, 0.72, 1]),
    ("brush_white", "white", [0.96, 0.96, 0.94, 1]),
    ("brush_black", "black", [0.10, 0.10, 0.12, 1]),
]
GLITTERS = [("brush_glitter_gold", "glittergold", [0.95, 0.78, 0.30, 1]),
            ("brush_glitter_silver", "glittersilver", [0.85, 0.87, 0.92, 1])]
ERASER = ("brush_eraser", "eraser")
TOOLS = ["tool_dots", "tool_lines"]


def write_items():
    for name, _, colour in COLOURS:
        save("resources/items/brushes/%s.json" % name, {
            "format": "asset", "type": "BrushItem", "name": name, "fields": {"color": colour}})
    for name, _, colour in GLITTERS:
        save("resources/items/brushes/%s.json" % name, {
            "format": "asset", "type": "BrushItem", "name": name,
            "fields": {"color": colour, "glitter": "Basic", "radiusMultiplier": 1.2}})
    save("resources/items/brushes/%s.json" % ERASER[0], {
        "format": "asset", "type": "BrushItem", "name": ERASER[0],
        "fields": {"color": [0, 0, 0, 1], "subtractive": True, "radiusMultiplier": 1.3}})
    for name in TOOLS:
        save("resources/items/tools/%s.json" % name, {"format": "asset", "type": "ToolItem", "name": name})


def brush_groups():
    groups, order = {}, []
    for name, gid, colour in COLOURS + GLITTERS:
        if gid not in groups:
            groups[gid] = {"id": gid, "color": colour, "brushes": []}
            if any(g[1] == gid for g in GLITTERS):
                groups[gid]["glitter"] = "Basic"
            order.append(gid)
        groups[gid]["brushes"].append({"asset": "items/brushes/" + name})
    groups[ERASER[1]] = {"id": ERASER[1], "color": [0, 0, 0, 1], "subtractive": True,
                         "brushes": [{"asset": "items/brushes/" + ERASER[0]}]}
    order.append(ERASER[1])
    return {"name": "BrushGroups", "components": [{"type": "BrushGroups", "fields": {
        "groups": [groups[g] for g in order]}}]}


def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "UI.RectTransform", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                                   "pivot": list(pivot), "anchoredPosition": list(pos),
                                                   "sizeDelta": list(size)}}


def ui(name, comps, children=(), active=True):
    o = {"name": name, "layer": 5, "components": comps}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def image(colour, raycast=False, **extra):
    f = {"color": colour, "raycastTarget": raycast}
    f.update(extra)
    return {"type": "UI.Image", "fields": f}


def centred(name, size, colour, active=True, raycast=False):
    return ui(name, [rect((0.5, 0.5), (0.5, 0.5), size=size), image(colour, raycast)], active=active)


def text(name, value, size, colour, r, active=True):
    return ui(name, [r, {"type": "UI.Text", "fields": {"text": value, "fontSize": size, "fontStyle": "Bold",
                                                        "alignment": "MiddleCenter", "color": colour,
                                                        "raycastTarget": False}}], active=active)


def lock_badge(root):
    """A colour's lock and price, across the foot of its tile: the coin price, the video badge or LOCKED.
    The tile stays tappable while locked, so a tap on a lock still answers."""
    path = root + "/Lock"
    pill = rect((0.5, 0), (0.5, 0), pos=(0, 8), size=(150, 50), pivot=(0.5, 0))
    return ui("Lock", [rect((0, 0), (1, 1)),
                       {"type": "LockWidget", "fields": {
                           "toFadeIfLocked": {"ref": root}, "fadedAlpha": 0.6,
                           "pricing": {"ref": path + "/Price"}, "timedLock": {"ref": path + "/Timed"},
                           "lockedUntilMet": {"ref": path + "/Locked"}, "defaultUnlock": "LockedUntilMet"}}], [
        ui("Price", [pill, {"type": "UI.RawImage", "fields": {
            "texture": {"asset": "ui/badge.png"}, "color": [0.22, 0.72, 0.35, 1], "raycastTarget": False}},
            {"type": "PricingWidget", "fields": {
                "coinsGroup": {"ref": path + "/Price/Coins"}, "rewardedVideoGroup": {"ref": path + "/Price/Video"},
                "free": {"ref": path + "/Price/Free"}, "quantity": {"ref": path + "/Price/Coins/Amount"}}}], [
            ui("Coins", [rect((0, 0), (1, 1))], [
                ui("Icon", [rect((0, 0.5), (0, 0.5), pos=(26, 0), size=(38, 38)),
                            {"type": "UI.RawImage", "fields": {"texture": {"asset": "ui/coin.png"},
                                                               "raycastTarget": False}}]),
                text("Amount", "0", 34, [1, 1, 1, 1], rect((0, 0), (1, 1), pos=(18, 0), size=(-36, 0)))],
               active=False),
            text("Video", "AD", 34, [1, 1, 1, 1], rect((0, 0), (1, 1)), active=False),
            text("Free", "FREE", 30, [1, 1, 1, 1], rect((0, 0), (1, 1)), active=False)], active=False),
        text("Timed", "", 24, [0.3, 0.3, 0.35, 1], pill, active=False),
        text("Locked", "LOCKED", 28, [0.35, 0.35, 0.4, 1], pill, active=False)])


def write_widgets():
    # A colour of the strip: a round-cornered tile, the swatch, a selection frame, glitter badges, a lock.
    save("resources/ui/BrushItemWidget.json", {"format": "template", "root": ui("BrushItemWidget", [
        rect((0, 0.5), (0, 0.5), size=(190, 190)),
        image([1, 1, 1, 0.01], True),
        {"type": "UI.Button"},
        {"type": "UI.CanvasGroup"},
        {"type": "BrushItemWidget", "fields": {
            "lockWidget": {"ref": "BrushItemWidget/Lock"},
            "button": {"ref": "BrushItemWidget"},
            "selected": {"ref": "BrushItemWidget/Brush/Selected"},
            "brush": {"background": {"ref": "BrushItemWidget/Brush/Background"},
                      "brush": {"ref": "BrushItemWidget/Brush/Swatch"},
                      "selected": {"ref": "BrushItemWidget/Brush/Selected"}},
            "eraser": {"background": {"ref": "BrushItemWidget/Eraser/Background"},
                       "brush": {"ref": "BrushItemWidget/Eraser/Icon"},
                       "selected": {"ref": "BrushItemWidget/Eraser/Selected"}},
            "glitter": {"ref": "BrushItemWidget/Glitter"},
            "brush_glitter": {"ref": "BrushItemWidget/TabGlitter"}}}], [
        ui("Brush", [rect((0, 0), (1, 1))], [
            centred("Selected", (186, 186), [1.0, 0.82, 0.25, 1], active=False),
            centred("Background", (170, 170), [1, 1, 1, 1]),
            centred("Swatch", (138, 138), [1, 1, 1, 1])]),
        # The widget shows and hides the eraser's pieces, not this holder: it stays on.
        ui("Eraser", [rect((0, 0), (1, 1))], [
            centred("Selected", (186, 186), [1.0, 0.82, 0.25, 1], active=False),
            centred("Background", (170, 170), [0.92, 0.90, 0.96, 1], active=False),
            ui("Icon", [rect((0.5, 0.5), (0.5, 0.5), size=(110, 64)), image([1.0, 0.62, 0.72, 1])],
               active=False)]),
        ui("Glitter", [rect((1, 1), (1, 1), pos=(-30, -30), size=(44, 44)), image([1, 0.9, 0.4, 1])],
           active=False),
        ui("TabGlitter", [rect((0, 1), (0, 1), pos=(30, -30), size=(36, 36)), image([1, 1, 1, 0.9])],
           active=False),
        lock_badge("BrushItemWidget")])})
    save("resources/ui/ToolItemWidget.json", {"format": "template", "root": ui("ToolItemWidget", [
        rect((0, 0.5), (0, 0.5), size=(190, 190)),
        image([1, 1, 1, 0.01], True),
        {"type": "UI.Button"},
        {"type": "UI.CanvasGroup"},
        {"type": "ToolItemWidget", "fields": {
            "button": {"ref": "ToolItemWidget"}, "selected": {"ref": "ToolItemWidget/Selected"},
            "image": {"ref": "ToolItemWidget/Icon"}, "lockWidget": {"ref": "ToolItemWidget/Lock"}}}], [
        centred("Selected", (186, 186), [1.0, 0.82, 0.25, 1], active=False),
        centred("Background", (170, 170), [0.80, 0.88, 0.98, 1]),
        ui("Icon", [rect((0.5, 0.5), (0.5, 0.5), size=(40, 120)), image([0.55, 0.40, 0.28, 1])]),
        lock_badge("ToolItemWidget")])})


# ---------------------------------------------------------------- materials


def write_materials():
    save("resources/materials/alien_head.mat", {"shader": "Sculpt/Paint", "colors": {"_Color": [0.62, 0.80, 0.56, 1]},
                                                 "floats": {"_Glossiness": 0.35}})
    mc.mat("resources/materials/visual_mask.mat", [0.96, 0.89, 0.80, 1], 0.2)
    save("resources/materials/visual_mask_reverse.mat", {"shader": "Unlit/Cutout", "colors": {"_Color": [1, 1, 1, 1]}})
    save("resources/materials/visual_mask_shadow.mat", {"shader": "Unlit/Color", "colors": {"_Color": [0, 0, 0, 1]}})
    save("resources/materials/paint_blit.mat", {"shader": "Unlit/Texture", "colors": {"_Color": [1, 1, 1, 1]}})
    mc.mat("resources/materials/spray_can.mat", [0.92, 0.92, 0.95, 1], 0.7)
    mc.mat("resources/materials/spray_cap.mat", [0.55, 0.85, 0.25, 1], 0.5)
    mc.mat("resources/materials/eraser.mat", [1.0, 0.62, 0.72, 1], 0.2)
    save("resources/materials/spray_mist.mat", {"shader": "Unlit/Color", "colors": {"_Color": [1, 1, 1, 0.35]},
                                                "renderQueue": 3000})
    mc.mat("resources/materials/glitter_piece.mat", [1.0, 0.85, 0.35, 1], 1.0)
    mc.mat("resources/materials/tool_stamp.mat", [0.75, 0.55, 0.95, 1], 0.5)


# ---------------------------------------------------------------- the piece and the level


def write_piece():
    receivers = []
    for tag, p in mc.ZONES:
        side = "" if p[0] == 0 else ("R" if p[0] > 0 else "L")
        receivers.append({"name": "Snap_" + tag + side, "transform": {"position": list(p)},
                          "components": [{"type": "SnapReceiver", "fields": {"snapTag": tag}}]})
    save("resources/models/AlienHeadPiece.json", {
        "format": "template",
        "//": "The alien's head: the sculpting head in paintable clay, with the plane that splits off the back.",
        "root": {
            "name": "AlienHeadPiece",
            "children": [{
                "name": "Head",
                "components": [
                    {"type": "SkinnedMeshRenderer", "fields": {
                        "sharedMesh": {"asset": "models/head.gltf"},
                        "sharedMaterials": [{"asset": "materials/alien_head"}]}},
                    {"type": "MeshCollider"},
                    {"type": "SculptableMesh", "fields": {
                        "separationPlane": {"ref": "AlienHeadPiece/Head/SeparationPlane"},
                        "separationPlaneBlendFactor": 0.0}}],
                # The plane looks to the back: the mask covers what lies behind the face.
                "children": [{"name": "SeparationPlane", "transform": {"position": [0, 0, 0.02]}}],
            }] + receivers,
        },
    })
    save("streaming/AssetBundles/android/level_alien/manifest.json", {
        "format": "bundle", "name": "level_alien", "assets": [{"name": "level_alien", "file": "level_alien.json"}]})
    head_brushes = ["brush_lime", "brush_purple", "brush_yellow", "brush_pink", "brush_glitter_gold", ERASER[0]]
    save("streaming/AssetBundles/android/level_alien/level_alien.json", {
        "format": "asset", "type": "Game.Level", "name": "level_alien", "fields": {
            "request": "alien_request", "todo": "alien_todo", "customerResource": "customer_alien",
            "prefab": {"asset": "models/AlienHeadPiece"},
            "moldingScale": 1.0, "moldingStrengthScale": 1.0, "paintBrushScale": 1.0,
            "paintableTags": [],
            "parts": [{"bodyPart": "Head", "placeTitle": "alien_title",
                       "brushes": [{"asset": "items/brushes/" + b} for b in head_brushes],
                       "paintMask": {"asset": "textures/alien_paint_mask"},
                       "visualMaskColor": [0.96, 0.89, 0.80, 1], "visualMaskCutoff": 0.95,
                       "sculptZones": [{"tag": t, "offset": [0, 0, -0.02]}
                                       for t in ["Nose", "Brow", "Cheek", "Chin", "Ear"]]}]}})


# ---------------------------------------------------------------- the painting step

P = "Step_Painting"


def spray_brush():
    """The spray can: follows the finger in front of the camera, fills its gauge, then sprays."""
    def painter(name, group):
        return {"name": name, "components": [
            {"type": "HitScreenPainter", "enabled": False},
            {"type": "PaintSphere", "fields": {"radius": 0.075, "hardness": 0.85, "group": group}}]}

    gauge = {"name": "Gauge", "layer": 5, "active": False, "transform": {"position": [0.05, 0.09, 0],
                                                                       "scale": [0.0011, 0.0011, 0.0011]},
             "components": [rect((0.5, 0.5), (0.5, 0.5), size=(100, 100)),
                            {"type": "UI.Canvas", "fields": {"renderMode": "WorldSpace", "sortingOrder": 5}},
                            {"type": "UI.CanvasGroup"}],
             "children": [
                 ui("Back", [rect((0, 0), (1, 1)), image([1, 1, 1, 0.6])]),
                 ui("Fill", [rect((0, 0), (1, 1)),
                             image([0.4, 0.9, 0.4, 1], type="Filled", fillMethod="Radial360", fillAmount=0)])]}
    return {"name": "Spray", "transform": {"position": [0.42, -0.55, -1.7]},
            "components": [
                {"type": "DragOnScreen", "fields": {
                    "cam": {"ref": P + "/Cam"}, "brush": {"ref": P + "/Spray"}, "brushDistToCam": 1.2,
                    "brushDraggingRotation": [-12, 0, 0], "resetPositionSpeed": 3}},
                {"type": "DragPaint", "fields": {
                    "paint": {"ref": P + "/Spray/ColorPainter"}, "hit": {"ref": P + "/Spray/ColorPainter"},
                    "paintGlitter": {"ref": P + "/Spray/GlitterPainter"},
                    "paintGlitterHit": {"ref": P + "/Spray/GlitterPainter"},
                    "subtractiveVisuals": {"ref": P + "/Spray/Eraser"},
                    "nonSubtractiveVisuals": {"ref": P + "/Spray/Can"},
                    "loadingGroup": {"ref": P + "/Spray/Gauge"},
                    "loading": {"ref": P + "/Spray/Gauge/Fill"},
                    "loadingBlender": {"ref": P + "/Spray/Gauge"},
                    "notMovingStartLoading": 0.3, "loadingTime": 0.6,
                    "toColorize": [{"ref": P + "/Spray/Can/Cap"}],
                    "glitter": {"ref": P + "/Spray/Can/Sparkles"},
                    "glitterEmitter": {"ref": P + "/Spray/Glitter"},
                    "subtractiveBrushDraggingRotation": [-30, 0, 0]}},
                {"type": "DragPaintEnable", "fields": {"toEnableOnPaint": {"ref": P + "/Spray/Can/Mist"}}}],
            "children": [
                painter("ColorPainter", 0),
                painter("GlitterPainter", 20),
                {"name": "Can", "children": [
                    mesh_obj("Body", "Cylinder", {"radius": 0.035, "height": 0.14, "segments": 24},
                             "materials/spray_can", pos=(0.0, 0.12, 0.03)),
                    mesh_obj("Cap", "Cylinder", {"radius": 0.03, "height": 0.04, "segments": 24},
                             "materials/spray_cap", pos=(0.0, 0.21, 0.03)),
                    mesh_obj("Mist", "Sphere", {"radius": 0.05, "longitude": 16, "latitude": 8},
                             "materials/spray_mist", pos=(0.0, 0.02, 0.0), active=False),
                    mesh_obj("Sparkles", "IcoSphere", {"radius": 0.015, "subdivisions": 1},
                             "materials/glitter_piece", pos=(0.03, 0.24, 0.03), active=False)]},
                {"name": "Eraser", "active": False, "children": [
                    mesh_obj("Block", "Cube", {"x": 0.09, "y": 0.05, "z": 0.05}, "materials/eraser",
                             pos=(0.0, 0.06, 0.02))]},
                {"name": "Glitter", "transform": {"position": [0, 0.2, 0.03]}, "components": [
                    {"type": "ParticleSystem", "fields": {
                        "main": {"loop": True, "startLifetime": {"constant": 0.6}, "startSpeed": {"constant": 2.0},
                                 "startSize": {"constant": 1.0},
                                 "playOnAwake": False, "maxParticles": 64, "simulationSpace": "World"},
                        "emission": {"rateOverTime": {"constant": 30}},
                        "shape": {"shapeType": "Cone", "angle": 8, "radius": 0.01},
                        "collision": {"enabled": True, "lifetimeLoss": 1.0}}},
                    {"type": "ParticleSystemRenderer", "fields": {
                        "sharedMaterials": [{"asset": "materials/glitter_piece"}]}},
                    {"type": "ParticleCollisionMeshGenerator", "fields": {
                        "colliderTag": "Untagged", "normalOffset": 0.004,
                        "particleSys": {"ref": P + "/Spray/Glitter"},
                        "particleMeshTemplate": {"asset": "models/GlitterPiece"}}}]},
                gauge]}


def tool_brush():
    """The hand tools, swung round the piece; their painters press relief into its normal map."""
    tools, objects = [], []
    for i, name in enumerate(TOOLS):
        root = "Tool_" + name
        tools.append({"name": name, "painter": {"ref": "%s/ToolBrush/%s/Tip/Painter" % (P, root)},
                      "tip": {"ref": "%s/ToolBrush/%s/Tip" % (P, root)},
                      "rotationAxis": {"ref": "%s/ToolBrush/%s/Tip" % (P, root)}})
        radius = 0.02 if name == "tool_dots" else 0.012
        objects.append({"name": root, "children": [{"name": "Tip", "transform": {"position": [0, 0, -0.75]},
                                                     "children": [
            mesh_obj("Handle", "Cylinder", {"radius": 0.016, "height": 0.28, "segments": 16}, "materials/tool_wood",
                     pos=(0, 0, -0.2), rot=(90, 0, 0)),
            mesh_obj("Stamp", "Sphere", {"radius": 0.02, "longitude": 12, "latitude": 6}, "materials/tool_stamp",
                     pos=(0, 0, -0.04)),
            {"name": "Painter", "active": False, "components": [
                {"type": "HitScreenPainter"},
                {"type": "PaintSphere", "fields": {"radius": radius, "hardness": 0.2, "opacity": 0.6,
                                                   "color": [1, 1, 1, 1], "group": 10}}]}]}]})
    return {"name": "ToolBrush", "components": [
        {"type": "SphericalDrag", "fields": {
            "center": {"ref": "Piece"},
            "settings": {"distance": 0.62, "anglesMovement": [55, 70], "dragSensitivity": 3,
                         "translationAmount": 0.0, "rotationOffset": [0, 0, 0], "baseRotationAxis": [0, 0, -1]}}},
        {"type": "HitPaintBrush", "fields": {"tools": tools, "rayStartOffset": 0.1, "activatePaintDelay": 0.15}}],
        "children": objects}


# The colour strips stand clear of the advert banner at the foot of the screen; what sits over them
# (free painting, Next) starts at ABOVE_STRIP.
STRIP_Y = 190
STRIP_HEIGHT = 300
ABOVE_STRIP = STRIP_Y + STRIP_HEIGHT + 40


def item_strip(path, prefabs, auto_select, pad, y=40):
    """A scrolling strip of item widgets at the bottom of the screen; a short upward pull takes an item out."""
    return ui("Strip", [rect((0, 0), (1, 0), pos=(0, y), size=(0, STRIP_HEIGHT), pivot=(0.5, 0)),
                        image([1, 1, 1, 0.92], True),
                        {"type": "UI.ScrollRect", "fields": {
                            "content": {"ref": path + "/Strip/Viewport/Content"},
                            "viewport": {"ref": path + "/Strip/Viewport"}, "horizontal": True, "vertical": False}},
                        {"type": "DragInterceptor", "fields": {"horizontal": False, "dragDelta": 0.03}}], [
        ui("Viewport", [rect((0, 0), (1, 1), size=(-40, 0)), {"type": "UI.RectMask2D"}], [
            ui("Content", [rect((0, 0), (0, 1), size=(2400, 0), pivot=(0, 0.5)),
                           {"type": "UI.HorizontalLayoutGroup", "fields": {
                               "spacing": 24, "padding": {"left": 30, "right": 30, "top": pad, "bottom": pad},
                               "childAlignment": 3, "childForceExpandWidth": False, "childControlWidth": False,
                               "childControlHeight": False, "childForceExpandHeight": False}},
                           {"type": "UI.ContentSizeFitter", "fields": {"horizontalFit": "PreferredSize"}},
                           {"type": "ItemsFiller", "fields": {
                               "itemPrefabs": prefabs, "dragInterceptor": {"ref": path + "/Strip"},
                               "autoSelectFirst": auto_select, "itemFillFrameWait": 0}}])])])


def strip_canvas():
    """The colour strip at the bottom of the screen, the free-painting button and Next."""
    strip = item_strip(P + "/UI", [{"asset": "ui/BrushItemWidget"}, {"asset": "ui/ToolItemWidget"}], True, 55,
                       y=STRIP_Y)
    glitter_strip = ui("GlitterStrip", [rect((0, 0), (1, 0), pos=(0, STRIP_Y), size=(0, STRIP_HEIGHT), pivot=(0.5, 0)),
                                        image([0.98, 0.95, 1, 0.92], True)], [
        ui("Content", [rect((0, 0), (0, 1), size=(2400, 0), pivot=(0, 0.5)),
                       {"type": "UI.HorizontalLayoutGroup", "fields": {
                           "spacing": 24, "padding": {"left": 30, "right": 30, "top": 55, "bottom": 55},
                           "childAlignment": 3, "childForceExpandWidth": False, "childControlWidth": False,
                           "childControlHeight": False, "childForceExpandHeight": False}},
                       {"type": "UI.ContentSizeFitter", "fields": {"horizontalFit": "PreferredSize"}},
                       {"type": "ItemsFiller", "fields": {
                           "itemPrefabs": [{"asset": "ui/BrushItemWidget"}], "autoSelectFirst": True,
                           "itemFillFrameWait": 0}}])], active=False)
    free = mc.ui_button("FreePaint", "FREE PAINT", [0, 0], [60, ABOVE_STRIP], [0.55, 0.45, 0.95, 1], [0, 0])
    return {"name": "UI", "layer": 5, "components": [
        {"type": "UI.RectTransform"},
        {"type": "UI.Canvas", "fields": {"sortingOrder": 10}},
        {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1125, 2436]}},
        {"type": "UI.GraphicRaycaster"},
        {"type": "BrushSelector", "fields": {
            "selector": {"ref": P + "/UI/Strip/Viewport/Content"},
            "selector_Glitter": {"ref": P + "/UI/GlitterStrip/Content"},
            "brush": {"ref": P + "/Spray"}}}],
        "children": [strip, glitter_strip, free]}


def painting_step_object():
    return {"name": P, "active": False,
            "components": [{"type": "PaintingStep", "fields": {
                "filler": {"ref": P + "/UI/Strip/Viewport/Content"},
                "filler_Glitter": {"ref": P + "/UI/GlitterStrip/Content"},
                "brush": {"ref": P + "/Spray"}, "hitPaintBrush": {"ref": P + "/ToolBrush"},
                "brushSelector": {"ref": P + "/UI"},
                "additionalItems": [{"asset": "items/tools/" + t} for t in TOOLS],
                "visualMask": {"asset": "materials/visual_mask"},
                "visualMaskReverse": {"asset": "materials/visual_mask_reverse"},
                "visualMaskShadow": {"asset": "materials/visual_mask_shadow"},
                "visualMaskBlitMaterial": {"asset": "materials/paint_blit"},
                "freePaintMask": {"asset": "textures/free_paint_mask"},
                "m_paintGlitter": {"asset": "textures/glitter_noise"},
                "removeMask": {"ref": P + "/UI/FreePaint"},
                "removeMaskText": {"ref": P + "/UI/FreePaint/Text"},
                "visualMaskPivotOffset": [0, 0.25, 0], "normalWidth": 512, "normalHeight": 512,
                "scoringType": "Color", "disableEnvColliders": True,
                "rotateSettings": {"rotationAmount": [-30, -80], "rotationSlerp": 0.15}}}],
            "children": [
                {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 0.0, -2.9]},
                 "components": [{"type": "Camera", "fields": {"fieldOfView": 40,
                                                                "backgroundColor": [0.93, 0.88, 0.82, 1],
                                                                "cullingMask": eco.SCENE_CULLING}},
                                {"type": "PaintCameraZoom", "fields": {"dragPaint": {"ref": P + "/Spray"},
                                                                       "paintingFov": 36}}]},
                {"name": "Key", "transform": {"rotation": [35, -25, 0]},
                 "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 0.8}}]},
                # Next for a player who stops short of the full coverage; above the colour strip.
                spray_brush(), tool_brush(), strip_canvas(),
                mc.clear_next_object(P, ABOVE_STRIP, ABOVE_STRIP + 20)]}


def write_glitter_piece():
    save("resources/models/GlitterPiece.json", {"format": "template", "root": mesh_obj(
        "GlitterPiece", "Quad", {"size": 0.012}, "materials/glitter_piece")})


def write_scenes():
    # Every step scene that paints carries the same painting step after its molding.
    for scene in ["steps_molding_paint", "steps_molding_paint_bake"]:
        save("scenes/%s.json" % scene, {"format": "scene", "objects": [
            mc.piece_object("models/AlienHeadPiece", "AlienHeadPiece"),
            brush_groups(),
            mc.steps_object("Steps_" + scene[len("steps_"):], ["Step_Molding", P]),
            mc.molding_step_object(),
            painting_step_object()]})


TEXTS = [
    ("alien_request", "Take me to your sculptor!"),
    ("alien_todo", "SCULPT AND PAINT AN ALIEN HEAD"),
    ("alien_title", "PAINT THE ALIEN"),
]


def main():
    cu.TEXTS.extend(t for t in TEXTS if t not in cu.TEXTS)
    cu.write_texts()
    write_textures()
    write_items()
    write_widgets()
    write_materials()
    write_glitter_piece()
    write_piece()
    write_scenes()
    print("painting content written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
