#!/usr/bin/env python3
"""Generates the ice content: the swan level (its bundle with the ice block template: the two cutting lines
with their outline meshes, the pieces each cut frees with their welding points, the breakable chunks with
their neighbour lists, and the swan sculpture inside), its customer, and the ice step scene with the
cutting stick, the chisel and the sponge. make_content.py calls main(); run from the repository root:
python3 tools/contentgen/make_content.py. Everything it writes is deterministic."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_content as mc  # noqa: E402
import make_customers as cu  # noqa: E402
import make_lipfiller as lf  # noqa: E402

save = mc.save
mesh_obj = mc.mesh_obj
BUNDLE = "streaming/AssetBundles/android/level_swan"
T = "IceSwan"
BROKEN_LAYER = 9
# Painted texels of the swan's paint layer that count as fully polished (the front half of what faces
# the sponge).
POLISH_FULL = 5500

TEXTS = [
    ("swan_request", "Carve me a swan of ice!"),
    ("swan_todo", "CUT, CHISEL AND POLISH THE ICE"),
    ("swan_title", "ICE SWAN"),
    ("ice_cut_hint", "DRAG ALONG THE LINE"),
    ("ice_break_hint", "HOLD AND SWEEP TO CHISEL"),
    ("ice_polish_hint", "RUB THE SWAN WITH THE SPONGE"),
    ("ice_trim_hint", "DRAG ROUND THE BASE"),
]

CUSTOMER = {"name": "customer_dancer", "rig": "TP", "skin": (0.9, 0.74, 0.66, 1), "shirt": (0.55, 0.75, 0.98, 1),
            "pants": (0.9, 0.92, 0.98, 1), "hair": (0.25, 0.16, 0.1, 1), "hairStyle": "bun", "energy": 1.0,
            "shape": {"leg": 0.86, "torso": 0.54, "shoulder": 0.18, "width": 0.16, "head": 0.11, "arm": 0.52,
                      "armr": 0.038, "legr": 0.055, "hipw": 0.08}}

# The block: cells of 0.15 on a 6 x 8 x 4 grid around the origin.
CELL = 0.15
NX, NY, NZ = 6, 8, 4
# Per row from the bottom: the cells across the front silhouette and through the side silhouette.
FRONT = [4, 6, 6, 4, 4, 2, 2, 2]
SIDE = [4, 4, 4, 4, 4, 2, 2, 2]
# The side silhouette's rows with two cells sit towards the front (the neck leans forward).
SIDE_SHIFT = [0, 0, 0, 0, 0, -1, -1, -1]
FRONT_Z = -NZ * CELL / 2 - 0.012
SIDE_X = -NX * CELL / 2 - 0.012


def centre(i, j, k):
    return ((i - (NX - 1) / 2) * CELL, (j - (NY - 1) / 2) * CELL, (k - (NZ - 1) / 2) * CELL)


def in_front(i, j):
    n = FRONT[j]
    return abs(i - (NX - 1) / 2) < n / 2


def in_side(j, k):
    n = SIDE[j]
    return abs(k - (NZ - 1) / 2 - SIDE_SHIFT[j]) < n / 2


def front_outline():
    """The front silhouette, anticlockwise from the bottom, as seen from the camera (x right, y up)."""
    h = NY * CELL / 2
    right = [(FRONT[j] * CELL / 2, centre(0, j, 0)[1]) for j in range(NY)]
    pts = [(0.0, -h)] + right + [(0.0, h)] + [(-x, y) for x, y in reversed(right)]
    return pts


def side_outline():
    """The side silhouette in (z, y) on the -x face: z grows away from the camera once the block has turned."""
    h = NY * CELL / 2
    back, front = [], []
    for j in range(NY):
        c = SIDE_SHIFT[j] * CELL
        y = centre(0, j, 0)[1]
        front.append((c - SIDE[j] * CELL / 2, y))
        back.append((c + SIDE[j] * CELL / 2, y))
    return [(front[0][0] * 0 + (front[0][0] + back[0][0]) / 2, -h)] + back + [((front[-1][0] + back[-1][0]) / 2, h)] + \
        list(reversed(front))


def fan_mesh(path, name, pts3):
    """A flat fan whose only single-use edges are the outline, in the order of the points."""
    cx = sum(p[0] for p in pts3) / len(pts3)
    cy = sum(p[1] for p in pts3) / len(pts3)
    cz = sum(p[2] for p in pts3) / len(pts3)
    pos = [(cx, cy, cz)] + pts3
    tris = [(0, 1 + i, 1 + (i + 1) % len(pts3)) for i in range(len(pts3))]
    nrm = [(0.0, 0.0, -1.0)] * len(pos)
    lf.write_gltf(path, name, pos, nrm, tris)


def ellipsoid(c, r, lon=16, lat=10, uv=(0, 0, 1, 1)):
    pos, nrm, uvs, tris = [], [], [], []
    for a in range(lat + 1):
        th = math.pi * a / lat
        for b in range(lon + 1):
            ph = 2 * math.pi * b / lon
            d = (math.sin(th) * math.cos(ph), math.cos(th), math.sin(th) * math.sin(ph))
            pos.append((c[0] + d[0] * r[0], c[1] + d[1] * r[1], c[2] + d[2] * r[2]))
            nrm.append(mc.norm((d[0] / r[0], d[1] / r[1], d[2] / r[2])))
            uvs.append((uv[0] + uv[2] * b / lon, uv[1] + uv[3] * (1 - a / lat)))
    row = lon + 1
    for a in range(lat):
        for b in range(lon):
            p, q = a * row + b, (a + 1) * row + b
            for t in ((p, p + 1, q), (p + 1, q + 1, q)):
                if len(set(t)) == 3:
                    tris.append(t)
    fixed = []
    for t in tris:
        n = mc.cross(mc.sub(pos[t[1]], pos[t[0]]), mc.sub(pos[t[2]], pos[t[0]]))
        o = mc.sub(pos[t[0]], c)
        fixed.append(t if n[0] * o[0] + n[1] * o[1] + n[2] * o[2] >= 0 else (t[0], t[2], t[1]))
    return pos, nrm, uvs, fixed


def write_swan():
    """The swan inside the block: body, tail, a curved neck, head and beak, each on its own part of the
    texture so that polishing paints one place at a time."""
    parts = [((0.0, -0.33, 0.03), (0.28, 0.2, 0.25)), ((0.0, -0.26, 0.24), (0.12, 0.1, 0.1))]
    for s in range(6):
        t = s / 5.0
        parts.append(((0.0, -0.12 + t * 0.5, -0.1 - 0.06 * math.sin(t * math.pi)), (0.06, 0.08, 0.06)))
    parts += [((0.0, 0.43, -0.13), (0.07, 0.065, 0.09)), ((0.0, 0.41, -0.23), (0.025, 0.022, 0.06))]
    pos, nrm, uvs, tris = [], [], [], []
    cols = 4
    for n, (c, r) in enumerate(parts):
        cell = (n % cols / cols, n // cols / cols, 1 / cols, 1 / cols)
        p, q, u, t = ellipsoid(c, r, uv=cell)
        base = len(pos)
        pos += p
        nrm += q
        uvs += u
        tris += [(a + base, b + base, d + base) for a, b, d in t]
    lf.write_gltf(BUNDLE + "/swan.gltf", "Swan", pos, nrm, tris, uvs=uvs)


def r3(v):
    return [round(x, 4) for x in v]


def cube(name, pos, material, size=CELL * 0.97, **kw):
    return mesh_obj(name, "Cube", {"x": size, "y": size, "z": size}, material, pos=r3(pos), **kw)


def welding(name, pos):
    return {"name": name, "transform": {"position": r3(pos)}, "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.03, "isTrigger": True}},
        {"type": "IceWeldingPoint"}],
        "children": [mesh_obj("Dot", "Sphere", {"radius": 0.018, "longitude": 10, "latitude": 6},
                              "materials/ice_weld")]}


def piece(name, cells, welds, direction):
    """A freed piece: its cells, one box round them for its body, and the welding points that hold it."""
    lo = [min(c[i] for c in cells) - CELL / 2 for i in range(3)]
    hi = [max(c[i] for c in cells) + CELL / 2 for i in range(3)]
    mid = [(a + b) / 2 for a, b in zip(lo, hi)]
    size = [(b - a) * 0.8 for a, b in zip(lo, hi)]
    children = [cube("Cell_%d" % n, mc.sub(c, mid), "materials/ice_block") for n, c in enumerate(cells)]
    children += [welding("Weld_%d" % n, mc.sub(w, mid)) for n, w in enumerate(welds)]
    return {"name": name, "transform": {"position": r3(mid)}, "components": [
        {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 2}},
        {"type": "BoxCollider", "fields": {"size": r3(size)}},
        {"type": "IceCutPiece", "fields": {"m_direction": list(direction), "m_moveDistance": 0.25}}],
        "children": children}


def welds_for(outline, sx, sy, plane):
    """Two points of the outline on the side and half of the piece, on the cut face."""
    pts = [p for p in outline if (p[0] * sx > 0.01) and (p[1] * sy > 0.0)]
    if not pts:
        return []
    pick = [pts[len(pts) // 3], pts[(2 * len(pts)) // 3]] if len(pts) > 1 else pts
    return [plane(p) for p in pick]


def cut_line_tool(kind, name, outline3, mesh_path):
    fan_mesh(mesh_path, name, outline3)
    return {"name": name, "active": False, "components": [
        {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": os.path.basename(mesh_path)}}},
        {"type": kind, "fields": {
            "m_pieces": 200, "m_material": {"asset": "materials/ice_line"},
            "m_animCurve": {"keys": [{"time": 0, "value": 0.07}, {"time": 0, "value": 0.03},
                                     {"time": 1, "value": 0.07}, {"time": 1, "value": 0.07}]}}}],
        "children": [{"name": "Spline", "components": [
            {"type": "SplineContainer", "fields": {"type": "CatmullRom", "closed": True}}]}]}


# The plinth under the block: a slab whose ends the trimming cut takes off along an oval on its front face.
PLINTH_Y, PLINTH_H, PLINTH_W, PLINTH_D = -0.69, 0.14, 0.5, 0.28
TRIM_A, TRIM_B = 0.34, 0.055


def trim_outline():
    """The trimming oval, anticlockwise as seen from the camera, starting at its bottom."""
    n = 20
    return [(TRIM_A * math.sin(2 * math.pi * i / n), PLINTH_Y - TRIM_B * math.cos(2 * math.pi * i / n))
            for i in range(n)]


def plinth():
    """The slab's middle stays; each end is a piece held by a welding point where the oval meets it."""
    z = -PLINTH_D / 2 - 0.012
    mid = mesh_obj("Middle", "Cube", {"x": 2 * TRIM_A, "y": PLINTH_H, "z": PLINTH_D}, "materials/ice_block",
                   pos=(0, PLINTH_Y, 0))
    end_w = PLINTH_W - TRIM_A
    ends = []
    for side, sx in (("L", -1), ("R", 1)):
        cx = sx * (TRIM_A + end_w / 2)
        ends.append({"name": "End_" + side, "transform": {"position": r3((cx, PLINTH_Y, 0))}, "components": [
            {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 2}},
            {"type": "BoxCollider", "fields": {"size": r3((end_w * 0.8, PLINTH_H * 0.8, PLINTH_D * 0.8))}},
            {"type": "IceCutPiece", "fields": {"m_direction": [sx, 0, 0], "m_moveDistance": 0.25}}],
            "children": [mesh_obj("Cell", "Cube", {"x": end_w * 0.97, "y": PLINTH_H, "z": PLINTH_D},
                                  "materials/ice_block"),
                         welding("Weld", (sx * TRIM_A - cx, 0, z))]})
    return {"name": "Plinth", "children": [mid] + ends}


def trim_control():
    """The trimming cut with its own stick, off until the trim step switches it on."""
    z = -PLINTH_D / 2 - 0.012
    fan_mesh(BUNDLE + "/swan_trim_outline.gltf", "TrimCut", [(x, y, z) for x, y in trim_outline()])
    c = T + "/Flag/Trim/"
    return {"name": "Trim", "active": False, "components": [
        {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "swan_trim_outline.gltf"}}},
        {"type": "IceCuttingControl", "fields": {
            "m_spline": {"ref": c + "Spline"}, "m_pieces": 30, "m_moveDeltaSpeed": 0.3,
            "m_drag": {"ref": c + "Stick"}, "m_stick": {"ref": c + "Stick"}, "m_stickOutPoint": {"ref": c + "Out"},
            "m_cutObj": {"ref": T + "/Flag/Plinth"}, "m_material": {"asset": "materials/ice_line"},
            "m_animCurve": {"keys": [{"time": 0, "value": 0.07}, {"time": 0, "value": 0.03},
                                     {"time": 1, "value": 0.07}, {"time": 1, "value": 0.07}]}}}],
        "children": [
            {"name": "Spline", "components": [
                {"type": "SplineContainer", "fields": {"type": "CatmullRom", "closed": True}}]},
            {"name": "Out", "transform": {"position": [0.0, PLINTH_Y - 0.35, z - 0.3]}},
            # Its body stays on the stick: this cut moves the stick itself in and out.
            dict(stick(c + "Stick", (0, 0, 0)),
                 transform={"position": [0.0, PLINTH_Y - 0.35, z - 0.3], "rotation": [-20, 0, 0]})]}


def write_block():
    mc.save("resources/materials/ice_block.mat", {"shader": "Sculpt/Lit", "colors": {"_Color": [0.72, 0.88, 1.0, 0.55]},
                                                  "floats": {"_Glossiness": 0.9}, "renderQueue": 3000})
    mc.save("resources/materials/ice_chunk.mat", {"shader": "Sculpt/Lit", "colors": {"_Color": [0.78, 0.92, 1.0, 0.6]},
                                                  "floats": {"_Glossiness": 0.85}, "renderQueue": 3000})
    mc.save("resources/materials/ice_swan.mat", {"shader": "Sculpt/Lit", "colors": {"_Color": [0.86, 0.95, 1.0, 1]},
                                                 "floats": {"_Glossiness": 0.95, "_UseCompleteMask": 0}})
    mc.save("resources/materials/ice_line.mat", {"shader": "Lines/Default", "colors": {"_Color": [0.15, 0.45, 0.95, 1]}})
    mc.mat("resources/materials/ice_weld.mat", [0.2, 0.5, 1.0, 1], 0.2, "Unlit/Color")

    front = front_outline()
    side = side_outline()
    first_cells, second_cells, chunks = {}, {}, []
    for i in range(NX):
        for j in range(NY):
            for k in range(NZ):
                c = centre(i, j, k)
                if not in_front(i, j):
                    key = (1 if c[0] > 0 else -1, 1 if c[1] > 0 else -1)
                    first_cells.setdefault(key, []).append(c)
                elif not in_side(j, k):
                    key = (1 if c[2] > SIDE_SHIFT[j] * CELL else -1, 1 if c[1] > 0 else -1)
                    second_cells.setdefault(key, []).append(c)
                else:
                    chunks.append(c)
    first_plane = lambda p: (p[0], p[1], FRONT_Z)  # noqa: E731
    second_plane = lambda p: (SIDE_X, p[1], p[0])  # noqa: E731
    first = [piece("Piece_%d_%d" % k, cells, welds_for(front, k[0], k[1], first_plane), (k[0], 0, 0))
             for k, cells in sorted(first_cells.items())]
    second = [piece("Piece_%d_%d" % k, cells, welds_for(side, k[0], k[1], second_plane), (0, 0, k[0]))
              for k, cells in sorted(second_cells.items())]

    path = T + "/Flag/Chunks/"
    chunk_objs = []
    for n, c in enumerate(chunks):
        near = [m for m, o in enumerate(chunks) if m != n and math.dist(c, o) < 0.3]
        chunk_objs.append(dict(cube("Chunk_%d" % n, c, "materials/ice_chunk", layer=BROKEN_LAYER), **{}))
        chunk_objs[-1]["components"] += [
            {"type": "BoxCollider", "fields": {"size": [CELL * 0.97] * 3}},
            {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 1}},
            {"type": "IceBrokenControl", "fields": {
                "m_neighboorBrokenControl": [{"ref": path + "Chunk_%d" % m} for m in near]}}]

    save(BUNDLE + "/" + T + ".json", {"format": "template", "root": {
        "name": T, "components": [{"type": "IceObject"}],
        "children": [{"name": "Flag", "components": [{"type": "IceFlag"}], "children": [
            cut_line_tool("IceLineFirstCutTool", "FirstCut", [(x, y, FRONT_Z) for x, y in front],
                          BUNDLE + "/swan_front_outline.gltf"),
            cut_line_tool("IceLineSecondCutTool", "SecondCut", [(SIDE_X, y, z) for z, y in side],
                          BUNDLE + "/swan_side_outline.gltf"),
            {"name": "FirstPieces", "components": [{"type": "IceCutObjFirstFlag"}], "children": first},
            {"name": "SecondPieces", "components": [{"type": "IceCutObjSecondFlag"}], "children": second},
            {"name": "Chunks", "components": [{"type": "IceBrokenPieceFlag"}], "children": chunk_objs},
            plinth(), trim_control(),
            {"name": "Swan", "layer": BROKEN_LAYER, "components": [
                {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "swan.gltf"}}},
                {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "materials/ice_swan"}]}},
                {"type": "MeshCollider"},
                {"type": "PaintableTexture", "fields": {"propertyName": "_Paint", "width": 128, "height": 128,
                                                        "color": [0, 0, 0, 0]}},
                {"type": "ChannelCounter", "fields": {"threshold": 0.5}},
                {"type": "IceSculptMesh", "fields": {"center": {"ref": T + "/Flag/Swan"}}}]}]}]}})
    return len(chunks), len(first), len(second)


def write_level():
    save(BUNDLE + "/manifest.json", {"format": "bundle", "name": "level_swan", "assets": [
        {"name": "level_swan", "file": "level_swan.json"}, {"name": "portrait", "file": "portrait.png"},
        {"name": T, "file": T + ".json"}, {"name": "swan", "file": "swan.gltf"},
        {"name": "swan_front_outline", "file": "swan_front_outline.gltf"},
        {"name": "swan_side_outline", "file": "swan_side_outline.gltf"},
        {"name": "swan_trim_outline", "file": "swan_trim_outline.gltf"}]})
    cu.portrait_png(os.path.join(mc.CONTENT, BUNDLE, "portrait.png"), (230, 190, 170), (64, 40, 26))
    save(BUNDLE + "/level_swan.json", {"format": "asset", "type": "Game.Level", "name": "level_swan", "fields": {
        "request": "swan_request", "todo": "swan_todo", "customerResource": "customer_dancer",
        "requestColor": [0.3, 0.55, 0.95, 1], "portrait": {"asset": "portrait.png"},
        "portraitBorderColor": [0.55, 0.8, 1.0, 1], "levelMode": "Ice_Sculpt", "icePrefab": {"asset": T},
        "parts": [{"bodyPart": "Head", "placeTitle": "swan_title"}]}})


def hint(path, key_text):
    return {"name": "Hint", "layer": 5, "components": [
        lf.rect((0, 1), (1, 1), (0, -420), (-80, 200)),
        {"type": "UI.Text", "fields": {"text": key_text, "fontSize": 64, "alignment": "MiddleCenter",
                                        "color": [0.15, 0.4, 0.85, 1], "fontStyle": "Bold", "raycastTarget": False}},
        {"type": "UI.Outline", "fields": {"effectColor": [1, 1, 1, 0.9], "effectDistance": [3, -3]}}]}


def hint_canvas(path, text, extra=()):
    return {"name": "UI", "layer": 5, "components": [
        {"type": "UI.RectTransform"}, {"type": "UI.Canvas", "fields": {"sortingOrder": 10}},
        {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                               "referenceResolution": [1125, 2436]}},
        {"type": "UI.GraphicRaycaster"}], "children": [hint(path, text)] + list(extra)}


def camera(z=-3.0):
    return {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, 0.0, z]},
            "components": [{"type": "Camera", "fields": {"fieldOfView": 40,
                                                           "backgroundColor": [0.86, 0.93, 1.0, 1]}}]}


def light():
    return {"name": "Key", "transform": {"rotation": [35, -25, 0]},
            "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 0.9}}]}


def stick(path="Stick", start_offset=(0, 0.9, -0.6)):
    mc.mat("resources/materials/ice_stick.mat", [0.95, 0.5, 0.2, 1], 0.4)
    return {"name": "Stick", "components": [
        {"type": "IceCutStick", "fields": {"m_stickRoot": {"ref": path + "/Body"},
                                           "m_stickStartOffset": list(start_offset)}},
        {"type": "IceSculptingDrag", "fields": {"disableDrag": True}}],
        "children": [{"name": "Body", "children": [
            mesh_obj("Rod", "Cylinder", {"radius": 0.012, "height": 0.32, "segments": 12}, "materials/ice_stick",
                     pos=(0, 0.17, -0.02)),
            mesh_obj("Tip", "Sphere", {"radius": 0.02, "longitude": 12, "latitude": 6}, "materials/tool_steel"),
            {"name": "Break", "components": [
                {"type": "SphereCollider", "fields": {"radius": 0.06, "isTrigger": True}},
                {"type": "IceWeldingBreakSphere"}]}]}]}


def cut_step(name, kind):
    return {"name": name, "active": False, "components": [{"type": kind, "fields": {
        "m_cutStick": {"ref": "Stick"}, "m_moveDeltaSpeed": 0.3, "m_camera": {"ref": name + "/Cam"},
        "m_tutorial": {"ref": name + "/UI/Hint"}, "useRotateOnDrag": False, "autoMoveToNextStepDelay": 0.8,
        "scoringType": "Ressemblance"}}],
        "children": [camera(), light(), hint_canvas(name, "DRAG ALONG THE LINE")]}


def trim_step():
    s = "Step_IceTrim"
    return {"name": s, "active": False, "components": [{"type": "Game.IceTrimStep", "fields": {
        "m_startDelay": 0.6, "m_tutorial": {"ref": s + "/UI/Hint"}, "useRotateOnDrag": False,
        "autoMoveToNextStepDelay": 0.8, "scoringType": "None"}}],
        "children": [camera(), light(), hint_canvas(s, "DRAG ROUND THE BASE")]}


def write_chisel_animation():
    # Hammering: the tool knocks into the ice and back; the aim marker shows at the knock and hides as it
    # lifts, which is when a strike is felt.
    save("resources/animations/chisel.controller", {"parameters": [], "layers": [{
        "name": "Base Layer", "defaultState": "chisel_hammer", "states": [{"name": "chisel_hammer", "clip": {
            "length": 0.24, "wrapMode": "Loop",
            "curves": [{"path": "", "type": "Transform", "property": "localPosition.y",
                        "keys": [[0, 0], [0.1, 0.05], [0.24, 0]]}],
            "events": [{"time": 0.1, "function": "ShowSphere"}, {"time": 0.18, "function": "HideSphere"}]}}]}]})


def chisel_tool(s):
    """The hammering part of the chisel, turned so that its right axis runs down the blade into the ice
    (the aim ray follows it); the handle and blade are turned back to stand along the chisel."""
    write_chisel_animation()
    return {"name": "Tool", "transform": {"rotation": [0, 0, 90]}, "components": [
        {"type": "Animator", "fields": {"runtimeAnimatorController": {"asset": "animations/chisel.controller"}}},
        {"type": "IceChiselRayCast", "fields": {"m_sphere": {"ref": s + "/Aim"}, "m_tickSphere": {"ref": s + "/Tick"},
                                                 "m_moveTowardsSpeed": 0.05}}],
        "children": [
            mesh_obj("Handle", "Cylinder", {"radius": 0.02, "height": 0.26, "segments": 16}, "materials/tool_wood",
                     pos=(-0.2, 0, 0), rot=(0, 0, -90)),
            mesh_obj("Blade", "Cube", {"x": 0.05, "y": 0.09, "z": 0.012}, "materials/chisel_blade",
                     pos=(-0.03, 0, 0), rot=(0, 0, -90))]}


def break_step():
    s = "Step_IceBreak"
    mc.mat("resources/materials/chisel_blade.mat", [0.78, 0.8, 0.86, 1], 0.9)
    return {"name": s, "active": False, "components": [{"type": "Game.IceBrokenSculptStep", "fields": {
        "m_toolWood": {"ref": s + "/Chisel"}, "m_brushZones": {"ref": s + "/Brush"}, "m_axis": {"ref": s + "/Axis"},
        "m_sphereTrigger": {"ref": s + "/Sphere"}, "rotationAmount": [-30, -60],
        "m_tutorial": {"ref": s + "/UI/Hint"}, "scoringType": "Art",
        "rotateSettings": {"rotationAmount": [-30, -60], "rotationSlerp": 0.12}}}],
        "children": [
            camera(), light(),
            {"name": "Brush", "components": [{"type": "LipFillerDrag", "fields": {
                "center": {"ref": "Piece"}, "go": {"ref": s + "/Chisel"},
                "settings": {"distance": 0.62, "anglesMovement": [52, 48], "dragSensitivity": 2.2,
                             "translationAmount": 0.0, "rotationOffset": [90, 0, 0], "baseRotationAxis": [0, 0, -1],
                             "positionLerp": 0.6, "rotationSlerp": 0.6}}}]},
            {"name": "Chisel", "active": False, "transform": {"position": [0, 0, -0.62], "rotation": [90, 0, 0]},
             "components": [
                 {"type": "CapsuleCollider", "fields": {"radius": 0.09, "height": 0.7, "direction": 1,
                                                        "center": [0, 0.3, 0]}},
                 {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}],
             "children": [chisel_tool(s)]},
            {"name": "Axis", "active": False},
            mesh_obj("Aim", "Sphere", {"radius": 0.02, "longitude": 10, "latitude": 6}, "materials/ice_weld",
                     active=False),
            mesh_obj("Tick", "Torus", {"majorRadius": 0.035, "minorRadius": 0.006}, "materials/ice_weld"),
            {"name": "Sphere", "active": False, "children": [{"name": "Chips", "active": False}]}]}


def polish_step():
    s = "Step_IcePolish"
    mc.mat("resources/materials/sponge.mat", [1.0, 0.85, 0.3, 1], 0.1)
    nxt = mc.clear_next_object(s)
    return {"name": s, "active": False, "components": [{"type": "Game.IcePolishStep", "fields": {
        "m_polishItem": {"ref": s + "/Sponge"}, "m_pointA": {"ref": s + "/PointA"},
        "m_pointB": {"ref": s + "/Sponge/PointB"}, "m_lipFillerDrag": {"ref": s + "/Brush"},
        "m_paintable": {"ref": s + "/Painter"}, "m_finalMoveY": 0.0, "m_finalScale": 1.0,
        "m_maxChannelCounter": POLISH_FULL, "m_completeValue": 0.85, "rotationAmount": [-10, -25],
        "m_tutorial": {"ref": s + "/UI/Hint"}, "scoringType": "Color",
        "rotateSettings": {"rotationAmount": [-10, -25], "rotationSlerp": 0.12}}}],
        "children": [
            camera(), light(),
            {"name": "Brush", "components": [{"type": "IceSpongeDrag", "fields": {
                "center": {"ref": "Piece"}, "go": {"ref": s + "/Sponge"}, "pointB": {"ref": s + "/Sponge/PointB"},
                "pointBOffset": [0.05, -0.05], "pointBLerp": 0.5,
                "settings": {"distance": 0.7, "anglesMovement": [40, 40], "dragSensitivity": 2.0,
                             "translationAmount": 0.0, "rotationOffset": [0, 0, 0], "baseRotationAxis": [0, 0, -1],
                             "positionLerp": 0.5, "rotationSlerp": 0.5}}}]},
            {"name": "Sponge", "transform": {"position": [0, 0, -0.7]}, "children": [
                mesh_obj("Body", "Cube", {"x": 0.12, "y": 0.08, "z": 0.05}, "materials/sponge"),
                {"name": "PointB", "transform": {"position": [0, 0, 0.6]}},
                {"name": "Foam", "components": [
                    {"type": "ParticleSystem", "fields": {
                        "main": {"loop": True, "startLifetime": {"constant": 0.5}, "startSpeed": {"constant": 0.3},
                                 "startSize": {"constant": 0.02}, "playOnAwake": False, "maxParticles": 40},
                        "emission": {"rateOverTime": {"constant": 30}}}},
                    {"type": "ParticleSystemRenderer", "fields": {"sharedMaterials": [{"asset": "materials/ice_weld"}]}}]}]},
            {"name": "PointA", "components": [{"type": "IcePointAlignWithCamera", "fields": {
                "m_camera": {"ref": s + "/Cam"}}}]},
            {"name": "Painter", "active": False, "components": [{"type": "PaintSphere", "fields": {
                "radius": 0.09, "color": [1, 1, 1, 1], "hardness": 0.6}}]},
            melt(s), hint_canvas(s, "RUB THE SWAN WITH THE SPONGE"), nxt]}


MELT_AT = (0.0, -0.5, 0.0)


def melt(s):
    """The frost the chisel left round the swan's foot: soon after polishing starts the melting sphere
    swells over it and the crumbs melt away; the chisel's tools are put away with them."""
    save("resources/animations/ice_melt.controller", {"parameters": [], "layers": [{
        "name": "Base Layer", "defaultState": "melt_begin", "states": [{"name": "melt_begin", "clip": {
            "length": 0.6, "curves": [], "events": [{"time": 0.6, "function": "Begin"}]}}]}]})
    b = "Step_IceBreak"
    crumbs = []
    for n in range(10):
        a = 2 * math.pi * n / 10
        r = 0.24 + 0.04 * (n % 3)
        pos = (MELT_AT[0] + r * math.cos(a), MELT_AT[1] + 0.03 * (n % 2), MELT_AT[2] + r * math.sin(a))
        crumbs.append(mesh_obj("Crumb_%d" % n, "IcoSphere", {"radius": 0.035, "subdivisions": 1}, "materials/ice_chunk",
                               pos=r3(pos), collider={"type": "SphereCollider", "fields": {"radius": 0.035}}))
        crumbs[-1]["components"].append({"type": "IceMeltObj"})
    return {"name": "Melt", "components": [
        {"type": "IceSmoothControl", "fields": {
            "m_smoothSphereTrigger": {"ref": s + "/Melt/Sphere"}, "m_smoothObjParent": {"ref": s + "/Melt/Frost"},
            "m_toolWood": {"ref": b + "/Chisel"}, "m_brushZones": {"ref": b + "/Brush"}, "m_axis": {"ref": b + "/Axis"},
            "m_rotateOnDrag": {"ref": "Piece"}}},
        {"type": "Animator", "fields": {"runtimeAnimatorController": {"asset": "animations/ice_melt.controller"}}}],
        "children": [
            {"name": "Sphere", "transform": {"position": list(MELT_AT)}, "components": [
                {"type": "SphereCollider", "fields": {"radius": 0.03, "isTrigger": True}},
                {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                {"type": "IceSmoothSphereTrigger"}]},
            {"name": "Frost", "children": crumbs}]}


def write_scene():
    s = "Step_IceBreak"
    brk = break_step()
    # The break step's Next: a Clear and Next pair whose Clear is left out (the chisel cannot be undone).
    nxt = mc.clear_next_object(s)
    nxt["components"][-1]["fields"]["clear"] = None
    nxt["children"] = [nxt["children"][1]]
    brk["children"] += [hint_canvas(s, "HOLD AND SWEEP TO CHISEL"), nxt]
    save("scenes/steps_ice.json", {"format": "scene", "objects": [
        {"name": "Piece", "components": [{"type": "RotateOnDrag", "fields": {
            "settings": {"rotationAmount": [-30, -60], "rotationSlerp": 0.12}}}],
         "children": [{"name": "IceLoad", "components": [{"type": "IceObjFromABLoad"}]}]},
        mc.steps_object("Steps_ice", ["Step_IceCut1", "Step_IceCut2", "Step_IceTrim", s, "Step_IcePolish"]),
        stick(),
        cut_step("Step_IceCut1", "Game.IceLineCutFirstStep"),
        cut_step("Step_IceCut2", "Game.IceLineCutSecondStep"), trim_step(),
        brk, polish_step()]})


def main():
    cu.TEXTS.extend(t for t in TEXTS if t not in cu.TEXTS)
    cu.write_texts()
    write_swan()
    n = write_block()
    write_level()
    write_scene()
    mc.add_to_level_list({"name": "swan", "levelResource": "level_swan", "scene": "steps_ice",
                          "ignoreLipFiller": True, "levelMode": "Ice_Sculpt"})
    cu.write_customer(CUSTOMER)
    print("ice content written: %d chunks, %d + %d cut pieces" % n)
    return 0


if __name__ == "__main__":
    sys.exit(main())
