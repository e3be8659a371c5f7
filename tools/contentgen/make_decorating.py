#!/usr/bin/env python3
"""Generates the decorating content: accessories and body parts (one bundle per model, with its
catalogue entry; the strip pictures are drawn from the models by tools/thumbnails, run after this), the dressable head, the item strip widget, the placing step, the levels
that dress a piece (robot, cat, pirate) with their customers, and the step scene that paints and places.
Called from make_content.py; everything it writes is deterministic."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_content as mc  # noqa: E402
import make_clay  # noqa: E402
import make_customers  # noqa: E402
import make_painting as mp  # noqa: E402

save = mc.save
mesh_obj = mc.mesh_obj
BUNDLES = "streaming/AssetBundles/android"

# ---------------------------------------------------------------- materials

COLOURS = {
    "acc_white": [0.97, 0.97, 0.97, 1], "acc_black": [0.08, 0.08, 0.1, 1],
    "acc_steel": [0.70, 0.74, 0.80, 1], "acc_red": [0.92, 0.22, 0.22, 1],
    "acc_cyan": [0.25, 0.85, 0.95, 1], "acc_yellow": [0.99, 0.82, 0.2, 1],
    "acc_green": [0.35, 0.85, 0.35, 1], "acc_blue": [0.25, 0.55, 0.98, 1],
    "acc_orange": [0.98, 0.55, 0.18, 1], "acc_pink": [0.98, 0.62, 0.72, 1],
    "acc_brown": [0.45, 0.28, 0.15, 1], "acc_gold": [0.98, 0.78, 0.25, 1],
    "acc_glow": [0.55, 1.0, 0.6, 1],
}
GLOW = {"acc_glow"}


def write_materials():
    for name, colour in COLOURS.items():
        if name in GLOW:
            continue
        gloss = 0.8 if name in ("acc_steel", "acc_gold") else 0.45
        mc.mat("resources/materials/%s.mat" % name, colour, gloss)
    # Glows in the dark show: its own light keeps it bright while the room goes dark.
    save("resources/materials/acc_glow.mat", {"shader": "Sculpt/Lit", "colors": {
        "_Color": [0.55, 1.0, 0.6, 1], "_GlowColor": [0.35, 0.95, 0.45, 1]}, "floats": {"_Glow": 0.9,
                                                                                        "_Glossiness": 0.6}})
    # What a glow clay wears over its own material in the dark show.
    save("resources/glow_ni.mat", {"shader": "Unlit/Color", "colors": {"_Color": [0.5, 1.0, 0.55, 0.35]},
                                   "renderQueue": 3000})
    save("resources/materials/decor_head.mat", {"shader": "Sculpt/Paint", "colors": {"_Color": [0.86, 0.7, 0.56, 1]},
                                                 "floats": {"_Glossiness": 0.35}})


# ---------------------------------------------------------------- accessories

def part(name, gen, params, colour, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    return mesh_obj(name, gen, params, "materials/" + colour, pos=pos, rot=rot, scale=scale)


def eye(iris, pupil_shape="Sphere"):
    return [part("White", "Sphere", {"radius": 0.06, "longitude": 20, "latitude": 12}, "acc_white",
                 scale=(1, 1, 0.6)),
            part("Iris", "Sphere", {"radius": 0.034, "longitude": 16, "latitude": 10}, iris, pos=(0, 0, -0.03),
                 scale=(1, 1, 0.5)),
            part("Pupil", pupil_shape, {"radius": 0.016, "longitude": 12, "latitude": 8}
                 if pupil_shape == "Sphere" else {"x": 0.012, "y": 0.04, "z": 0.01}, "acc_black",
                 pos=(0, 0, -0.045))]


# (asset name, tag, level, parts, flat picture shapes [(kind, x, y, r or (w, h), colour)], no longer drawn)
ITEMS = [
    ("robot_eye_round", "Eye", "robot", eye("acc_cyan"),
     [("circle", 0.5, 0.5, 0.34, "acc_white"), ("circle", 0.5, 0.5, 0.2, "acc_cyan"),
      ("circle", 0.5, 0.5, 0.09, "acc_black")]),
    ("robot_eye_square", "Eye", "robot", [
        part("Frame", "Cube", {"x": 0.11, "y": 0.09, "z": 0.03}, "acc_steel"),
        part("Lens", "Cube", {"x": 0.08, "y": 0.06, "z": 0.02}, "acc_red", pos=(0, 0, -0.015))],
     [("rect", 0.5, 0.5, (0.62, 0.5), "acc_steel"), ("rect", 0.5, 0.5, (0.44, 0.32), "acc_red")]),
    ("antenna_ball", "Antenna", "robot", [
        part("Rod", "Cylinder", {"radius": 0.012, "height": 0.22, "segments": 12}, "acc_steel", pos=(0, 0.11, 0)),
        part("Ball", "Sphere", {"radius": 0.045, "longitude": 16, "latitude": 10}, "acc_red", pos=(0, 0.24, 0))],
     [("rect", 0.5, 0.4, (0.08, 0.55), "acc_steel"), ("circle", 0.5, 0.72, 0.16, "acc_red")]),
    ("antenna_spring", "Antenna", "robot", [
        part("Coil%d" % i, "Torus", {"majorRadius": 0.03, "minorRadius": 0.008}, "acc_gold",
             pos=(0, 0.02 + 0.035 * i, 0)) for i in range(6)] + [
        part("Tip", "Sphere", {"radius": 0.03, "longitude": 12, "latitude": 8}, "acc_yellow", pos=(0, 0.25, 0))],
     [("rect", 0.5, 0.42, (0.3, 0.5), "acc_gold"), ("circle", 0.5, 0.75, 0.12, "acc_yellow")]),
    ("bolt_hex", "Bolt", "robot", [
        part("Head", "Cylinder", {"radius": 0.05, "height": 0.08, "segments": 6}, "acc_steel", rot=(0, 0, 90)),
        part("Shaft", "Cylinder", {"radius": 0.022, "height": 0.14, "segments": 12}, "acc_steel", rot=(0, 0, 90))],
     [("circle", 0.5, 0.5, 0.3, "acc_steel"), ("circle", 0.5, 0.5, 0.12, "acc_black")]),
    ("bolt_round", "Bolt", "robot", [
        part("Head", "Sphere", {"radius": 0.055, "longitude": 16, "latitude": 8}, "acc_gold", scale=(0.8, 1, 1)),
        part("Slot", "Cube", {"x": 0.05, "y": 0.07, "z": 0.015}, "acc_black", pos=(0.03, 0, -0.01))],
     [("circle", 0.5, 0.5, 0.3, "acc_gold"), ("rect", 0.5, 0.5, (0.08, 0.4), "acc_black")]),
    ("cat_eye_green", "Eye", "cat", eye("acc_green", "Cube"),
     [("circle", 0.5, 0.5, 0.34, "acc_white"), ("circle", 0.5, 0.5, 0.22, "acc_green"),
      ("rect", 0.5, 0.5, (0.07, 0.36), "acc_black")]),
    ("cat_eye_blue", "Eye", "cat", eye("acc_blue", "Cube"),
     [("circle", 0.5, 0.5, 0.34, "acc_white"), ("circle", 0.5, 0.5, 0.22, "acc_blue"),
      ("rect", 0.5, 0.5, (0.07, 0.36), "acc_black")]),
    ("ears_cat", "Ears", "cat", [
        part("Left", "Cylinder", {"radius": 0.11, "height": 0.2, "segments": 3}, "acc_orange",
             pos=(-0.2, 0.06, 0), rot=(0, 0, 20), scale=(1, 1, 0.4)),
        part("LeftInside", "Cylinder", {"radius": 0.065, "height": 0.13, "segments": 3}, "acc_pink",
             pos=(-0.2, 0.05, -0.03), rot=(0, 0, 20), scale=(1, 1, 0.3)),
        part("Right", "Cylinder", {"radius": 0.11, "height": 0.2, "segments": 3}, "acc_orange",
             pos=(0.2, 0.06, 0), rot=(0, 0, -20), scale=(1, 1, 0.4)),
        part("RightInside", "Cylinder", {"radius": 0.065, "height": 0.13, "segments": 3}, "acc_pink",
             pos=(0.2, 0.05, -0.03), rot=(0, 0, -20), scale=(1, 1, 0.3))],
     [("tri", 0.28, 0.5, 0.22, "acc_orange"), ("tri", 0.72, 0.5, 0.22, "acc_orange"),
      ("tri", 0.28, 0.46, 0.12, "acc_pink"), ("tri", 0.72, 0.46, 0.12, "acc_pink")]),
    ("ears_tiger", "Ears", "cat", [
        part("Left", "Sphere", {"radius": 0.1, "longitude": 16, "latitude": 10}, "acc_yellow",
             pos=(-0.21, 0.04, 0), scale=(1, 1, 0.45)),
        part("LeftTip", "Sphere", {"radius": 0.05, "longitude": 12, "latitude": 8}, "acc_black",
             pos=(-0.21, 0.08, -0.035), scale=(1, 1, 0.4)),
        part("Right", "Sphere", {"radius": 0.1, "longitude": 16, "latitude": 10}, "acc_yellow",
             pos=(0.21, 0.04, 0), scale=(1, 1, 0.45)),
        part("RightTip", "Sphere", {"radius": 0.05, "longitude": 12, "latitude": 8}, "acc_black",
             pos=(0.21, 0.08, -0.035), scale=(1, 1, 0.4))],
     [("circle", 0.28, 0.5, 0.2, "acc_yellow"), ("circle", 0.72, 0.5, 0.2, "acc_yellow"),
      ("circle", 0.28, 0.56, 0.09, "acc_black"), ("circle", 0.72, 0.56, 0.09, "acc_black")]),
    ("whiskers", "Snout", "cat", [
        part("Nose", "Sphere", {"radius": 0.035, "longitude": 12, "latitude": 8}, "acc_pink", scale=(1.2, 0.8, 0.8))] + [
        part("Whisker%d" % i, "Cylinder", {"radius": 0.004, "height": 0.22, "segments": 6}, "acc_black",
             pos=(side * 0.12, -0.02 + 0.025 * k, -0.01), rot=(0, 0, 90 + side * (8 - 8 * k)))
        for i, (side, k) in enumerate([(s, k) for s in (-1, 1) for k in (0, 1, 2)])],
     [("circle", 0.5, 0.5, 0.12, "acc_pink")] + [("rect", x, y, (0.3, 0.025), "acc_black")
                                                for x in (0.22, 0.78) for y in (0.42, 0.5, 0.58)]),
    ("cat_nose_pink", "Snout", "cat", [
        part("Nose", "Sphere", {"radius": 0.05, "longitude": 16, "latitude": 10}, "acc_pink", scale=(1.3, 0.9, 0.8)),
        part("Mouth", "Torus", {"majorRadius": 0.03, "minorRadius": 0.006}, "acc_black", pos=(0, -0.05, -0.01),
             rot=(90, 0, 0))],
     [("circle", 0.5, 0.56, 0.2, "acc_pink"), ("rect", 0.5, 0.32, (0.2, 0.04), "acc_black")]),
]

ITEMS += [
    ("pirate_hat", "Hat", "pirate", [
        part("Brim", "Cylinder", {"radius": 0.36, "height": 0.03, "segments": 32}, "acc_black", scale=(1.2, 1, 0.75)),
        part("Crown", "Sphere", {"radius": 0.26, "longitude": 24, "latitude": 12}, "acc_black", pos=(0, 0.06, 0),
             scale=(1.15, 0.7, 0.85)),
        part("Band", "Cylinder", {"radius": 0.27, "height": 0.035, "segments": 32}, "acc_red", pos=(0, 0.05, 0),
             scale=(1.1, 1, 0.82)),
        part("Skull", "Sphere", {"radius": 0.05, "longitude": 12, "latitude": 8}, "acc_white", pos=(0, 0.14, -0.2))],
     [("rect", 0.5, 0.4, (0.9, 0.1), "acc_black"), ("circle", 0.5, 0.5, 0.28, "acc_black"),
      ("rect", 0.5, 0.45, (0.56, 0.06), "acc_red"), ("circle", 0.5, 0.6, 0.08, "acc_white")]),
    ("bandana", "Hat", "pirate", [
        part("Cloth", "Sphere", {"radius": 0.3, "longitude": 24, "latitude": 12}, "acc_red", pos=(0, -0.02, 0),
             scale=(1.12, 0.55, 1.05)),
        part("Knot", "Sphere", {"radius": 0.06, "longitude": 12, "latitude": 8}, "acc_red", pos=(0.05, -0.04, 0.31))],
     [("circle", 0.5, 0.45, 0.32, "acc_red"), ("circle", 0.8, 0.42, 0.08, "acc_red")]),
    ("eye_patch", "Eye", "pirate", [
        part("Patch", "Sphere", {"radius": 0.07, "longitude": 16, "latitude": 10}, "acc_black", scale=(1, 0.85, 0.35)),
        part("Strap", "Cube", {"x": 0.5, "y": 0.02, "z": 0.02}, "acc_black", pos=(0, 0.05, 0.05), rot=(0, 0, 18))],
     [("circle", 0.5, 0.5, 0.3, "acc_black"), ("rect", 0.5, 0.65, (0.9, 0.05), "acc_black")]),
    ("pirate_eye", "Eye", "pirate", eye("acc_brown"),
     [("circle", 0.5, 0.5, 0.34, "acc_white"), ("circle", 0.5, 0.5, 0.2, "acc_brown"),
      ("circle", 0.5, 0.5, 0.09, "acc_black")]),
    ("moustache", "Moustache", "pirate", [
        part(n, "Capsule", {"radius": 0.03, "height": 0.16, "segments": 12}, "acc_brown", pos=(x, 0, 0),
             rot=(0, 0, r)) for n, x, r in [("Left", -0.07, 70), ("Right", 0.07, -70)]],
     [("rect", 0.33, 0.5, (0.3, 0.12), "acc_brown"), ("rect", 0.67, 0.5, (0.3, 0.12), "acc_brown")]),
    # The dragon is dressed by the game before it is wrapped: two of the same eye and a pair of horns.
    ("dragon_eye", "Eye", "dragon", eye("acc_yellow", "Cube"),
     [("circle", 0.5, 0.5, 0.34, "acc_white"), ("circle", 0.5, 0.5, 0.22, "acc_yellow"),
      ("rect", 0.5, 0.5, (0.07, 0.36), "acc_black")]),
    ("dragon_horns", "Ears", "dragon", [
        part(n, "Cylinder", {"radius": 0.05, "height": 0.22, "segments": 3}, "acc_gold", pos=(x, 0.08, 0.02),
             rot=(0, 0, r), scale=(1, 1, 0.6)) for n, x, r in [("Left", -0.2, 25), ("Right", 0.2, -25)]],
     [("tri", 0.3, 0.5, 0.22, "acc_gold"), ("tri", 0.7, 0.5, 0.22, "acc_gold")]),
]
# A glow item belongs to one level: its short name carries the level's resource name and "glow".
ITEMS += [
    ("robot_eye_level_robotglow", "Eye", "robot", [
        part("Ring", "Torus", {"majorRadius": 0.05, "minorRadius": 0.014}, "acc_steel", rot=(90, 0, 0)),
        part("Lamp", "Sphere", {"radius": 0.045, "longitude": 16, "latitude": 10}, "acc_glow", scale=(1, 1, 0.6))],
     [("circle", 0.5, 0.5, 0.34, "acc_steel"), ("circle", 0.5, 0.5, 0.26, "acc_green")]),
]
# Body parts: put on under the head on a placing step of their own, which a player may skip (the try-a-step
# offer is set to their tag).
BODY_TAG = "Body"
ITEMS += [
    ("bow_tie", BODY_TAG, "clown", [
        part("Knot", "Sphere", {"radius": 0.035, "longitude": 12, "latitude": 8}, "acc_red", scale=(1, 1, 0.7))] + [
        part(n, "Cylinder", {"radius": 0.075, "height": 0.04, "segments": 3}, "acc_red", pos=(x, 0, 0.01),
             rot=(90, r, 0), scale=(1, 1, 0.8)) for n, x, r in [("Left", -0.08, 90), ("Right", 0.08, -90)]],
     [("tri", 0.28, 0.5, 0.2, "acc_red"), ("tri", 0.72, 0.5, 0.2, "acc_red"), ("circle", 0.5, 0.5, 0.1, "acc_red")]),
    ("ruff_collar", BODY_TAG, "clown", [
        part("Ruff%d" % i, "Sphere", {"radius": 0.06, "longitude": 12, "latitude": 8},
             "acc_white" if i % 2 else "acc_yellow",
             pos=(0.2 * math.sin(2 * math.pi * i / 10), 0, 0.2 * math.cos(2 * math.pi * i / 10) - 0.1),
             scale=(1, 0.6, 1)) for i in range(10)],
     [("circle", 0.5, 0.5, 0.4, "acc_white"), ("circle", 0.5, 0.5, 0.22, "acc_yellow")]),
]
BODY_ITEMS = {"clown": ["bow_tie", "ruff_collar"]}
# Levels whose items are put on by the game, in this order (the same item may come twice).
AUTO_ITEMS = {"dragon": ["dragon_eye", "dragon_eye", "dragon_horns"]}

# Receivers of the dressable head (local space; the face looks down -Z), besides the sculpt zones.
SOCKETS = [
    ("Snap_EyeR", "Eye", (0.12, 0.05, -0.44)),
    ("Snap_EyeL", "Eye", (-0.12, 0.05, -0.44)),
    ("Snap_Antenna", "Antenna", (0.0, 0.52, 0.0)),
    ("Snap_BoltR", "Bolt", (0.52, 0.0, 0.02)),
    ("Snap_BoltL", "Bolt", (-0.52, 0.0, 0.02)),
    ("Snap_Ears", "Ears", (0.0, 0.44, 0.05)),
    ("Snap_Snout", "Snout", (0.0, -0.12, -0.53)),
    ("Snap_Hat", "Hat", (0.0, 0.47, 0.02)),
    ("Snap_Moustache", "Moustache", (0.0, -0.22, -0.5)),
    ("Snap_Body", BODY_TAG, (0.0, -0.6, -0.12)),
]


def flat_picture(rel, shapes):
    """A flat picture of circles, boxes and triangles on a transparent ground (the stickers)."""
    S = 128

    def pixel(x, y):
        u, v = (x + 0.5) / S, 1.0 - (y + 0.5) / S
        col = (0, 0, 0, 0)
        for kind, cx, cy, size, colour in shapes:
            inside = False
            if kind == "circle":
                inside = (u - cx) ** 2 + (v - cy) ** 2 <= size * size
            elif kind == "rect":
                inside = abs(u - cx) <= size[0] / 2 and abs(v - cy) <= size[1] / 2
            elif kind == "tri":
                h = (v - (cy - size)) / (2 * size)
                inside = 0 <= h <= 1 and abs(u - cx) <= abs(size) * (1 - h)
            if inside:
                c = COLOURS[colour]
                col = (int(c[0] * 255), int(c[1] * 255), int(c[2] * 255), 255)
        return col

    mp.write_png(rel, S, S, pixel)


def write_items():
    for name, tag, _, parts, _shapes in ITEMS:
        save("%s/%s/%s.json" % (BUNDLES, name, name), {"format": "template", "root": {
            "name": name, "tag": tag, "children": parts}})
        save("%s/%s/manifest.json" % (BUNDLES, name), {"format": "bundle", "name": name,
                                                        "assets": [{"name": name, "file": name + ".json"}]})
        save("resources/items/models/%s_Model.json" % name, {
            "format": "asset", "type": "ModelItem", "name": name + "_Model",
            "fields": {"tag": tag, "generic": True, "useRotateOnDrag": False}})


def model_ref(name):
    return {"asset": "items/models/%s_Model" % name}


# ---------------------------------------------------------------- the dressable head


def write_piece():
    receivers = []
    for tag, p in mc.ZONES:
        side = "" if p[0] == 0 else ("R" if p[0] > 0 else "L")
        receivers.append({"name": "Snap_" + tag + side, "transform": {"position": list(p)},
                          "components": [{"type": "SnapReceiver", "fields": {"snapTag": tag}}]})
    for name, tag, p in SOCKETS:
        receivers.append({"name": name, "transform": {"position": list(p)},
                          "components": [{"type": "SnapReceiver", "fields": {"snapTag": tag, "snapRadius": 0.25}}]})
    save("resources/models/DecorHeadPiece.json", {
        "format": "template",
        "//": "The head that is painted and dressed: sculpt zones and the sockets of its accessories.",
        "root": {"name": "DecorHeadPiece", "children": [{
            "name": "Head",
            "components": [
                {"type": "SkinnedMeshRenderer", "fields": {"sharedMesh": {"asset": "models/head.gltf"},
                                                           "sharedMaterials": [{"asset": "materials/decor_head"}]}},
                {"type": "MeshCollider"},
                {"type": "SculptableMesh", "fields": {
                    "separationPlane": {"ref": "DecorHeadPiece/Head/SeparationPlane"},
                    "separationPlaneBlendFactor": 0.0}}],
            "children": [{"name": "SeparationPlane", "transform": {"position": [0, 0, 0.02]}}]}] + receivers}})


# ---------------------------------------------------------------- the strip widget


def write_glow_badge():
    """The strip's ground for a glow item: a green glow fading out from the middle."""
    n = 128

    def pixel(x, y):
        d = math.hypot((x + 0.5) / n - 0.5, (y + 0.5) / n - 0.5) / 0.5
        a = max(0.0, 1.0 - d) ** 1.5
        return (120, 255, 140, int(255 * a))

    mp.write_png("resources/ui/glow_badge.png", n, n, pixel)
    with open(os.path.join(mc.CONTENT, "resources", "ui", "glow_badge.sprite"), "w") as f:
        f.write('{"texture": "glow_badge.png", "pixelsPerUnit": 100}\n')


def write_widget():
    write_glow_badge()
    ui, rect, image = mp.ui, mp.rect, mp.image
    save("resources/ui/ModelItemWidget.json", {"format": "template", "root": ui("ModelItemWidget", [
        rect((0, 0.5), (0, 0.5), size=(210, 210)),
        image([1, 1, 1, 0.01], True),
        {"type": "UI.Button"},
        {"type": "ModelItemWidget", "fields": {
            "button": {"ref": "ModelItemWidget"}, "selected": {"ref": "ModelItemWidget/Selected"},
            "model": {"ref": "ModelItemWidget/Model"}, "GlowBg": {"ref": "ModelItemWidget/GlowBg"},
            "glowString": "ui/glow_badge"}}], [
        mp.centred("Selected", (206, 206), [1.0, 0.82, 0.25, 1], active=False),
        mp.centred("Background", (190, 190), [1, 1, 1, 1]),
        mp.centred("GlowBg", (190, 190), [1, 1, 1, 1], active=False),
        ui("Model", [rect((0.5, 0.5), (0.5, 0.5), size=(160, 160)),
                     {"type": "UI.RawImage", "fields": {"color": [1, 1, 1, 1], "raycastTarget": False}}])])})


# ---------------------------------------------------------------- the placing step

S = "Step_Placing"
# The body parts' placing step and the scene of the levels that have one.
SB = "Step_PlacingBody"
BODY_SCENE = "steps_molding_paint_place_body"


def camera(fov=40, z=-3.1):
    return {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 0.05, z]},
            "components": [{"type": "Camera", "fields": {"fieldOfView": fov,
                                                           "backgroundColor": [0.93, 0.88, 0.82, 1],
                                                           "cullingMask": mp.eco.SCENE_CULLING}}]}


def key_light():
    return {"name": "Key", "transform": {"rotation": [35, -25, 0]},
            "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 0.85}}]}


def placing_step_object(S=S, body=False):
    ui, rect = mp.ui, mp.rect
    title = ui("Title", [rect((0, 1), (1, 1), pos=(0, -330), size=(0, 140), pivot=(0.5, 1)),
                         {"type": "UI.Text", "fields": {"text": "", "fontSize": 72, "alignment": "MiddleCenter",
                                                        "color": [0.35, 0.22, 0.5, 1], "fontStyle": "Bold",
                                                        "raycastTarget": False}}])
    canvas = {"name": "UI", "layer": 5, "components": [
        {"type": "UI.RectTransform"},
        {"type": "UI.Canvas", "fields": {"sortingOrder": 10}},
        {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                               "referenceResolution": [1125, 2436]}},
        {"type": "UI.GraphicRaycaster"},
        {"type": "ModelSelector", "fields": {
            "cam": {"ref": S + "/Cam"}, "selector": {"ref": S + "/UI/Strip/Viewport/Content"},
            "itemFiller": {"ref": S + "/UI/Strip/Viewport/Content"},
            "spawnPositionAutoPlace": {"ref": S + "/SpawnAuto"},
            "spawnPositionManualDrag": {"ref": S + "/SpawnDrag"},
            "rotateOnDrag": {"ref": "Piece"}, "teleportOffset": [0, 0.06]}}],
        "children": [mp.item_strip(S + "/UI", [{"asset": "ui/ModelItemWidget"}], False, 45), title]}
    fields = {"modelSelector": {"ref": S + "/UI"}, "title": {"ref": S + "/UI/Title"},
              "scoringType": "Art", "disableDragRotatesWhenDone": True,
              "rotateSettings": {"rotationAmount": [-25, -70], "rotationSlerp": 0.15}}
    if body:
        fields.update({"useSecondaryItems": True, "isBodyStep": True})
    return {"name": S, "active": False,
            "components": [{"type": "PlacingStep", "fields": fields}],
            "children": [camera(), key_light(),
                         # Picked items wait just in front of the piece: nearer the camera they look
                         # far bigger than they will on the piece.
                         {"name": "SpawnDrag", "transform": {"position": [0, -0.34, -0.6]}},
                         {"name": "SpawnAuto", "transform": {"position": [0, -0.36, -0.65]}},
                         canvas, mc.clear_next_object(S, 380, 400)]}


A = "Step_AutoPlace"


def auto_step_object():
    """The game dresses the piece itself: the strip shows what goes on, and each item flies to its socket.
    The strip is only shown, never tapped."""
    ui, rect = mp.ui, mp.rect
    canvas = {"name": "UI", "layer": 5, "components": [
        {"type": "UI.RectTransform"},
        {"type": "UI.Canvas", "fields": {"sortingOrder": 10}},
        {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                               "referenceResolution": [1125, 2436]}},
        {"type": "UI.CanvasGroup", "fields": {"interactable": False, "blocksRaycasts": False}},
        {"type": "ModelSelector", "fields": {
            "cam": {"ref": A + "/Cam"}, "selector": {"ref": A + "/UI/Strip/Viewport/Content"},
            "itemFiller": {"ref": A + "/UI/Strip/Viewport/Content"}, "rotateOnDrag": {"ref": "Piece"}}}],
        "children": [mp.item_strip(A + "/UI", [{"asset": "ui/ModelItemWidget"}], False, 45)]}
    return {"name": A, "active": False, "transform": {"position": [0, 0.4, -1.4]},
            "components": [{"type": "AutoAccessoriesStep", "fields": {"modelSelector": {"ref": A + "/UI"},
                                                                       "scoringType": "None"}}],
            "children": [dict(camera(), transform={"position": [0, -0.35, -1.7]}), key_light(), canvas]}


# ---------------------------------------------------------------- stickers

STICKERS = [
    ("sticker_skull", [("circle", 0.5, 0.56, 0.3, "acc_white"), ("rect", 0.5, 0.3, (0.3, 0.16), "acc_white"),
                       ("circle", 0.4, 0.58, 0.08, "acc_black"), ("circle", 0.6, 0.58, 0.08, "acc_black")]),
    ("sticker_anchor", [("rect", 0.5, 0.5, (0.08, 0.6), "acc_blue"), ("rect", 0.5, 0.7, (0.36, 0.07), "acc_blue"),
                        ("circle", 0.5, 0.84, 0.07, "acc_blue"), ("rect", 0.5, 0.22, (0.5, 0.07), "acc_blue")]),
    ("sticker_star", [("tri", 0.5, 0.55, 0.3, "acc_yellow"), ("circle", 0.5, 0.5, 0.18, "acc_yellow")]),
    ("sticker_heart", [("circle", 0.38, 0.58, 0.16, "acc_red"), ("circle", 0.62, 0.58, 0.16, "acc_red"),
                       ("tri", 0.5, 0.25, -0.22, "acc_red")]),
    ("sticker_coin", [("circle", 0.5, 0.5, 0.34, "acc_gold"), ("circle", 0.5, 0.5, 0.24, "acc_yellow"),
                      ("rect", 0.5, 0.5, (0.08, 0.3), "acc_gold")]),
    ("sticker_parrot", [("circle", 0.5, 0.5, 0.26, "acc_green"), ("circle", 0.55, 0.7, 0.16, "acc_green"),
                        ("tri", 0.72, 0.68, 0.08, "acc_yellow"), ("circle", 0.58, 0.74, 0.04, "acc_black")]),
    ("sticker_bones", [("rect", 0.5, 0.5, (0.7, 0.1), "acc_white"), ("rect", 0.5, 0.5, (0.1, 0.7), "acc_white"),
                       ("circle", 0.15, 0.5, 0.07, "acc_white"), ("circle", 0.85, 0.5, 0.07, "acc_white")]),
]


def write_stickers():
    ui, rect, image = mp.ui, mp.rect, mp.image
    for name, shapes in STICKERS:
        flat_picture("resources/Stickers/photo/%s.png" % name, shapes)
        path = os.path.join(mc.CONTENT, "resources", "Stickers", "photo", name + ".sprite")
        with open(path, "w") as f:
            f.write('{"texture": "%s.png", "pixelsPerUnit": 100}\n' % name)
    save("resources/materials/sticker_decal.mat", {"shader": "Unlit/Cutout", "colors": {"_Color": [1, 1, 1, 1]},
                                                    "floats": {"_Cutoff": 0.4}, "renderQueue": 2009})
    # A placed sticker: the projector at the root, its move handle two levels below on a world canvas.
    save("resources/Stickers/StickerReciver.json", {"format": "template", "root": {
        "name": "StickerReciver",
        "components": [{"type": "DecalProjector", "fields": {
            "material": {"asset": "materials/sticker_decal"}, "size": [0.2, 0.2, 0.5], "maxAngle": 85}}],
        "children": [{"name": "Canvas", "layer": 5, "transform": {"scale": [0.002, 0.002, 0.002]},
                      "components": [rect((0.5, 0.5), (0.5, 0.5), size=(100, 100)),
                                     {"type": "UI.Canvas", "fields": {"renderMode": "WorldSpace", "sortingOrder": 8}},
                                     {"type": "UI.GraphicRaycaster"}],
                      "children": [ui("Move", [rect((0, 0), (1, 1)), image([1, 1, 1, 0.0], True),
                                               {"type": "MoveSticker2d"}])]}]}})
    save("resources/Stickers/SpriteTicker.json", {"format": "template", "root": {
        "name": "SpriteTicker", "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer"}]}]}})


T = "Step_Stickers"


def sticker_step_object():
    ui, rect, image = mp.ui, mp.rect, mp.image

    def canvas(name, order, children, comps=()):
        return {"name": name, "layer": 5, "components": [
            {"type": "UI.RectTransform"},
            {"type": "UI.Canvas", "fields": {"sortingOrder": order}},
            {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                                   "referenceResolution": [1125, 2436]}},
            {"type": "UI.GraphicRaycaster"}] + list(comps), "children": children}

    item = ui("StickerItem", [rect((0, 0.5), (0, 0.5), size=(200, 200)), image([1, 1, 1, 1], True,
                                                                            preserveAspect=True),
                              {"type": "StickerItem", "fields": {
                                  "RootImg": {"ref": T + "/Strip/Bar/Viewport/Content/StickerItem"},
                                  "MoveImg": {"ref": T + "/Strip/Bar/Viewport/Content/StickerItem/Shadow"},
                                  "rvImage": {"ref": T + "/Strip/Bar/Viewport/Content/StickerItem/Video"}}}], [
        ui("Shadow", [rect((0.5, 0.5), (0.5, 0.5), pos=(6, -6), size=(200, 200)), image([0, 0, 0, 0.18])]),
        ui("Video", [rect((1, 1), (1, 1), pos=(-34, -34), size=(64, 48)), image([0.95, 0.3, 0.45, 1])], [
            ui("Play", [rect((0.5, 0.5), (0.5, 0.5), size=(20, 24)), image([1, 1, 1, 1])])])], active=False)
    bar = ui("Bar", [rect((0, 0), (1, 0), pos=(0, 40), size=(0, 300), pivot=(0.5, 0)), image([1, 1, 1, 0.92], True),
                     {"type": "UI.ScrollRect", "fields": {"content": {"ref": T + "/Strip/Bar/Viewport/Content"},
                                                          "viewport": {"ref": T + "/Strip/Bar/Viewport"},
                                                          "horizontal": True, "vertical": False}}], [
        ui("Viewport", [rect((0, 0), (1, 1), size=(-40, 0)), {"type": "UI.RectMask2D"}], [
            ui("Content", [rect((0, 0), (0, 1), size=(2400, 0), pivot=(0, 0.5)),
                           {"type": "UI.HorizontalLayoutGroup", "fields": {
                               "spacing": 30, "padding": {"left": 30, "right": 30, "top": 50, "bottom": 50},
                               "childAlignment": 3, "childForceExpandWidth": False, "childControlWidth": False,
                               "childControlHeight": False, "childForceExpandHeight": False}},
                           {"type": "UI.ContentSizeFitter", "fields": {"horizontalFit": "PreferredSize"}}],
               [item])])])
    panel = ui("Panel", [rect((0, 0), (1, 1)), image([0.2, 0.1, 0.3, 0.45], True),
                         {"type": "StickerUI", "fields": {
                             "rvButton": {"ref": T + "/Start/Panel/Video"},
                             "continueButton": {"ref": T + "/Start/Panel/Continue"},
                             "noThanksButton": {"ref": T + "/Start/Panel/NoThanks"}}}], [
        ui("Card", [rect((0.5, 0.5), (0.5, 0.5), pos=(0, 150), size=(900, 420)), image([1, 1, 1, 1])], [
            ui("Text", [rect((0, 0), (1, 1)), {"type": "UI.Text", "fields": {
                "text": "STICKER TIME!\nDecorate your piece", "fontSize": 70, "alignment": "MiddleCenter",
                "color": [0.35, 0.22, 0.5, 1], "fontStyle": "Bold", "raycastTarget": False}}])]),
        dict(mc.ui_button("Continue", "START", [0.5, 0.5], [0, -200], [0.3, 0.78, 0.4, 1], [0.5, 0.5]), active=True),
        mc.ui_button("Video", "WATCH & START", [0.5, 0.5], [0, -200], [0.95, 0.3, 0.45, 1], [0.5, 0.5]),
        mc.ui_button("NoThanks", "NO, THANKS", [0.5, 0.5], [0, -380], [0.6, 0.6, 0.65, 1], [0.5, 0.5])])
    handle = ui("Handle", [rect((0, 0), (0, 0), size=(170, 170)),
                           {"type": "StickerControl", "fields": {
                               "m_RemoveButton": {"ref": T + "/HandleCanvas/Handle/Remove"},
                               "m_spinButton": {"ref": T + "/HandleCanvas/Handle/Spin"}}}], [
        ui("Frame", [rect((0, 0), (1, 1)), image([1, 1, 1, 0.25])]),
        ui("Remove", [rect((0, 1), (0, 1), size=(70, 70)), image([0.95, 0.3, 0.3, 1], True), {"type": "UI.Button"}], [
            ui("X", [rect((0.5, 0.5), (0.5, 0.5), size=(36, 10)), image([1, 1, 1, 1])])]),
        ui("Spin", [rect((1, 0), (1, 0), size=(70, 70)), image([0.3, 0.6, 0.98, 1], True),
                    {"type": "ComUiDragOperationControl"}])])
    return {"name": T, "active": False,
            "components": [{"type": "StickerStep", "fields": {
                "stickerUI": {"ref": T + "/Start/Panel"}, "mainCamera": {"ref": T + "/Cam"},
                "stickerControl": {"ref": T + "/HandleCanvas/Handle"},
                "stickerItem": {"ref": T + "/Strip/Bar/Viewport/Content/StickerItem"},
                "itemParent": {"ref": T + "/Strip/Bar/Viewport/Content"}, "uiRaycaster": {"ref": T + "/Strip"},
                "scoringType": "None",
                "rotateSettings": {"rotationAmount": [-15, -40], "rotationSlerp": 0.15}}}],
            "children": [camera(), key_light(), canvas("Strip", 10, [bar]), canvas("HandleCanvas", 20, [handle]),
                         canvas("Start", 30, [panel]), mc.clear_next_object(T, 380, 400)]}


# ---------------------------------------------------------------- gift wrapping

GIFTS = [  # paper colours (base, pattern), pattern, ribbon
    (("acc_red", "acc_white"), "stripes", "acc_gold"),
    (("acc_blue", "acc_yellow"), "dots", "acc_white"),
    (("acc_green", "acc_pink"), "checks", "acc_red"),
]
W = "Step_Wrap"
BOX = 1.3  # the box's inner side
BOX_H = 1.25


def paper(rel, base, pattern, kind):
    b, q = COLOURS[base], COLOURS[pattern]

    def pixel(x, y):
        if kind == "stripes":
            on = ((x + y) // 16) % 2 == 0
        elif kind == "dots":
            on = ((x % 32) - 16) ** 2 + ((y % 32) - 16) ** 2 < 49
        else:
            on = ((x // 16) + (y // 16)) % 2 == 0
        # The picture carries the paper's own colours: the box strip shows it as it is, untinted.
        c = q if on else b
        return (int(c[0] * 255), int(c[1] * 255), int(c[2] * 255), 255)

    mp.write_png(rel, 128, 128, pixel)


def gift_template(i):
    (base, pattern), kind, ribbon = GIFTS[i]
    paper("resources/textures/gift_%d.png" % i, base, pattern, kind)
    save("resources/materials/gift_%d.mat" % i, {"shader": "Sculpt/Lit", "colors": {"_Color": [1, 1, 1, 1]},
                                                   "floats": {"_Glossiness": 0.3},
                                                   "textures": {"_MainTex": "textures/gift_%d" % i}})
    m = "materials/gift_%d" % i
    h, w, t = BOX_H, BOX, 0.04

    def wall(name, pos, size):
        return mesh_obj(name, "Cube", {"x": size[0], "y": size[1], "z": size[2]}, m, pos=pos)

    body = {"name": "Body", "children": [
        wall("Bottom", (0, t / 2, 0), (w, t, w)),
        wall("Front", (0, h / 2, -w / 2), (w, h, t)), wall("Back", (0, h / 2, w / 2), (w, h, t)),
        wall("Left", (-w / 2, h / 2, 0), (t, h, w)), wall("Right", (w / 2, h / 2, 0), (t, h, w)),
        part("RibbonFront", "Cube", {"x": 0.14, "y": h, "z": 0.01}, ribbon, pos=(0, h / 2, -w / 2 - 0.025))]}
    lid = {"name": "bone_lid", "transform": {"position": [0, h, w / 2]}, "children": [
        wall("Lid", (0, t / 2, -w / 2), (w + 0.06, t, w + 0.06)),
        part("RibbonTop", "Cube", {"x": 0.14, "y": 0.01, "z": w + 0.06}, ribbon, pos=(0, t + 0.005, -w / 2))]}
    bow = {"name": "Bow_B", "children": [
        part("LoopL", "Torus", {"majorRadius": 0.1, "minorRadius": 0.03}, ribbon, pos=(-0.1, 0.05, 0),
             rot=(0, 0, 70)),
        part("LoopR", "Torus", {"majorRadius": 0.1, "minorRadius": 0.03}, ribbon, pos=(0.1, 0.05, 0),
             rot=(0, 0, -70)),
        part("Knot", "Sphere", {"radius": 0.05, "longitude": 12, "latitude": 8}, ribbon, pos=(0, 0.04, 0))]}
    save("resources/wrap/gift_%d.json" % i, {"format": "template", "root": {
        "name": "gift_%d" % i,
        "components": [{"type": "Animator", "fields": {"runtimeAnimatorController": {"asset": "wrap/gift.controller"}}}],
        "children": [body, lid, bow]}})


def write_wrap():
    lid = "bone_lid"
    # The lid opens to just short of upright: a turn past 90 degrees reads back as another set of angles,
    # and the closing curve, which only drives x, would then flip the lid over instead of shutting it.
    save("resources/wrap/gift.controller", {
        "parameters": [],
        "layers": [{"name": "Base Layer", "defaultState": "Open", "states": [
            {"name": "Open", "clip": {"length": 0.4, "curves": [
                {"path": lid, "property": "localEulerAngles.x", "keys": [[0.0, 0.0], [0.4, -85.0]]}]}},
            {"name": "Close", "clip": {"length": 0.6, "curves": [
                {"path": lid, "property": "localEulerAngles.x", "keys": [[0.0, -85.0], [0.6, 0.0]]}]}}]}]})
    for i in range(len(GIFTS)):
        gift_template(i)
    for i, colour in enumerate(["acc_yellow", "acc_pink", "acc_cyan"]):
        save("resources/wrap/filler_%d.json" % i, {"format": "template", "root": dict(
            mesh_obj("Filler", "Sphere" if i != 1 else "IcoSphere",
                     {"radius": 0.055, "longitude": 12, "latitude": 8} if i != 1 else {"radius": 0.06, "subdivisions": 1},
                     "materials/" + colour,
                     collider={"type": "SphereCollider", "fields": {"radius": 0.055}}),
            components=[{"type": "MeshFilter", "fields": {"sharedMesh": {"generate": "Sphere", "params": {
                "radius": 0.055, "longitude": 12, "latitude": 8}}}},
                        {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "materials/" + colour}]}},
                        {"type": "SphereCollider", "fields": {"radius": 0.055}},
                        {"type": "Rigidbody", "fields": {"mass": 0.05}}])})


def wrap_step_object():
    ui, rect = mp.ui, mp.rect
    h, w = BOX_H, BOX
    box_y = -0.62

    def collider_box(name, pos, size, trigger=False):
        return {"name": name, "transform": {"position": list(pos)}, "components": [
            {"type": "BoxCollider", "fields": {"size": list(size), "isTrigger": trigger}}]}

    walls = {"name": "GiftCollider", "children": [
        collider_box("Bottom", (0, 0.02, 0), (w, 0.04, w)),
        collider_box("Front", (0, h / 2, -w / 2), (w, h, 0.04)), collider_box("Back", (0, h / 2, w / 2), (w, h, 0.04)),
        collider_box("Left", (-w / 2, h / 2, 0), (0.04, h, w)), collider_box("Right", (w / 2, h / 2, 0), (0.04, h, w)),
        dict(collider_box("Closed", (0, h + 0.02, 0), (w, 0.04, w)), active=False),
        collider_box("LidVolume", (0, h - 0.1, 0), (w, 0.3, w), trigger=True)]}
    launcher = {"name": "Launcher", "active": False, "transform": {"position": [0, 1.05, -0.2]},
                "components": [
                    {"type": "TapLauncher", "fields": {
                        "offset": [0, -0.15, 0], "startVelocity": [0, -1.5, 0.4], "waitBetweenLaunches": 2,
                        "ammos": 60, "toAnimate": {"ref": W + "/Launcher/Body"},
                        "animScale1": [1.15, 0.9, 1.15],
                        "lauchLeftFiller": {"ref": W + "/Launcher/Gauge/Fill"},
                        "launchLeftEmptyPosition": [-0.2, 0, 0], "launchLeftFullPosition": [0, 0, 0]}},
                    {"type": "CanonUpgrades", "fields": {
                        "prefabs": [{"asset": "wrap/filler_%d" % i} for i in range(3)]}}],
                "children": [
                    {"name": "Body", "children": [
                        part("Barrel", "Cylinder", {"radius": 0.09, "height": 0.22, "segments": 20}, "acc_pink"),
                        part("Mouth", "Cylinder", {"radius": 0.11, "height": 0.04, "segments": 20}, "acc_white",
                             pos=(0, -0.12, 0))]},
                    {"name": "Gauge", "transform": {"position": [0, 0.2, 0]}, "children": [
                        part("Back", "Cube", {"x": 0.4, "y": 0.04, "z": 0.02}, "acc_black"),
                        {"name": "Fill", "children": [
                            part("Bar", "Cube", {"x": 0.4, "y": 0.05, "z": 0.03}, "acc_green")]}]}]}
    strip = ui("BoxStrip", [rect((0, 0), (1, 0), pos=(0, 40), size=(0, 300), pivot=(0.5, 0)),
                            {"type": "SimpleUIAnimator", "fields": {"appearZone": "Bottom"}}], [
        mp.item_strip(W + "/UI/BoxStrip", [{"asset": "ui/DoughItemWidget"}], False, 50)])
    hint = ui("SlideHint", [rect((0.5, 0.5), (0.5, 0.5), pos=(0, -300), size=(900, 120)),
                            {"type": "UI.Text", "fields": {"text": "SLIDE DOWN TO WRAP", "fontSize": 64,
                                                           "alignment": "MiddleCenter", "fontStyle": "Bold",
                                                           "color": [0.35, 0.22, 0.5, 1], "raycastTarget": False}}],
              active=False)
    fill_hint = dict(hint, name="FillHint", children=[])
    fill_hint["components"] = [hint["components"][0], dict(hint["components"][1], fields=dict(
        hint["components"][1]["fields"], text="HOLD TO FILL THE BOX"))]
    close_hint = dict(hint, name="CloseHint")
    close_hint["components"] = [hint["components"][0], dict(hint["components"][1], fields=dict(
        hint["components"][1]["fields"], text="TAP TO CLOSE"))]
    # Until the first box is picked the strip asks for one.
    pick_hint = ui("PickHint", [rect((0.5, 0), (0.5, 0), pos=(0, 420), size=(900, 120)),
                                {"type": "ItemsFillerTutorial", "fields": {
                                    "filler": {"ref": W + "/UI/BoxStrip/Strip/Viewport/Content"},
                                    "group": {"ref": W + "/UI/PickHint/Group"}, "delay": 0.5}}], [
        ui("Group", [rect((0, 0), (1, 1)), {"type": "UI.CanvasGroup", "fields": {"alpha": 0}}], [
            ui("Text", [rect((0, 0), (1, 1)), dict(hint["components"][1], fields=dict(
                hint["components"][1]["fields"], text="PICK A BOX"))])], active=False)])
    canvas = {"name": "UI", "layer": 5, "components": [
        {"type": "UI.RectTransform"}, {"type": "UI.Canvas", "fields": {"sortingOrder": 10}},
        {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                               "referenceResolution": [1125, 2436]}},
        {"type": "UI.GraphicRaycaster"}], "children": [strip, pick_hint, hint, fill_hint, close_hint]}
    return {"name": W, "active": False,
            "components": [{"type": "WrapStep", "fields": {
                "launcher": {"ref": W + "/Launcher"},
                "giftCollider": {"ref": W + "/GiftCollider"},
                "giftClosedCollider": {"ref": W + "/GiftCollider/Closed"},
                "giftClosed": {"ref": W + "/GiftCollider/LidVolume"},
                "boxTemplates": [{"asset": "wrap/gift_%d" % i} for i in range(len(GIFTS))],
                "boxesFiller": {"ref": W + "/UI/BoxStrip/Strip/Viewport/Content"},
                "boxStart": {"localPosition": [0, -2.6, 0]}, "boxEnd": {"localPosition": [0, box_y, 0]},
                "bowFinalPosition": {"localPosition": [0, h + 0.05, 0]},
                # Filling is watched from above the front rim, looking down into the open box.
                "useFillPhaseCamera": True,
                "fillPhaseCamera": {"localPosition": [0, 3.2, -0.8], "localRotation": [74, 0, 0]},
                "fillPhaseCameraFov": 60,
                "tutorials": [{"phase": "SlideGift", "tutorial": {"ref": W + "/UI/SlideHint"}, "delay": 0.6},
                              {"phase": "FillGift", "tutorial": {"ref": W + "/UI/FillHint"}, "delay": 0.3},
                              {"phase": "CloseGift", "tutorial": {"ref": W + "/UI/CloseHint"}, "delay": 0.3}],
                "scoringType": "None", "useRotateOnDrag": False}}],
            "children": [camera(46, -4.4), key_light(), walls, launcher, canvas, mc.clear_next_object(W, 380, 400)]}


def models_database():
    return {"name": "ModelsDatabase", "components": [{"type": "ModelsDatabase", "fields": {
        "models": [{"model": model_ref(name)} for name, *_ in ITEMS]}}]}


# ---------------------------------------------------------------- levels and customers

LEVELS = [
    # name, customer (skin, shirt, pants, hair, style), brushes, portrait colours, texts
    ("robot", {"rig": "TK", "skin": (0.75, 0.78, 0.82, 1), "shirt": (0.2, 0.45, 0.85, 1),
               "pants": (0.25, 0.25, 0.3, 1), "hair": (0.3, 0.3, 0.35, 1), "hairStyle": "mohawk"},
     ["brush_blue", "brush_teal", "brush_white", "brush_black", "brush_glitter_silver", "brush_eraser"],
     ((170, 180, 195), (60, 70, 90)),
     ("Build me a robot friend!", "SCULPT, PAINT AND BOLT ON A ROBOT", "DRESS THE ROBOT")),
    ("cat", {"rig": "TP", "skin": (0.96, 0.8, 0.7, 1), "shirt": (0.98, 0.6, 0.25, 1),
             "pants": (0.95, 0.93, 0.9, 1), "hair": (0.85, 0.5, 0.2, 1), "hairStyle": "bun"},
     ["brush_orange", "brush_yellow", "brush_white", "brush_pink", "brush_glitter_gold", "brush_eraser"],
     ((240, 170, 90), (160, 90, 40)),
     ("I want a cute kitty!", "SCULPT AND DRESS A CAT", "DRESS THE CAT")),
    ("dragon", {"rig": "TP", "skin": (0.55, 0.8, 0.45, 1), "shirt": (0.85, 0.3, 0.25, 1),
                "pants": (0.3, 0.45, 0.25, 1), "hair": (0.9, 0.6, 0.1, 1), "hairStyle": "bun"},
     ["brush_green", "brush_lime", "brush_yellow", "brush_red", "brush_glitter_gold", "brush_eraser"],
     ((120, 190, 100), (200, 60, 40)),
     ("Wrap me a little dragon, it's a present!", "PAINT A DRAGON AND WRAP IT AS A GIFT", "WRAP THE DRAGON")),
    ("pirate", {"rig": "TK", "skin": (0.85, 0.62, 0.48, 1), "shirt": (0.9, 0.9, 0.85, 1),
                "pants": (0.2, 0.2, 0.3, 1), "hair": (0.15, 0.1, 0.08, 1), "hairStyle": "mohawk"},
     ["brush_orange", "brush_red", "brush_white", "brush_black", "brush_glitter_gold", "brush_eraser"],
     ((220, 170, 130), (40, 30, 25)),
     ("Arr! Make me a fearsome pirate!", "SCULPT A PIRATE AND STICK ON HIS TATTOOS", "DRESS THE PIRATE")),
]
SHAPE = {"leg": 0.78, "torso": 0.57, "shoulder": 0.2, "width": 0.19, "head": 0.12, "arm": 0.51,
         "armr": 0.045, "legr": 0.06, "hipw": 0.085}


def level_entries():
    """The designer list's entries of the dressing levels (the level table names them)."""
    return [{"name": n, "levelResource": "level_" + n,
             "scene": "steps_clay_paint_wrap" if n == "dragon" else "steps_molding_paint_place",
             "ignoreLipFiller": True, "isSticker": n == "pirate", "vip": n == "dragon"} for n, *_ in LEVELS]


def write_levels():
    texts = []
    for name, customer, brushes, portrait, (request, todo, title) in LEVELS:
        c = dict(customer, name="customer_" + name, energy=1.0, shape=SHAPE)
        make_customers.write_customer(c)
        res = "level_" + name
        make_customers.portrait_png(os.path.join(mc.CONTENT, BUNDLES, res, "portrait.png"), *portrait)
        save("%s/%s/manifest.json" % (BUNDLES, res), {"format": "bundle", "name": res, "assets": [
            {"name": res, "file": res + ".json"}, {"name": "portrait", "file": "portrait.png"}]})
        items = AUTO_ITEMS.get(name) or [n for n, _, lvl, *_ in ITEMS if lvl == name]
        save("%s/%s/%s.json" % (BUNDLES, res, res), {"format": "asset", "type": "Game.Level", "name": res, "fields": {
            "request": name + "_request", "todo": name + "_todo", "customerResource": "customer_" + name,
            "portrait": {"asset": "portrait.png"}, "prefab": {"asset": "models/DecorHeadPiece"},
            "moldingScale": 1.0, "moldingStrengthScale": 1.0, "paintBrushScale": 1.0, "paintableTags": [],
            "applyRandomRotationToItems": False,
            "parts": [{"bodyPart": "Head", "placeTitle": name + "_title", "placeDisableAutoSkip": True,
                       "items": [model_ref(i) for i in items],
                       "brushes": [{"asset": "items/brushes/" + b} for b in brushes],
                       "paintMask": {"asset": "textures/alien_paint_mask"},
                       "visualMaskColor": [0.96, 0.89, 0.80, 1], "visualMaskCutoff": 0.95,
                       "sculptZones": [{"tag": t, "offset": [0, 0, -0.02]}
                                       for t in ["Nose", "Brow", "Cheek", "Chin", "Ear"]]}]}})
        texts += [(name + "_request", request), (name + "_todo", todo), (name + "_title", title)]
    for t in texts:
        if t not in make_customers.TEXTS:
            make_customers.TEXTS.append(t)
    make_customers.write_texts()


def write_scenes():
    save("scenes/steps_molding_paint_place.json", {"format": "scene", "objects": [
        mc.piece_object("models/DecorHeadPiece", "DecorHeadPiece"),
        mp.brush_groups(),
        models_database(),
        mc.steps_object("Steps_molding_paint_place", ["Step_Molding", mp.P, S, T, make_clay.S]),
        mc.molding_step_object(),
        mp.painting_step_object(),
        placing_step_object(),
        sticker_step_object(),
        make_clay.show_step_object()]})
    # A dressing level with body parts: a second placing step after the head's.
    save("scenes/%s.json" % BODY_SCENE, {"format": "scene", "objects": [
        mc.piece_object("models/DecorHeadPiece", "DecorHeadPiece"),
        mp.brush_groups(),
        models_database(),
        mc.steps_object("Steps_molding_paint_place_body", ["Step_Molding", mp.P, S, SB, T, make_clay.S]),
        mc.molding_step_object(),
        mp.painting_step_object(),
        placing_step_object(),
        placing_step_object(SB, body=True),
        sticker_step_object(),
        make_clay.show_step_object()]})
    # The gift level: the piece is shaped (by molding until the wheel step takes that place), painted and
    # wrapped.
    save("scenes/steps_clay_paint_wrap.json", {"format": "scene", "objects": [
        mc.piece_object("models/DecorHeadPiece", "DecorHeadPiece"),
        mp.brush_groups(),
        mc.steps_object("Steps_clay_paint_wrap", ["Step_Molding", mp.P, A, W]),
        mc.molding_step_object(),
        mp.painting_step_object(),
        auto_step_object(),
        wrap_step_object()]})


def main():
    write_materials()
    write_items()
    write_piece()
    write_widget()
    write_stickers()
    write_wrap()
    write_levels()
    write_scenes()
    print("decorating content written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
