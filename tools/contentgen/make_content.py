#!/usr/bin/env python3
"""Generates the game's first content pack: the sculptable head, the studio, the molding step scene, the
level bundle and the level lists. Run from the repository root: python3 tools/contentgen/make_content.py
Everything it writes is deterministic, so the output can be committed and reviewed."""

import base64
import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_album  # noqa: E402
import make_customers  # noqa: E402
import make_sounds  # noqa: E402
import make_economy  # noqa: E402
import make_hints  # noqa: E402
import make_loop  # noqa: E402
import make_map  # noqa: E402
import make_popups  # noqa: E402
import make_selection  # noqa: E402
import make_meta  # noqa: E402
import make_observers  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

# ---------------------------------------------------------------- head mesh
# Engine space: left-handed, Y up, the face looks down -Z (towards the camera in front of it).
RINGS, SEGMENTS = 72, 144  # (72 + 1) x (144 + 1) = 10,585 vertices
HEAD_RADIUS = 0.5


def norm(v):
    l = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / l, v[1] / l, v[2] / l) if l > 1e-9 else (0.0, 0.0, 0.0)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def bump(d, c, wx, wy, wz, amp):
    """Anisotropic gaussian on the unit sphere around direction c."""
    c = norm(c)
    e = sub(d, c)
    return amp * math.exp(-((e[0] / wx) ** 2 + (e[1] / wy) ** 2 + (e[2] / wz) ** 2))


def lump_radius(d):
    # A rough lump of clay: a slightly squashed ball with a few soft dents.
    x, y, z = d
    r = 1.0 + 0.05 * math.sin(3.1 * x + 1.3) * math.cos(2.3 * y) + 0.04 * math.sin(2.7 * z + 0.4 * y)
    return r


def lump(d):
    r = HEAD_RADIUS * lump_radius(d)
    return (d[0] * r * 0.97, d[1] * r * 0.92, d[2] * r * 0.97)


def head(d):
    x, y, z = d
    # Skull: taller than wide, deeper at the back; the jaw narrows below the cheeks.
    sx, sy, sz = 0.80, 1.08, 0.94
    if y < 0.0:
        sx *= 1.0 - 0.22 * min(1.0, -y / 0.8)
        sz *= 1.0 - 0.08 * min(1.0, -y / 0.8)
    r = 1.0
    r += bump(d, (0.0, -0.08, -1.0), 0.09, 0.20, 0.30, 0.20)     # nose
    r += bump(d, (0.0, -0.22, -0.97), 0.06, 0.05, 0.30, 0.05)    # nose tip and nostrils
    r += bump(d, (0.30, 0.22, -0.93), 0.16, 0.06, 0.30, 0.06)    # right brow
    r += bump(d, (-0.30, 0.22, -0.93), 0.16, 0.06, 0.30, 0.06)   # left brow
    r += bump(d, (0.30, 0.08, -0.95), 0.10, 0.07, 0.30, -0.07)   # right eye socket
    r += bump(d, (-0.30, 0.08, -0.95), 0.10, 0.07, 0.30, -0.07)  # left eye socket
    r += bump(d, (0.46, -0.16, -0.87), 0.16, 0.14, 0.30, 0.06)   # right cheek
    r += bump(d, (-0.46, -0.16, -0.87), 0.16, 0.14, 0.30, 0.06)  # left cheek
    r += bump(d, (0.0, -0.40, -0.91), 0.14, 0.035, 0.30, -0.03)  # mouth line
    r += bump(d, (0.0, -0.33, -0.94), 0.12, 0.04, 0.30, 0.025)   # upper lip
    r += bump(d, (0.0, -0.62, -0.78), 0.16, 0.10, 0.30, 0.08)    # chin
    r += bump(d, (0.98, 0.02, 0.10), 0.30, 0.20, 0.09, 0.30)     # right ear
    r += bump(d, (-0.98, 0.02, 0.10), 0.30, 0.20, 0.09, 0.30)    # left ear
    r += bump(d, (0.0, 0.55, 0.80), 0.6, 0.4, 0.4, 0.05)         # back of the skull
    p = (x * sx * r, y * sy * r, z * sz * r)
    # Neck: the bottom cap pulls in to a column.
    if y < -0.72:
        t = min(1.0, (-0.72 - y) / 0.2)
        k = 1.0 - 0.45 * t
        p = (p[0] * k, p[1], p[2] * k)
    return (p[0] * HEAD_RADIUS, p[1] * HEAD_RADIUS, p[2] * HEAD_RADIUS)


def build_head():
    dirs, uvs = [], []
    for i in range(RINGS + 1):
        v = i / RINGS
        theta = math.pi * v  # 0 at the top
        for j in range(SEGMENTS + 1):
            u = j / SEGMENTS
            # The UV seam runs down the back of the head, so the face paints without a seam; u = 0.5 is
            # the middle of the face. phi 0 looks at the face (-Z), growing towards +X.
            phi = 2.0 * math.pi * u - math.pi
            d = (math.sin(theta) * math.sin(phi), math.cos(theta), -math.sin(theta) * math.cos(phi))
            dirs.append(d)
            uvs.append((u, 1.0 - v))
    base = [lump(d) for d in dirs]
    target = [head(d) for d in dirs]
    tris = []
    row = SEGMENTS + 1
    for i in range(RINGS):
        for j in range(SEGMENTS):
            a = i * row + j
            b = a + row
            c = a + 1
            e = b + 1
            for t in ((a, c, b), (c, e, b)):
                if len({t[0], t[1], t[2]}) < 3:
                    continue
                tris.append(t)
    # Front faces: cross(b - a, c - a) points out of the head (engine convention).
    fixed = []
    for t in tris:
        n = cross(sub(base[t[1]], base[t[0]]), sub(base[t[2]], base[t[0]]))
        ctr = base[t[0]]
        if n[0] * ctr[0] + n[1] * ctr[1] + n[2] * ctr[2] < 0:
            t = (t[0], t[2], t[1])
        fixed.append(t)
    tris = fixed

    def normals(pos):
        acc = [[0.0, 0.0, 0.0] for _ in pos]
        for t in tris:
            n = cross(sub(pos[t[1]], pos[t[0]]), sub(pos[t[2]], pos[t[0]]))
            for k in t:
                acc[k][0] += n[0]
                acc[k][1] += n[1]
                acc[k][2] += n[2]
        # Seam and pole copies share their normals so the surface shades smoothly.
        key = {}
        for k, p in enumerate(pos):
            key.setdefault((round(p[0], 6), round(p[1], 6), round(p[2], 6)), []).append(k)
        for ks in key.values():
            if len(ks) > 1:
                s = [sum(acc[k][c] for k in ks) for c in range(3)]
                for k in ks:
                    acc[k] = list(s)
        return [norm(a) for a in acc]

    return base, target, normals(base), normals(target), uvs, tris


def write_gltf(path, base, target, nb, nt, uvs, tris, colors=None):
    # glTF is right-handed: x is mirrored on the way out, and the engine's loader mirrors it back.
    def m(v):
        return (-v[0], v[1], v[2])

    buf = bytearray()
    views, accessors = [], []

    def add(data, comp, count, typ, target=None, minmax=None):
        while len(buf) % 4:
            buf.append(0)
        off = len(buf)
        buf.extend(data)
        v = {"buffer": 0, "byteOffset": off, "byteLength": len(data)}
        if target:
            v["target"] = target
        views.append(v)
        a = {"bufferView": len(views) - 1, "componentType": comp, "count": count, "type": typ}
        if minmax:
            a["min"], a["max"] = minmax
        accessors.append(a)
        return len(accessors) - 1

    def vec3s(vs):
        return b"".join(struct.pack("<3f", *v) for v in vs)

    def bounds(vs):
        return [min(v[i] for v in vs) for i in range(3)], [max(v[i] for v in vs) for i in range(3)]

    pb = [m(v) for v in base]
    dpos = [m(sub(t, b)) for t, b in zip(target, base)]
    dnrm = [m(sub(a, b)) for a, b in zip(nt, nb)]
    ipos = add(vec3s(pb), 5126, len(pb), "VEC3", 34962, bounds(pb))
    inrm = add(vec3s([m(n) for n in nb]), 5126, len(nb), "VEC3", 34962)
    iuv = add(b"".join(struct.pack("<2f", u, 1.0 - v) for u, v in uvs), 5126, len(uvs), "VEC2", 34962)
    idp = add(vec3s(dpos), 5126, len(dpos), "VEC3", 34962, bounds(dpos))
    idn = add(vec3s(dnrm), 5126, len(dnrm), "VEC3", 34962)
    attributes = {"POSITION": ipos, "NORMAL": inrm, "TEXCOORD_0": iuv}
    if colors:
        attributes["COLOR_0"] = add(b"".join(struct.pack("<4f", *c) for c in colors), 5126, len(colors), "VEC4",
                                    34962)
    flat = [k for t in tris for k in t]
    iidx = add(b"".join(struct.pack("<H", k) for k in flat), 5123, len(flat), "SCALAR", 34963)
    doc = {
        "asset": {"version": "2.0", "generator": "sculpt studio contentgen"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": [{"name": "Head", "mesh": 0}],
        "meshes": [{
            "name": "Head",
            "extras": {"targetNames": ["finished"]},
            "weights": [0.0],
            "primitives": [{
                "attributes": attributes,
                "indices": iidx,
                "targets": [{"POSITION": idp, "NORMAL": idn}],
            }],
        }],
        "buffers": [{"byteLength": len(buf), "uri": os.path.basename(path)[:-5] + ".bin"}],
        "bufferViews": views,
        "accessors": accessors,
    }
    with open(path[:-5] + ".bin", "wb") as f:
        f.write(bytes(buf))
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------- documents

def save(rel, doc):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def mat(rel, color, gloss=0.3, shader="Sculpt/Lit"):
    save(rel, {"shader": shader, "colors": {"_Color": color}, "floats": {"_Glossiness": gloss}})


def mesh_obj(name, gen, params, material, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1), collider=None, **kw):
    comps = [{"type": "MeshFilter", "fields": {"sharedMesh": {"generate": gen, "params": params}}},
             {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": material}]}}]
    if collider:
        comps.append(collider)
    o = {"name": name, "transform": {"position": list(pos), "rotation": list(rot), "scale": list(scale)},
         "components": comps}
    o.update(kw)
    return o


def ui_button(name, label, anchor, pos, color, pivot):
    return {"name": name, "layer": 5, "active": False, "components": [
        {"type": "UI.RectTransform", "fields": {"anchorMin": anchor, "anchorMax": anchor, "pivot": pivot,
                                                 "anchoredPosition": pos, "sizeDelta": [340, 140]}},
        {"type": "UI.Image", "fields": {"color": color}},
        {"type": "UI.Button"}],
        "children": [{"name": "Text", "layer": 5, "components": [
            {"type": "UI.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "UI.Text", "fields": {"text": label, "fontSize": 56, "alignment": "MiddleCenter",
                                           "color": [1, 1, 1, 1], "raycastTarget": False}}]}]}


# Sculpt zones: snap receivers on the piece, in the head's local space (the face looks down -Z).
ZONES = [
    ("Nose", (0.0, -0.04, -0.56)),
    ("Brow", (0.0, 0.14, -0.47)),
    ("Cheek", (0.22, -0.07, -0.42)),
    ("Cheek", (-0.22, -0.07, -0.42)),
    ("Chin", (0.0, -0.36, -0.36)),
    ("Ear", (0.52, 0.0, 0.05)),
    ("Ear", (-0.52, 0.0, 0.05)),
]


def write_documents():
    mat("resources/materials/clay_head.mat", [0.86, 0.66, 0.52, 1], 0.35)
    mat("resources/materials/desk.mat", [0.55, 0.38, 0.25, 1], 0.25)
    mat("resources/materials/floor.mat", [0.80, 0.76, 0.70, 1], 0.1)
    mat("resources/materials/wall.mat", [0.93, 0.88, 0.80, 1], 0.05)
    mat("resources/materials/stand.mat", [0.35, 0.35, 0.38, 1], 0.5)
    mat("resources/materials/tool_wood.mat", [0.72, 0.52, 0.30, 1], 0.3)
    mat("resources/materials/tool_steel.mat", [0.78, 0.80, 0.84, 1], 0.8)
    mat("resources/materials/zone_marker.mat", [1.0, 0.85, 0.2, 1], 0.0, "Unlit/Color")
    mat("resources/materials/loading.mat", [0.3, 0.85, 1.0, 1], 0.0, "Unlit/Color")

    receivers = []
    for i, (tag, p) in enumerate(ZONES):
        side = "" if p[0] == 0 else ("R" if p[0] > 0 else "L")
        receivers.append({"name": "Snap_" + tag + side, "transform": {"position": list(p)},
                          "components": [{"type": "SnapReceiver", "fields": {"snapTag": tag}}]})
    save("resources/models/HeadPiece.json", {
        "format": "template",
        "//": "The customer's head: a rough lump whose blend shape is the finished head, with its sculpt sockets.",
        "root": {
            "name": "HeadPiece",
            "children": [{
                "name": "Head",
                "components": [
                    {"type": "SkinnedMeshRenderer", "fields": {
                        "sharedMesh": {"asset": "models/head.gltf"},
                        "sharedMaterials": [{"asset": "materials/clay_head"}]}},
                    {"type": "MeshCollider"},
                    {"type": "SculptableMesh"}],
            }] + receivers,
        },
    })
    save("resources/models/ZoneMarker.json", {
        "format": "template",
        "root": mesh_obj("ZoneMarker", "Sphere", {"radius": 0.5, "longitude": 12, "latitude": 6},
                         "materials/zone_marker", scale=(0.05, 0.05, 0.05)),
    })

    # Level bundle: the Level asset, named as the bundle.
    save("streaming/AssetBundles/android/level_hulk/manifest.json", {
        "format": "bundle", "name": "level_hulk", "assets": [{"name": "level_hulk", "file": "level_hulk.json"},
                                                        {"name": "portrait", "file": "portrait.png"}]})
    save("streaming/AssetBundles/android/level_hulk/level_hulk.json", {
        "format": "asset", "type": "Game.Level", "name": "level_hulk", "fields": {
            "request": "hulk_request", "todo": "hulk_todo", "customerResource": "customer_hulk",
            "requestColor": [0.2, 0.45, 0.15, 1], "portrait": {"asset": "portrait.png"},
            "portraitBorderColor": [0.35, 0.75, 0.3, 1],
            "prefab": {"asset": "models/HeadPiece"},
            "moldingScale": 1.0, "moldingStrengthScale": 1.0,
            "parts": [{"bodyPart": "Head", "placeTitle": "hulk_title",
                       "sculptZones": [{"tag": t, "offset": [0, 0, -0.02]}
                                       for t in ["Nose", "Brow", "Cheek", "Chin", "Ear"]]}]}})
    save("streaming/AssetBundles/android/shared/manifest.json", {"format": "bundle", "name": "shared", "assets": []})

    # Level lists.
    save("resources/levels/Control.json", {"format": "asset", "type": "LevelListDataSO", "name": "Control",
                                           "fields": {"name": "Control", "levels": [
                                               {"name": "hulk", "levelResource": "level_hulk",
                                                "scene": "steps_molding", "ignoreLipFiller": True},
                                               {"name": "alien", "levelResource": "level_alien",
                                                "scene": "steps_molding_paint", "ignoreLipFiller": True}]
                                               + decorating_levels()}})
    for n in ["Auction", "Clay", "Repair"]:
        save("resources/levels/%s.json" % n, {"format": "asset", "type": "LevelListDataSO", "name": n,
                                              "fields": {"name": n, "levels": []}})
    save("resources/levels/LevelFeatures.json", {
        "format": "asset", "type": "Game.LevelFeatureDataSO", "name": "LevelFeatures", "fields": {
            "Level_Control": {"asset": "levels/Control"}, "Level_ABTest": {"asset": "levels/Control"},
            "Feature_Auction": {"asset": "levels/Auction"}, "Feature_ClayTurning": {"asset": "levels/Clay"},
            "NewLevelOne": {"asset": "levels/Control"}, "Level_RepairSculptures": {"asset": "levels/Repair"}}})

    # Start-up and main scenes.
    save("scenes/start.json", {"format": "scene", "objects": [
        {"name": "Main", "components": [{"type": "Main"}, {"type": "GameInit"}] + make_economy.start_components()},
        {"name": "RemoteConfig", "components": [{"type": "RemoteConfigHelper", "fields": {"RemoteTimeOut": 8}}]},
        # An older save is converted here, before the main scene reads the level selection record.
        {"name": "SaveMigration", "components": [{"type": "WriteOldData"}]},
        {"name": "Gate", "components": [{"type": "WaitForRemoteConfigReady", "fields": {"mainScene": "main"}}]}]})
    save("scenes/main.json", {"format": "scene", "objects": [
        {"name": "SceneLoader", "components": [{"type": "SceneLoader"}]},
        {"name": "TextManager", "components": [{"type": "Brae.Txt.TextManager"}]},
        {"name": "LevelSelection", "components": [{"type": "LevelSelectionManager",
                                                   "fields": {**make_map.selection_fields("UI/Screens"),
                                                              **make_selection.screen_ref("UI/Screens")}}]},
        make_meta.with_meta(make_loop.ui_root()),
        {"name": "EventSystem", "components": [{"type": "UI.EventSystem"}]},
        {"name": "GameManager", "components": [{"type": "GameManager", "fields": dict({
            "LevelFeatureDataSO": {"asset": "levels/LevelFeatures"},
            "environmentScene": "studio", "mainScene": "main", "sharedAssetBundle": "shared",
            "loopCustomers": ["customer_bride", "customer_chef", "customer_punk"],
            "loopedLevelRequest": "loop_request", "loopedLevelTodo": "loop_todo"},
            **make_economy.main_manager_fields())}]},
        {"name": "CustomerVisit", "components": [{"type": "CustomerVisit"}]}] + make_economy.main_objects()
        + make_sounds.main_objects() + make_observers.main_objects()
        + make_popups.main_objects()})

    # The studio: room, desk with the stand, lights and the customer camera.
    back_wall = mesh_obj("BackWall", "Quad", {"size": 12}, "materials/wall", pos=(0, 2, 3), rot=(0, 0, 0))
    back_wall["components"].append({"type": "Wall"})  # pink under its A/B switch
    save("scenes/studio.json", {"format": "scene", "objects": [
        {"name": "Studio Camera", "transform": {"position": [0.3, 0.9, -3.4], "rotation": [7, 0, 0]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 52, "depth": -1,
                                                        "backgroundColor": [0.93, 0.88, 0.82, 1],
                                                        "cullingMask": make_economy.SCENE_CULLING}}]},
        {"name": "Sun", "transform": {"rotation": [45, -35, 0]},
         "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 0.6}}]},
        {"name": "Fill", "transform": {"position": [1.5, 2.0, -2.0]},
         "components": [{"type": "Light", "fields": {"type": "Point", "intensity": 0.3, "range": 8}}]},
        mesh_obj("Floor", "Plane", {"size": 12}, "materials/floor", pos=(0, -0.9, 0)),
        back_wall,
        make_customers.stage_object(),
        {"name": "Desk", "components": [{"type": "Desk", "fields": {
            "m_stand": {"ref": "Desk/Stand"}, "desk_stand": {"ref": "Desk/DeskStand"},
            "Cube": {"ref": "Desk/Cube"}, "DynamicCube": {"ref": "Desk/DynamicCube"}}}],
         "children": [
             mesh_obj("Top", "Cube", {"x": 2.4, "y": 0.08, "z": 1.2}, "materials/desk", pos=(0, -0.62, 0.1),
                      collider={"type": "BoxCollider"}),
             mesh_obj("Stand", "Cylinder", {"radius": 0.12, "height": 0.3, "segments": 24}, "materials/stand",
                      pos=(0, -0.45, 0)),
             {"name": "DeskStand"}, {"name": "Cube"}, {"name": "DynamicCube"}]},
    ] + make_customers.board_objects() + make_economy.studio_shop(mesh_obj, mat) +
        make_meta.studio_objects(mesh_obj, mat)})

    # The molding step scene: the piece on its turntable, the sequencer and the molding step.
    save("scenes/steps_molding.json", {"format": "scene", "objects": [
        piece_object(turn=(-30, -60)),
        steps_object("Steps_molding", ["Step_Molding"]),
        molding_step_object()]})


def clear_next_object(path, y=160, moved_y=300):
    """A step's Clear and Next buttons; Next moves up once the step is complete."""
    return {"name": "ClearNext", "layer": 5, "components": [
        {"type": "UI.RectTransform"},
        {"type": "UI.Canvas", "fields": {"sortingOrder": 10}},
        {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                               "referenceResolution": [1125, 2436]}},
        {"type": "UI.GraphicRaycaster"},
        {"type": "Game.ClearAndNextUI", "fields": {
            "clear": {"ref": path + "/ClearNext/Clear"}, "next": {"ref": path + "/ClearNext/Next"},
            "nextImage": {"ref": path + "/ClearNext/Next"}, "nextCompletedColor": [0.2, 0.75, 0.3, 1],
            "moveNextAnchorMin": [1, 0], "moveNextAnchorMax": [1, 0],
            "moveNextAnchoredPosition": [-60, moved_y], "moveNextDuration": 0.4}}],
        "children": [ui_button("Clear", "CLEAR", [0, 0], [60, y], [1, 0.55, 0.45, 1], [0, 0]),
                     ui_button("Next", "NEXT", [1, 0], [-60, y], [0.55, 0.6, 0.58, 1], [1, 0])]}


def decorating_levels():
    import make_decorating  # noqa: E402 (it builds on this module)
    return make_decorating.level_entries()
def add_to_level_list(entry, list_name="Control"):
    """Adds (or replaces) a level of a generated level list; the table's order decides the play order."""
    path = os.path.join(CONTENT, "resources", "levels", list_name + ".json")
    with open(path) as f:
        doc = json.load(f)
    levels = [l for l in doc["fields"]["levels"] if l["name"] != entry["name"]] + [entry]
    doc["fields"]["levels"] = levels
    save("resources/levels/%s.json" % list_name, doc)


def piece_object(template="models/HeadPiece", name="HeadPiece", turn=(-30, -80)):
    """The piece on its turntable: the root every step of a step scene works on."""
    return {"name": "Piece", "transform": {"position": [0, 0, 0]},
            "components": [{"type": "RotateOnDrag", "fields": {
                "settings": {"rotationAmount": list(turn), "rotationSlerp": 0.15}}},
                           {"type": "PieceFromLevel"}],
            "children": [{"template": template, "name": name}]}


def steps_object(name, steps):
    return {"name": name, "components": [{"type": "Game.Steps", "fields": {
        "root": {"ref": "Piece"}, "rotateOnDrag": {"ref": "Piece"},
        "steps": [{"ref": s} for s in steps], "camerasBlendDuration": 0.5}}]}


def molding_step_object():
    """The molding step with its camera, brush, tool and Clear/Next controls."""
    zones = []
    for tag, p in ZONES:
        zones.append({"tag": tag, "prefab": {"asset": "models/ZoneMarker"}, "brushSize": 0.14,
                      "brushVelocityToStrength": 0.15, "brushMaxStrength": 0.25, "velocityToProgress": 0.02,
                      # The tool's travel on the sphere outruns the piece's turn, so the tool goes with the
                      # finger while the piece turns the worked side towards the camera.
                      "dragSettings": {"distance": 0.35, "anglesMovement": [45, 45], "dragSensitivity": 3,
                                       "rotationOffset": [90, 0, 0], "baseRotationAxis": [0, 0, -1]},
                      "rotateSettings": {"rotationAmount": [-25, -25], "rotationSlerp": 0.15}})
    return {"name": "Step_Molding", "active": False,
         "components": [{"type": "Game.MoldingStep", "fields": {
             "scoringType": "Ressemblance",
             "sculptableBrush": {"ref": "Step_Molding/Brush"}, "completionRatio": 0.95,
             "autoFinishUpDuration": 0.6, "bounceBrushDelay": 0.4, "scoringType": "Ressemblance",
             "rotateSettings": {"rotationAmount": [-30, -60], "rotationSlerp": 0.15}}}],
         "children": [
             {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 0.0, -2.9], "rotation": [0, 0, 0]},
              "components": [{"type": "Camera", "fields": {"fieldOfView": 40,
                                                             "backgroundColor": [0.93, 0.88, 0.82, 1],
                                                             "cullingMask": make_economy.SCENE_CULLING}},
                             {"type": "Game.SculptCameraZoom", "fields": {"sculptingFov": 32}}]},
             {"name": "Key", "transform": {"rotation": [35, -25, 0]},
              "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 0.8}}]},
             {"name": "Brush", "components": [
                 {"type": "SphericalDrag", "fields": {
                     "center": {"ref": "Piece"}, "go": {"ref": "Step_Molding/Tool/Tip"},
                     "onlyPressesOnCenter": True,
                     "settings": {"distance": 0.75, "anglesMovement": [60, 110], "dragSensitivity": 3,
                                  "translationAmount": 0.0, "rotationOffset": [90, 0, 0],
                                  "baseRotationAxis": [0, 0, -1]}}},
                 {"type": "SculptableBrush", "fields": {
                     "brushSize": 0.14, "globalStrengthMultiplier": 1.0, "sculptWithoutZones": True,
                     "loadingCanvas": {"ref": "Step_Molding/Loading"},
                     "normalLoadingImg": {"ref": "Step_Molding/Loading/Fill"},
                     "normalLoadingRoot": {"ref": "Step_Molding/Loading"},
                     "rayStartOffset": 0.4,
                     "tools": [{"tip": {"ref": "Step_Molding/Tool/Tip"},
                                "moveToImpact": {"ref": "Step_Molding/Tool/Tip/Model"},
                                "moveToImpactOffset": [0, -0.012, 0], "brushMaxStrength": 0.2,
                                "brushVelocityToStrength": 0.12}],
                     "zones": zones}}]},
             # The model follows the stroke as one piece, its blade's end at the model's origin, so the
             # handle stays on the blade and the blade rests on the surface instead of in it.
             {"name": "Tool", "children": [
                 {"name": "Tip", "transform": {"position": [0, 0, -0.75], "rotation": [90, 0, 0]},
                  "children": [{"name": "Model", "components": [
                      make_meta.tool_skin_control("Step_Molding/Tool/Tip/Model/Handle")], "children": [
                      mesh_obj("Handle", "Cylinder", {"radius": 0.018, "height": 0.3, "segments": 16},
                               "materials/tool_wood", pos=(0, -0.235, 0)),
                      mesh_obj("Blade", "Capsule", {"radius": 0.012, "height": 0.09, "segments": 12},
                               "materials/tool_steel", pos=(0, -0.045, 0))]}]}]},
             make_hints.step_hint("Step_Molding", "Drag on the clay to shape it!"),
             {"name": "Loading", "active": False, "children": [
                 {"name": "Fill", "components": [
                     {"type": "RadialFill"},
                     {"type": "MeshFilter", "fields": {"sharedMesh": {"generate": "Sphere", "params": {
                         "radius": 0.02, "longitude": 12, "latitude": 6}}}},
                     {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "materials/loading"}]}}]}]},
             clear_next_object("Step_Molding")]}


def main():
    base, target, nb, nt, uvs, tris = build_head()
    out = os.path.join(CONTENT, "resources", "models", "head.gltf")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    write_gltf(out, base, target, nb, nt, uvs, tris)
    write_documents()
    make_economy.write_resources(CONTENT, save)
    make_loop.write_sprites(CONTENT)
    make_album.write_sprites(CONTENT)
    make_sounds.main(save)
    make_popups.write_sprites(CONTENT)
    make_popups.write_templates(save)
    make_meta.write_resources(CONTENT, save, mesh_obj, make_customers.IDLES)
    make_map.write_sprites(CONTENT)
    make_map.write_templates(save)
    make_customers.main()
    import make_offers  # noqa: E402
    make_offers.write_texts()
    import make_decorating  # noqa: E402
    make_decorating.main()
    import make_lipfiller  # noqa: E402 (it builds on this module)
    make_lipfiller.main()
    import make_ice  # noqa: E402 (it builds on this module)
    make_ice.main()
    # The clay levels reuse the painting step; imported here, as both import this module.
    import make_clay  # noqa: E402
    make_clay.main()
    # The repair visits reuse the clay show step and the placing step.
    import make_repair  # noqa: E402
    make_repair.main()
    # Later levels copy the templates of their kind, so they come last.
    import make_levels  # noqa: E402
    make_levels.main()
    import make_demos  # noqa: E402
    make_demos.main()
    print("head: %d vertices, %d triangles" % (len(base), len(tris)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
