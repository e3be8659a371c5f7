#!/usr/bin/env python3
"""Generates the clay content: the dough materials of the shared bundle and their picker, the pumpkin
piece and the potter's wheel with its lump, target and knife, the kneading timeline, the show step, the
oven of the baking step, the knight piece, the pumpkin and knight levels with their customers, and the
step scenes that play them. Called by make_content.py after the painting content; deterministic."""

import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_content as mc  # noqa: E402
import make_customers  # noqa: E402
import make_painting as mp  # noqa: E402

save = mc.save
mesh_obj = mc.mesh_obj
ui = mp.ui
rect = mp.rect
image = mp.image

# ---------------------------------------------------------------- doughs

# (id, colour); the first is the pumpkin's own dough.
DOUGHS = [
    ("dough_orange", [0.96, 0.52, 0.14, 1]),
    ("dough_red", [0.86, 0.20, 0.20, 1]),
    ("dough_yellow", [0.98, 0.84, 0.25, 1]),
    ("dough_green", [0.35, 0.72, 0.30, 1]),
    ("dough_blue", [0.25, 0.50, 0.90, 1]),
    ("dough_purple", [0.58, 0.34, 0.80, 1]),
    ("dough_white", [0.95, 0.94, 0.90, 1]),
    ("dough_glow", [0.70, 1.00, 0.60, 1]),
]
KNIGHT_CLAY = [0.62, 0.64, 0.70, 1]


def dough_material(colour):
    return {"shader": "Sculpt/Paint", "colors": {"_Color": colour}, "floats": {"_Glossiness": 0.3}}


def write_doughs():
    shared = os.path.join("streaming", "AssetBundles", "android", "shared")
    assets = []
    for name, colour in DOUGHS:
        save(os.path.join(shared, name + ".mat"), dough_material(colour))
        save("resources/materials/%s.mat" % name, dough_material(colour))
        assets.append({"name": name, "file": name + ".mat"})
    save(os.path.join(shared, "manifest.json"), {"format": "bundle", "name": "shared", "assets": assets})
    # A soft white ball, tinted by each dough's colour in the strip.
    mp.write_png("resources/textures/dough_ball.png", 64, 64, lambda x, y: ball_pixel(x, y, 64))
    save("resources/materials/knight_clay.mat", dough_material(KNIGHT_CLAY))
    save("resources/materials/template_outline.mat",
         {"shader": "Unlit/Color", "colors": {"_Color": [1, 1, 1, 0.35]}, "renderQueue": 3000})
    mc.mat("resources/materials/wheel.mat", [0.42, 0.30, 0.22, 1], 0.4)
    mc.mat("resources/materials/wheel_clay.mat", [0.78, 0.56, 0.40, 1], 0.25)
    # Dark steel: a pale blade vanishes against the studio wall.
    mc.mat("resources/materials/knife_blade.mat", [0.36, 0.40, 0.48, 1], 0.9)
    mc.mat("resources/materials/oven.mat", [0.85, 0.30, 0.25, 1], 0.5)
    mc.mat("resources/materials/oven_door.mat", [0.25, 0.22, 0.22, 1], 0.6)
    save("resources/materials/oven_glow.mat", {"shader": "Unlit/Color", "colors": {"_Color": [1.0, 0.6, 0.2, 1]}})
    mc.mat("resources/materials/heatgun.mat", [0.95, 0.75, 0.15, 1], 0.6)
    mc.mat("resources/materials/spraycan.mat", [0.2, 0.65, 0.95, 1], 0.8)
    save("resources/materials/gloss_mist.mat",
         {"shader": "Unlit/Color", "colors": {"_Color": [0.92, 0.97, 1.0, 0.6]}, "renderQueue": 3000})
    save("resources/materials/confetti.mat", {"shader": "Unlit/Color", "colors": {"_Color": [1, 0.85, 0.3, 1]}})


def ball_pixel(x, y, n):
    dx, dy = (x + 0.5) / n * 2 - 1, (y + 0.5) / n * 2 - 1
    d = math.sqrt(dx * dx + dy * dy)
    if d > 1:
        return (255, 255, 255, 0)
    shade = int(200 + 55 * max(0.0, 1 - math.hypot(dx + 0.35, dy + 0.35)))
    return (shade, shade, shade, int(255 * min(1.0, (1 - d) * 12)))


# ---------------------------------------------------------------- meshes

PUMPKIN_RINGS, PUMPKIN_SEGMENTS = 48, 96


def pumpkin(d):
    """A squat, ribbed pumpkin round the y axis; the stalk pokes out of the top."""
    x, y, z = d
    phi = math.atan2(x, z)
    rib = 1.0 - 0.07 * (1 - abs(math.cos(4 * phi))) ** 0.7
    r = 0.5 * rib
    sx, sy = 1.0, 0.78
    if y > 0.9:
        t = (y - 0.9) / 0.1
        return (x * r * (1 - 0.8 * t), 0.5 * sy + 0.12 * t, z * r * (1 - 0.8 * t))
    return (x * r * sx, y * 0.5 * sy - 0.08 * y * y * y, z * r * sx)


def ball(d):
    r = 0.42 * mc.lump_radius(d)
    return (d[0] * r, d[1] * r, d[2] * r)


def sphere_piece(shape_base, shape_target, rings, segments):
    dirs, uvs = [], []
    for i in range(rings + 1):
        v = i / rings
        theta = math.pi * v
        for j in range(segments + 1):
            u = j / segments
            phi = 2.0 * math.pi * u - math.pi
            dirs.append((math.sin(theta) * math.sin(phi), math.cos(theta), -math.sin(theta) * math.cos(phi)))
            uvs.append((u, 1.0 - v))
    base = [shape_base(d) for d in dirs]
    target = [shape_target(d) for d in dirs]
    tris = []
    row = segments + 1
    for i in range(rings):
        for j in range(segments):
            a = i * row + j
            b, c = a + row, a + 1
            e = b + 1
            for t in ((a, c, b), (c, e, b)):
                p = [base[k] for k in t]
                if len({t[0], t[1], t[2]}) < 3:
                    continue
                n = mc.cross(mc.sub(p[1], p[0]), mc.sub(p[2], p[0]))
                if n[0] * p[0][0] + n[1] * p[0][1] + n[2] * p[0][2] < 0:
                    t = (t[0], t[2], t[1])
                tris.append(t)
    return base, target, smooth_normals(base, tris), smooth_normals(target, tris), uvs, tris


def smooth_normals(pos, tris):
    acc = [[0.0, 0.0, 0.0] for _ in pos]
    for t in tris:
        n = mc.cross(mc.sub(pos[t[1]], pos[t[0]]), mc.sub(pos[t[2]], pos[t[0]]))
        for k in t:
            for c in range(3):
                acc[k][c] += n[c]
    key = {}
    for k, p in enumerate(pos):
        key.setdefault((round(p[0], 6), round(p[1], 6), round(p[2], 6)), []).append(k)
    for ks in key.values():
        if len(ks) > 1:
            s = [sum(acc[k][c] for k in ks) for c in range(3)]
            for k in ks:
                acc[k] = list(s)
    return [mc.norm(a) for a in acc]


def write_static_gltf(rel, pos, normals, uvs, tris):
    """A plain mesh (x mirrored for glTF's right hand, as the loader mirrors it back)."""
    path = os.path.join(mc.CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    buf = bytearray()
    views, accessors = [], []

    def add(data, comp, count, typ, target, minmax=None):
        while len(buf) % 4:
            buf.append(0)
        views.append({"buffer": 0, "byteOffset": len(buf), "byteLength": len(data), "target": target})
        buf.extend(data)
        a = {"bufferView": len(views) - 1, "componentType": comp, "count": count, "type": typ}
        if minmax:
            a["min"], a["max"] = minmax
        accessors.append(a)
        return len(accessors) - 1

    m = [(-p[0], p[1], p[2]) for p in pos]
    mn = [(-n[0], n[1], n[2]) for n in normals]
    bounds = ([min(v[i] for v in m) for i in range(3)], [max(v[i] for v in m) for i in range(3)])
    ipos = add(b"".join(struct.pack("<3f", *v) for v in m), 5126, len(m), "VEC3", 34962, bounds)
    inrm = add(b"".join(struct.pack("<3f", *v) for v in mn), 5126, len(mn), "VEC3", 34962)
    iuv = add(b"".join(struct.pack("<2f", u, 1.0 - v) for u, v in uvs), 5126, len(uvs), "VEC2", 34962)
    flat = [k for t in tris for k in t]
    iidx = add(b"".join(struct.pack("<H", k) for k in flat), 5123, len(flat), "SCALAR", 34963)
    name = os.path.basename(path)[:-5]
    doc = {"asset": {"version": "2.0", "generator": "sculpt studio contentgen"}, "scene": 0,
           "scenes": [{"nodes": [0]}], "nodes": [{"name": name, "mesh": 0}],
           "meshes": [{"name": name, "primitives": [{"attributes": {"POSITION": ipos, "NORMAL": inrm,
                                                                       "TEXCOORD_0": iuv}, "indices": iidx}]}],
           "buffers": [{"byteLength": len(buf), "uri": name + ".bin"}], "bufferViews": views, "accessors": accessors}
    with open(path[:-5] + ".bin", "wb") as f:
        f.write(bytes(buf))
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


# The wheel's lump: an open lathe (no caps, so the knife can reach every vertex), and its target with the
# same vertices: the pumpkin's profile, ribbed. Heights are shared; the knife only changes radii.
LATHE_RINGS, LATHE_SEGMENTS = 40, 64
LUMP_RADIUS, LUMP_HALF_HEIGHT = 1.0, 0.8


def pumpkin_profile(y, phi):
    t = y / (LUMP_HALF_HEIGHT + 0.05)
    r = 0.55 + 0.33 * math.sqrt(max(0.0, 1 - t * t))
    return r * (1.0 - 0.06 * (1 - abs(math.cos(4 * phi))))


def lathe(radius_fn):
    pos, uvs = [], []
    for i in range(LATHE_RINGS + 1):
        y = LUMP_HALF_HEIGHT - 2 * LUMP_HALF_HEIGHT * i / LATHE_RINGS
        for j in range(LATHE_SEGMENTS + 1):
            phi = 2 * math.pi * j / LATHE_SEGMENTS
            r = radius_fn(y, phi)
            pos.append((r * math.sin(phi), y, r * math.cos(phi)))
            uvs.append((j / LATHE_SEGMENTS, 1 - i / LATHE_RINGS))
    tris = []
    row = LATHE_SEGMENTS + 1
    for i in range(LATHE_RINGS):
        for j in range(LATHE_SEGMENTS):
            a = i * row + j
            b, c = a + row, a + 1
            for t in ((a, c, b), (c, b + 1, b)):
                p = [pos[k] for k in t]
                n = mc.cross(mc.sub(p[1], p[0]), mc.sub(p[2], p[0]))
                if n[0] * p[0][0] + n[2] * p[0][2] < 0:
                    t = (t[0], t[2], t[1])
                tris.append(t)
    return pos, smooth_normals(pos, tris), uvs, tris


def lump_profile(y, phi):
    # Slightly rounded at the rims, with a little wobble so it reads as hand-thrown clay.
    edge = abs(y) / LUMP_HALF_HEIGHT
    return LUMP_RADIUS * (1 - 0.06 * edge ** 6) * (1 + 0.015 * math.sin(5 * phi + 3 * y))


def write_meshes():
    base, target, nb, nt, uvs, tris = sphere_piece(ball, pumpkin, PUMPKIN_RINGS, PUMPKIN_SEGMENTS)
    mc.write_gltf(os.path.join(mc.CONTENT, "resources", "models", "pumpkin.gltf"), base, target, nb, nt, uvs, tris)
    pos, nrm, luv, ltris = lathe(lump_profile)
    write_static_gltf("resources/models/wheel_lump.gltf", pos, nrm, luv, ltris)
    tpos, tnrm, _, _ = lathe(pumpkin_profile)
    write_static_gltf("resources/models/wheel_target.gltf", tpos, tnrm, luv, ltris)
    return len(base), len(pos)


# ---------------------------------------------------------------- pieces and levels


def piece_template(path, name, gltf, material, receivers=True):
    recv = []
    if receivers:
        for tag, p in mc.ZONES:
            side = "" if p[0] == 0 else ("R" if p[0] > 0 else "L")
            recv.append({"name": "Snap_" + tag + side, "transform": {"position": list(p)},
                         "components": [{"type": "SnapReceiver", "fields": {"snapTag": tag}}]})
    save(path, {"format": "template", "root": {"name": name, "children": [{
        "name": "Head",
        "components": [
            {"type": "SkinnedMeshRenderer", "fields": {"sharedMesh": {"asset": gltf},
                                                       "sharedMaterials": [{"asset": material}]}},
            {"type": "MeshCollider"},
            {"type": "SculptableMesh", "fields": {"center": {"ref": name + "/Head/Center"},
                                                  "separationPlane": {"ref": name + "/Head/SeparationPlane"},
                                                  "separationPlaneBlendFactor": 0.0}}],
        "children": [{"name": "Center"}, {"name": "SeparationPlane", "transform": {"position": [0, 0, 0.02]}}]}]
        + recv}})


def level_asset(name, prefab, customer, brushes, mask="textures/free_paint_mask"):
    fields = {"request": name + "_request", "todo": name + "_todo", "customerResource": customer,
              "prefab": {"asset": prefab}, "moldingScale": 1.0, "moldingStrengthScale": 1.0,
              "paintBrushScale": 1.0, "paintableTags": [], "canBeDeformed": True,
              "parts": [{"bodyPart": "Head", "placeTitle": name + "_title",
                         "brushes": [{"asset": "items/brushes/" + b} for b in brushes],
                         "paintMask": {"asset": mask},
                         "visualMaskColor": [0.96, 0.89, 0.80, 1], "visualMaskCutoff": 0.95,
                         "sculptZones": [{"tag": t, "offset": [0, 0, -0.02]}
                                         for t in ["Nose", "Brow", "Cheek", "Chin", "Ear"]]}]}
    bundle = "level_" + name
    save("streaming/AssetBundles/android/%s/manifest.json" % bundle, {
        "format": "bundle", "name": bundle, "assets": [{"name": bundle, "file": bundle + ".json"}]})
    save("streaming/AssetBundles/android/%s/%s.json" % (bundle, bundle),
         {"format": "asset", "type": "Game.Level", "name": bundle, "fields": fields})


TEXTS = [
    ("pumpkin_request", "A pumpkin for my porch, please!"),
    ("pumpkin_todo", "THROW A PUMPKIN ON THE WHEEL"),
    ("pumpkin_title", "PAINT THE PUMPKIN"),
    ("knight_request", "Make me a brave knight, baked hard!"),
    ("knight_todo", "SCULPT AND BAKE A KNIGHT"),
    ("knight_title", "PAINT THE KNIGHT"),
    ("perfect", "PERFECT!"),
    ("selectdoughcongrats", "Great choice!"),
    ("dough_pick", "PICK YOUR DOUGH"),
    ("dough_swipe", "SWIPE TO KNEAD"),
    ("dough_tap", "TAP TO KNEAD"),
    ("dough_push", "PUSH IT BACK INTO SHAPE"),
    ("wheel_tip", "DRAG THE KNIFE INTO THE CLAY"),
    ("show_tap", "TAP TO CONTINUE"),
    ("show_squish", "SQUISH IT!"),
    ("bake_drag", "DRAG IT INTO THE OVEN"),
    ("bake_hold", "HOLD TO BAKE"),
    ("bake_heat", "SWEEP THE HEAT GUN OVER IT"),
    ("shine_shake", "SHAKE THE CAN!"),
]

CUSTOMERS = [
    {"name": "customer_pumpkin", "rig": "TP", "skin": (0.93, 0.74, 0.6, 1), "shirt": (0.85, 0.45, 0.15, 1),
     "pants": (0.25, 0.35, 0.55, 1), "hair": (0.75, 0.35, 0.12, 1), "hairStyle": "bun", "energy": 1.05,
     "shape": {"leg": 0.8, "torso": 0.57, "shoulder": 0.2, "width": 0.19, "head": 0.115, "arm": 0.51,
               "armr": 0.045, "legr": 0.065, "hipw": 0.085}},
    {"name": "customer_knight", "rig": "TK", "skin": (0.8, 0.6, 0.48, 1), "shirt": (0.6, 0.62, 0.68, 1),
     "pants": (0.3, 0.3, 0.35, 1), "hair": (0.3, 0.2, 0.12, 1), "hairStyle": "bob", "energy": 1.2,
     "shape": {"leg": 0.86, "torso": 0.62, "shoulder": 0.26, "width": 0.23, "head": 0.12, "arm": 0.56,
               "armr": 0.06, "legr": 0.075, "hipw": 0.1}},
]


CONTROL_LEVELS = [
    {"name": "pumpkin", "levelResource": "level_pumpkin", "scene": "steps_clay_paint", "ignoreLipFiller": True},
    {"name": "knight", "levelResource": "level_knight", "scene": "steps_molding_paint_bake", "ignoreLipFiller": True},
]


def add_to_level_list():
    """The level table finds its levels by name in the designer list; ours join it."""
    path = os.path.join(mc.CONTENT, "resources", "levels", "Control.json")
    with open(path) as f:
        doc = json.load(f)
    levels = doc["fields"]["levels"]
    names = {l["name"] for l in levels}
    levels.extend(l for l in CONTROL_LEVELS if l["name"] not in names)
    save("resources/levels/Control.json", doc)


def write_levels():
    add_to_level_list()
    piece_template("resources/models/PumpkinPiece.json", "PumpkinPiece", "models/pumpkin.gltf",
                   "materials/dough_orange", receivers=False)
    piece_template("resources/models/KnightHeadPiece.json", "KnightHeadPiece", "models/head.gltf",
                   "materials/knight_clay")
    level_asset("pumpkin", "models/PumpkinPiece", "customer_pumpkin",
                ["brush_orange", "brush_green", "brush_yellow", "brush_black", "brush_white", mp.ERASER[0]],
                mask="textures/alien_paint_mask")
    level_asset("knight", "models/KnightHeadPiece", "customer_knight",
                ["brush_white", "brush_blue", "brush_red", "brush_black", "brush_glitter_silver", mp.ERASER[0]],
                mask="textures/alien_paint_mask")
    make_customers.TEXTS.extend(t for t in TEXTS if t not in make_customers.TEXTS)
    make_customers.write_texts()
    for c in CUSTOMERS:
        make_customers.write_customer(c)


# ---------------------------------------------------------------- shared pieces of step scenes


def canvas(name, children, order=10):
    return {"name": name, "layer": 5, "components": [
        {"type": "UI.RectTransform"},
        {"type": "UI.Canvas", "fields": {"sortingOrder": order}},
        {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                               "referenceResolution": [1125, 2436]}},
        {"type": "UI.GraphicRaycaster"}], "children": children}


def hint(name, text, y=-440, active=False):
    """A rounded banner near the top of the screen, under the step bar, with a bold line of text."""
    return ui(name, [rect((0.5, 1), (0.5, 1), pos=(0, y), size=(900, 150)), image([1, 1, 1, 0.9])], [
        ui("Text", [rect((0, 0), (1, 1)),
                    {"type": "UI.Text", "fields": {"text": text, "fontSize": 60, "alignment": "MiddleCenter",
                                                   "fontStyle": "Bold", "color": [0.3, 0.2, 0.45, 1],
                                                   "raycastTarget": False}}])], active=active)


def tutorial_hint(path, name, text):
    """A banner that fades in once the player hesitates and goes with the first touch of the scene."""
    banner = hint("Group", text, active=False)
    banner["components"].append({"type": "UI.CanvasGroup"})
    return ui(name, [rect((0, 0), (1, 1)), {"type": "Game.Tutorial", "fields": {
        "delay": 1.0, "fadeDuration": 0.5, "group": {"ref": path + "/" + name + "/Group"}}}], [banner], active=False)


def clear_next(step):
    root = step + "/UI/ClearNext"
    return ui("ClearNext", [rect((0, 0), (1, 1)), {"type": "Game.ClearAndNextUI", "fields": {
        "clear": {"ref": root + "/Clear"}, "next": {"ref": root + "/Next"},
        "nextImage": {"ref": root + "/Next"}, "nextCompletedColor": [0.2, 0.75, 0.3, 1],
        "moveNextAnchorMin": [1, 0], "moveNextAnchorMax": [1, 0],
        "moveNextAnchoredPosition": [-60, 300], "moveNextDuration": 0.4}}],
        [mc.ui_button("Clear", "CLEAR", [0, 0], [60, 160], [1, 0.55, 0.45, 1], [0, 0]),
         mc.ui_button("Next", "NEXT", [1, 0], [-60, 160], [0.55, 0.6, 0.58, 1], [1, 0])], active=False)


def camera(position, rotation, fov=40):
    return {"name": "Cam", "tag": "MainCamera", "transform": {"position": position, "rotation": rotation},
            "components": [{"type": "Camera", "fields": {"fieldOfView": fov,
                                                           "backgroundColor": [0.93, 0.88, 0.82, 1]}}]}


def wheel_camera():
    """The wheel's close-up: the studio's board and bubble would stand over the lump."""
    cam = camera([0, 0.25, -8.4], [4, 0, 0], 40)
    cam["components"].append({"type": "Game.StudioSignCover"})
    return cam


def key_light(rotation=(35, -25, 0)):
    return {"name": "Key", "transform": {"rotation": list(rotation)},
            "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 0.8}}]}


def curve(keys):
    return {"keys": [{"time": t, "value": v, "inTangent": 0, "outTangent": 0} for t, v in keys]}


def linear(t0, v0, t1, v1):
    s = (v1 - v0) / (t1 - t0)
    return {"keys": [{"time": t0, "value": v0, "inTangent": s, "outTangent": s},
                     {"time": t1, "value": v1, "inTangent": s, "outTangent": s}]}


def deform_brush(step, follow=True):
    fields = {"dragCenter": {"ref": "Piece"}, "brushViewportRadius": 0.16, "brushStrength": 0.9,
              "minMoveBetweenStrokes": 0.008,
              "brushCurve": linear(0, 0, 1, 1), "rebuildCurve": linear(0, 0, 1, 1),
              "rebuildAmount": linear(-1, 1.5, 1, 0)}
    children = []
    if follow:
        fields["followBrush"] = {"ref": step + "/Brush/Finger"}
        children.append(mesh_obj("Finger", "Sphere", {"radius": 0.03, "longitude": 12, "latitude": 6},
                                 "materials/template_outline", active=False))
    return {"name": "Brush", "active": False, "components": [{"type": "DeformableBrush", "fields": fields}],
            "children": children}


# ---------------------------------------------------------------- the dough step

D = "Step_Dough"
KNEAD_SECONDS = 2.0


def write_timeline():
    keys = lambda pairs: [[t, v] for t, v in pairs]  # noqa: E731
    squash = [(0, 1), (0.25, 1.25), (0.5, 0.8), (0.75, 1.2), (1.0, 0.85), (1.25, 1.15), (1.5, 0.9), (2.0, 1)]
    stretch = [(t, 1.0 / v) for t, v in squash]
    clip = {"curves": [
        {"property": "localScale.x", "keys": keys(squash)},
        {"property": "localScale.z", "keys": keys(squash)},
        {"property": "localScale.y", "keys": keys(stretch)},
        {"property": "localEulerAngles.y", "keys": keys([(0, 0), (2.0, 720)])},
        {"property": "localPosition.y", "keys": keys([(0, 0), (0.5, 0.08), (1.0, 0), (1.5, 0.06), (2.0, 0)])}]}
    save("resources/timelines/knead.timeline", {"duration": KNEAD_SECONDS, "tracks": [
        {"name": "Knead", "kind": "Animation", "binding": "",
         "clips": [{"start": 0, "end": KNEAD_SECONDS, "clip": clip}]}]})


def write_dough_widget():
    save("resources/ui/DoughItemWidget.json", {"format": "template", "root": ui("DoughItemWidget", [
        rect((0, 0.5), (0, 0.5), size=(200, 200)), image([1, 1, 1, 0.01], True), {"type": "UI.Button"},
        {"type": "ImageItemWidget", "fields": {
            "button": {"ref": "DoughItemWidget"}, "selected": {"ref": "DoughItemWidget/Selected"},
            "image": {"ref": "DoughItemWidget/Ball"}, "glowBg": {"ref": "DoughItemWidget/Glow"}}}], [
        mp.centred("Selected", (196, 196), [1.0, 0.82, 0.25, 1], active=False),
        mp.centred("Glow", (186, 186), [0.7, 1.0, 0.6, 0.6], active=False),
        mp.centred("Background", (178, 178), [1, 1, 1, 1]),
        ui("Ball", [rect((0.5, 0.5), (0.5, 0.5), size=(150, 150)),
                    {"type": "UI.RawImage", "fields": {"texture": {"asset": "textures/dough_ball"},
                                                       "raycastTarget": False}}])])})


def dough_step_object():
    strip = ui("Doughs", [rect((0, 0), (1, 0), pos=(0, 80), size=(0, 300), pivot=(0.5, 0)),
                          image([1, 1, 1, 0.92], True),
                          {"type": "Game.DoughsUI", "fields": {
                              "filler": {"ref": D + "/UI/Doughs/Content"}, "minDoughColorDifference": 0.1,
                              "minLevelForNonFreeDough": 2, "defaultUnlock": 0,
                              "doughs": [{"materialName": n, "color": c, "weight": 100,
                                          "thumbnail": {"asset": "textures/dough_ball"},
                                          "onlyOne": n == "dough_white"} for n, c in DOUGHS]}}], [
        ui("Content", [rect((0.5, 0), (0.5, 1), size=(900, 0)),
                       {"type": "UI.HorizontalLayoutGroup", "fields": {
                           "spacing": 40, "padding": {"left": 30, "right": 30, "top": 50, "bottom": 50},
                           "childAlignment": 4, "childForceExpandWidth": False, "childControlWidth": False,
                           "childControlHeight": False, "childForceExpandHeight": False}},
                       {"type": "ItemsFiller", "fields": {"itemPrefabs": [{"asset": "ui/DoughItemWidget"}],
                                                          "autoSelectFirst": False, "reselect": False,
                                                          "itemFillFrameWait": 0}}])], active=False)
    ui_root = canvas("UI", [strip, hint("PickHint", "PICK YOUR DOUGH", active=False),
                           hint("SwipeHint", "SWIPE TO KNEAD"), hint("TapHint", "TAP TO KNEAD"),
                           hint("DeformHint", "PUSH IT BACK INTO SHAPE"), clear_next(D)])
    return {"name": D, "active": False,
            "components": [{"type": "CinematicStep", "fields": {
                "cam": {"ref": D + "/Cam"}, "doughsUI": {"ref": D + "/UI/Doughs"},
                "minNumDoughs": 3, "maxNumDoughs": 4,
                "swipeControl": {"ref": D + "/Swipe"}, "cinematicRoot": {"ref": D + "/Cinematic"},
                "defaultBlendShapeValue": 0, "clearAndNext": {"ref": D + "/UI/ClearNext"},
                "deformableBrush": {"ref": D + "/Brush"}, "deformableTemplate": {"ref": D + "/Template"},
                "deformingSettings": {"position": [0, 0, -2.4], "rotation": [0, 0, 0]},
                "beforeDoughSelection": {"position": [0, 0.25, -2.2], "rotation": [6, 0, 0]},
                "deformTutorial": {"ref": D + "/UI/DeformHint"},
                "swipeTutorial": {"ref": D + "/UI/SwipeHint"}, "tapTutorial": {"ref": D + "/UI/TapHint"},
                "strokesStartBrushVPRadius": 0.16,
                "minStartStrokesRadius": 0.05, "maxStartStrokesRadius": 0.1,
                "minEndStrokesRadius": 0.18, "maxEndStrokesRadius": 0.24,
                "vertexMovementRatio": curve([(0, 1), (1, 1)]),
                "startStrokesVertexMovementRatio": linear(0, 1, 0.6, 0.3),
                "useRotateOnDrag": False}}],
            "children": [
                camera([0, 0, -2.6], [0, 0, 0]), key_light(),
                {"name": "Cinematic", "components": [{"type": "PlayableDirector", "fields": {
                    "playableAsset": {"asset": "timelines/knead.timeline"}, "playOnAwake": False,
                    "extrapolationMode": "Hold"}}]},
                {"name": "Swipe", "components": [{"type": "PlayableDirectorSwipeControl", "fields": {
                    "playableDirector": {"ref": D + "/Cinematic"}, "startOnFirstFrame": False,
                    "maxSpeed": 3, "swipeSpeedToAnimSpeed": 1.2, "visualFinishTime": KNEAD_SECONDS}}]},
                deform_brush(D),
                {"name": "Template", "active": False, "components": [
                    {"type": "MeshFilter"},
                    {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "materials/template_outline"}]}}]},
                ui_root]}


# ---------------------------------------------------------------- the wheel step

W = "Step_Wheel"


def wheel_step_object():
    chips = {"name": "Chips", "transform": {"position": [-0.9, 0, 0]}, "components": [
        {"type": "ParticleSystem", "fields": {
            "main": {"loop": True, "startLifetime": {"constant": 0.5}, "startSpeed": {"constant": 1.5},
                     "startSize": {"constant": 0.05}, "playOnAwake": False, "maxParticles": 64,
                     "simulationSpace": "World", "gravityModifier": {"constant": 1.0}},
            "emission": {"rateOverTime": {"constant": 40}}, "shape": {"shapeType": "Cone", "angle": 30}}},
        {"type": "ParticleSystemRenderer", "fields": {"sharedMaterials": [{"asset": "materials/wheel_clay"}]}}]}
    burst = {"name": "Burst", "components": [
        {"type": "ParticleSystem", "fields": {
            "main": {"loop": False, "duration": 0.5, "startLifetime": {"constant": 0.8},
                     "startSpeed": {"constant": 3}, "startSize": {"constant": 0.12}, "playOnAwake": False,
                     "maxParticles": 80},
            "emission": {"rateOverTime": {"constant": 0}, "bursts": [{"time": 0, "minCount": 60, "maxCount": 60}]},
            "shape": {"shapeType": "Sphere", "radius": 0.5}}},
        {"type": "ParticleSystemRenderer", "fields": {"sharedMaterials": [{"asset": "materials/confetti"}]}}]}
    # The arm is turned round: local +z is towards the camera, so the blade stays in front of the clay it
    # cuts and of the wheel's plate, and it rests just beside the lump, in view.
    knife = {"name": "Knife", "transform": {"position": [-1.1, 0.45, 1.4]}, "components": [
        {"type": "Test_Kinfe", "fields": {
            "KnifeRoot": {"ref": W + "/KnifeArm/Knife"}, "point": {"ref": W + "/KnifeArm/Knife"},
            "Rock_turning": {"ref": W + "/Wheel/Lump/Rock_turning"}, "TargetRock": {"ref": W + "/Wheel/Lump/Target"},
            "particle": {"ref": W + "/KnifeArm/Knife/Chips"}}},
        {"type": "SphereCollider", "fields": {"radius": 0.08, "isTrigger": True}},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}],
        "children": [
            mesh_obj("Blade", "Cube", {"x": 0.35, "y": 0.16, "z": 0.05}, "materials/knife_blade", pos=(-0.175, 0, 0)),
            mesh_obj("Handle", "Cylinder", {"radius": 0.06, "height": 0.4, "segments": 16}, "materials/tool_wood",
                     pos=(-0.55, 0, 0), rot=(0, 0, 90)),
            chips]}
    return {"name": W, "active": False,
            "components": [{"type": "ClayStep", "fields": {
                "cam": {"ref": W + "/Cam"}, "kinfe": {"ref": W + "/KnifeArm/Knife"},
                "rotate": {"ref": W + "/Wheel"}, "Tip": {"ref": W + "/UI/TipHint"},
                "HeadRoot": {"ref": W + "/HeadRoot"}, "cinematicRoot": {"ref": "Piece"},
                "Head3": {"ref": W + "/Wheel/Lump"}, "headMate": {"asset": "materials/dough_orange"},
                "particle": {"ref": W + "/Burst"}, "clearAndNext": {"ref": W + "/UI/ClearNext"},
                "useRotateOnDrag": False, "camBlendDurationMult": 1.5, "scoringType": "Ressemblance"}}],
            "children": [
                wheel_camera(), key_light(),
                {"name": "Wheel", "transform": {"position": [0, 0, 0]}, "components": [{"type": "AutoRotate"}],
                 "children": [
                     mesh_obj("Plate", "Cylinder", {"radius": 1.3, "height": 0.12, "segments": 48},
                              "materials/wheel", pos=(0, -0.88, 0)),
                     {"name": "Lump", "children": [
                         {"name": "Rock_turning", "components": [
                             {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "models/wheel_lump.gltf"}}},
                             {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "materials/wheel_clay"}]}},
                             {"type": "MeshCollider"}]},
                         {"name": "Target", "active": False, "components": [
                             {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "models/wheel_target.gltf"}}}]}]}]},
                mesh_obj("Base", "Cylinder", {"radius": 0.5, "height": 0.6, "segments": 32}, "materials/stand",
                         pos=(0, -1.25, 0)),
                # Turned round, so the knife stands right of the lump and follows the finger.
                {"name": "KnifeArm", "transform": {"rotation": [0, 180, 0]}, "children": [knife]},
                {"name": "HeadRoot", "active": False},
                burst,
                canvas("UI", [hint("TipHint", "DRAG THE KNIFE INTO THE CLAY", active=True), clear_next(W)])]}


# ---------------------------------------------------------------- the show step

S = "Step_Show"


def show_step_object():
    confetti = {"name": "Confetti", "active": False, "transform": {"position": [0, 1.2, 0]}, "components": [
        {"type": "ParticleSystem", "fields": {
            "main": {"loop": False, "duration": 1.0, "startLifetime": {"constant": 2.0},
                     "startSpeed": {"constant": 2.5}, "startSize": {"constant": 0.05}, "playOnAwake": True,
                     "maxParticles": 150, "gravityModifier": {"constant": 0.4}},
            "emission": {"rateOverTime": {"constant": 0}, "bursts": [{"time": 0, "minCount": 120, "maxCount": 120}]},
            "shape": {"shapeType": "Cone", "angle": 40, "radius": 0.3}}},
        {"type": "ParticleSystemRenderer", "fields": {"sharedMaterials": [{"asset": "materials/confetti"}]}}]}
    stars = ui("WellDone", [rect((0.5, 1), (0.5, 1), pos=(0, -420), size=(900, 220)),
                            image([1.0, 0.82, 0.25, 1]), {"type": "BounceOnEnable"}], [
        ui("Text", [rect((0, 0), (1, 1)), {"type": "UI.Text", "fields": {
            "text": "WELL DONE!", "fontSize": 96, "fontStyle": "Bold", "alignment": "MiddleCenter",
            "color": [1, 1, 1, 1], "raycastTarget": False}}])], active=False)
    return {"name": S, "active": False,
            "components": [{"type": "Game.ShowStep", "fields": {
                "completionEffects": [{"delay": 0.2, "effect": {"ref": S + "/Confetti"}},
                                      {"delay": 0.3, "effect": {"ref": S + "/UI/WellDone"}}],
                "completionEffectsDuration": 3, "autoNextDelay": 2.5,
                "deformableBrush": {"ref": S + "/Brush"}, "tapToContinue": {"ref": S + "/UI/TapHint"},
                "clearAndNext": {"ref": S + "/UI/ClearNext"}, "deformTutorial": {"ref": S + "/UI/SquishHint"},
                "additionalDeformTags": [],
                "day_btn": {"ref": S + "/UI/DayBtn"}, "night_btn": {"ref": S + "/UI/NightBtn"},
                "glowPostEffect": {"ref": "#showGlowBloom"}, "postProcessVolume": {"ref": "#showGlowVolume"},
                "postProcessLayer": {"ref": "#showGlowLayer"},
                "rotateSettings": {"rotationAmount": [-30, -80], "rotationSlerp": 0.15}}}],
            "children": [
                show_camera(), key_light(), glow_volume(), confetti, deform_brush(S),
                canvas("UI", [stars, hint("TapHint", "TAP TO CONTINUE", y=-2100),
                              hint("SquishHint", "SQUISH IT!", y=-2100), show_next()] + light_buttons(S))]}


def show_camera():
    """The show's camera carries the glow layer; the room light switches it with the volume."""
    cam = camera([0, 0.05, -3.3], [0, 0, 0], 40)
    cam["components"].append({"type": "PostProcessLayer", "id": "showGlowLayer", "enabled": False})
    return cam


def glow_volume():
    """What glows in the dark show: bright surfaces spread their light."""
    return {"name": "GlowVolume", "components": [
        {"type": "PostProcessVolume", "id": "showGlowVolume", "enabled": False,
         "fields": {"isGlobal": True, "weight": 1, "priority": 0}},
        {"type": "BloomEffect", "id": "showGlowBloom", "enabled": False,
         "fields": {"intensity": 1.6, "threshold": 0.9, "diffusion": 2.5, "downsample": 4}}]}


def show_next():
    """The show's Next asks the show itself to finish, so that an offer over the show can hold it."""
    panel = clear_next(S)
    panel["components"][-1]["fields"]["overrideNext"] = True
    nxt = next(c for c in panel["children"] if c["name"] == "Next")
    nxt["components"][2]["fields"] = {"onClick": [{"target": {"ref": S}, "method": "WantToFinishUp"}]}
    return panel


def light_buttons(step):
    """The glow view's room light: off shows what glows in the dark, on brings the day back."""
    out = []
    for name, label, colour, mode in [("NightBtn", "LIGHTS OFF", [0.25, 0.22, 0.45, 1], 1),
                                      ("DayBtn", "LIGHTS ON", [1.0, 0.78, 0.25, 1], 0)]:
        b = mc.ui_button(name, label, [0, 0], [60, 160], colour, [0, 0])
        b["components"][2]["fields"] = {"onClick": [{"target": {"ref": step}, "method": "ChangeLight",
                                                     "mode": "Int", "intArgument": mode}]}
        out.append(b)
    return out


# ---------------------------------------------------------------- the shine step

SH = "Step_Shine"
# On screen at the lower right, beside the piece: the player has to see and grab it.
CAN_START = (0.3, -0.55, -0.9)


def shine_step_object():
    rel = lambda n, p: {"position": list(p), "normal": list(n), "active": True}  # noqa: E731
    spray = {"name": "Spray", "active": False, "transform": {"position": [0, 0.28, 0], "rotation": [0, 0, 0]},
             "components": [
                 {"type": "ParticleSystem", "fields": {
                     "main": {"loop": True, "startLifetime": {"constant": 0.45}, "startSpeed": {"constant": 2.2},
                              "startSize": {"constant": 0.04}, "playOnAwake": True, "maxParticles": 120,
                              "simulationSpace": "World"},
                     "emission": {"rateOverTime": {"constant": 120}}, "shape": {"shapeType": "Cone", "angle": 12}}},
                 {"type": "ParticleSystemRenderer", "fields": {"sharedMaterials": [{"asset": "materials/gloss_mist"}]}}]}
    can = {"name": "Can", "active": False, "transform": {"position": list(CAN_START)}, "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.22, "height": 0.6}},
        # The box keeps the can beside the piece while it is shaken; loaded, its left and top walls go.
        {"type": "Draggable", "fields": {
            "plane": {"position": [0, 0, 0], "normal": [0, 0, 1]},
            "toEnableWhenDragging": {"ref": SH + "/Can/Spray"},
            "planeConstraints": [rel((1, 0, 0), (0.35, 0, 0)), rel((0, -1, 0), (0, -0.3, 0)),
                                 rel((-1, 0, 0), (-0.35, 0, 0)), rel((0, 1, 0), (0, 0.35, 0))]}},
        {"type": "LookAtY"}],
        "children": [
            mesh_obj("Body", "Cylinder", {"radius": 0.12, "height": 0.42, "segments": 24}, "materials/spraycan"),
            mesh_obj("Cap", "Cylinder", {"radius": 0.05, "height": 0.08, "segments": 12}, "materials/knife_blade",
                     pos=(0, 0.25, 0)),
            spray]}
    return {"name": SH, "active": False,
            "components": [{"type": "Game.PolishStep", "fields": {
                "draggable": {"ref": SH + "/Can"}, "lookAtY": {"ref": SH + "/Can"},
                "paintLoadingTutorial": {"ref": SH + "/UI/ShakeHint"}, "m_spryCanBody": {"ref": SH + "/Can/Body"},
                "rotateSettings": {"rotationAmount": [-30, -80], "rotationSlerp": 0.15}}}],
            "children": [
                camera([0, 0.05, -3.3], [0, 0, 0], 40), key_light(), can,
                canvas("UI", [hint("ShakeHint", "SHAKE THE CAN!"), dict(clear_next(SH), active=True)])]}


# ---------------------------------------------------------------- the baking step

B = "BakeClayStep"
OVEN_POINT = (-1.84, -0.735, -1.84)


def door_clip(a, b, glow, loop=False):
    doc = {"length": 0.4, "curves": [
        {"path": "Door", "type": "Transform", "property": "localEulerAngles.x", "keys": [[0, a], [0.4, b]]},
        {"path": "Glow", "type": "GameObject", "property": "m_IsActive", "keys": [[0, glow, 0, 0], [0.4, glow, 0, 0]]}]}
    if loop:
        doc["wrapMode"] = "Loop"
    return doc


def write_oven():
    # The door hinges at the bottom of the mouth: 90 lies open, 0 stands closed.
    save("resources/animations/oven.controller", {"parameters": [], "layers": [{
        "name": "Base Layer", "defaultState": "oven_idle", "states": [
            {"name": "oven_idle", "clip": door_clip(90, 90, 0)},
            {"name": "oven_open", "clip": door_clip(0, 90, 0)},
            {"name": "oven_close", "clip": door_clip(90, 0, 0)},
            {"name": "oven_work", "clip": door_clip(0, 0, 1, loop=True)},
            {"name": "oven_close_stop", "clip": door_clip(0, 0, 0)}]}]})
    tips = [hint("DragTip", "DRAG IT INTO THE OVEN"), tutorial_hint(B + "/UI", "HoldTip", "HOLD TO BAKE"),
            hint("HeatTip", "SWEEP THE HEAT GUN OVER IT")]
    oven = {"name": "Oven", "transform": {"position": list(OVEN_POINT)}, "components": [
        {"type": "Animator", "fields": {"runtimeAnimatorController": {"asset": "animations/oven.controller"}}}],
        "children": [
            mesh_obj("Back", "Cube", {"x": 1.5, "y": 1.3, "z": 0.1}, "materials/oven", pos=(0, 0.1, 0.75)),
            mesh_obj("Left", "Cube", {"x": 0.1, "y": 1.3, "z": 1.5}, "materials/oven", pos=(-0.75, 0.1, 0)),
            mesh_obj("Right", "Cube", {"x": 0.1, "y": 1.3, "z": 1.5}, "materials/oven", pos=(0.75, 0.1, 0)),
            mesh_obj("Top", "Cube", {"x": 1.6, "y": 0.1, "z": 1.6}, "materials/oven", pos=(0, 0.8, 0)),
            mesh_obj("Floor", "Cube", {"x": 1.6, "y": 0.1, "z": 1.6}, "materials/oven", pos=(0, -0.6, 0)),
            {"name": "Door", "transform": {"position": [0, -0.55, -0.78], "rotation": [90, 0, 0]}, "children": [
                mesh_obj("Panel", "Cube", {"x": 1.5, "y": 1.3, "z": 0.06}, "materials/oven_door", pos=(0, 0.65, 0))]},
            mesh_obj("Glow", "Sphere", {"radius": 0.25, "longitude": 12, "latitude": 6}, "materials/oven_glow",
                     pos=(0, 0.55, 0.4), active=False)]}
    gun = {"name": "HeatGun", "transform": {"position": [0.9, 0.2, -1.2]}, "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.25}},
        {"type": "Draggable", "fields": {"plane": {"position": [0, 0, 0], "normal": [0, 0, 1]},
                                         "planeConstraints": []}},
        {"type": "LookAtY"}],
        "children": [mesh_obj("Body", "Capsule", {"radius": 0.08, "height": 0.4, "segments": 12}, "materials/heatgun",
                              rot=(90, 0, 0)),
                     mesh_obj("Grip", "Cube", {"x": 0.08, "y": 0.22, "z": 0.08}, "materials/heatgun", pos=(0, -0.15, 0.1))]}
    save("resources/%s.json" % B, {"format": "template", "root": {
        "name": B, "active": False,
        "components": [{"type": B, "fields": {
            "ovenAnimator": {"ref": B + "/Oven"}, "heatgun": {"ref": B + "/HeatGun"}, "cameraTra": {"ref": B + "/CamRig"},
            "readyPos": [0, 0.05, -1.1], "endPos": [0, 0.05, 0.1],
            "tips": [{"ref": B + "/UI/" + t["name"]} for t in tips],
            "_draggable": {"ref": B + "/HeatGun"}, "progressionSpeed": 0.5, "defaultVariant": 1,
            "ovenPoint": list(OVEN_POINT), "useRotateOnDrag": False}}],
        "children": [
            # The rig ends at z 4.35; the camera under it then frames the piece from the front.
            {"name": "CamRig", "transform": {"position": [-0.8, 0.15, 1.25]}, "children": [
                dict(camera([0, 0, -7.25], [0, 0, 0], 50))]},
            key_light(), oven, gun, canvas("UI", tips)]}})


def write_bake_scene():
    save("scenes/steps_molding_paint_bake.json", {"format": "scene", "objects": [
        mc.piece_object("models/KnightHeadPiece", "KnightHeadPiece"),
        mp.brush_groups(),
        mc.steps_object("Steps_molding_paint_bake", ["Step_Molding", B, mp.P, S]),
        mc.molding_step_object(),
        {"template": B, "name": B, "active": False},
        mp.painting_step_object(), show_step_object()]})

# ---------------------------------------------------------------- scenes


def write_scenes():
    save("scenes/steps_clay_paint.json", {"format": "scene", "objects": [
        {"name": "Piece", "components": [{"type": "RotateOnDrag", "fields": {
            "settings": {"rotationAmount": [-30, -80], "rotationSlerp": 0.15}}}]},
        mp.brush_groups(),
        mc.steps_object("Steps_clay_paint", [D, W, mp.P, SH, S]),
        dough_step_object(), wheel_step_object(), mp.painting_step_object(), shine_step_object(),
        show_step_object()]})


def main():
    write_doughs()
    n_piece, n_lump = write_meshes()
    write_timeline()
    write_dough_widget()
    write_levels()
    write_oven()
    write_scenes()
    write_bake_scene()
    print("clay content written: pumpkin %d vertices, wheel lump %d vertices" % (n_piece, n_lump))
    return 0


if __name__ == "__main__":
    sys.exit(main())
