#!/usr/bin/env python3
"""Generates the lip-filler content: the diva level (its bundle with the head's injection areas, the lips
part and the portrait), its customer, the syringe step and the two step scenes that mold then fill.
make_content.py calls main(); run from the repository root: python3 tools/contentgen/make_content.py
Everything it writes is deterministic."""

import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_content as mc  # noqa: E402
import make_customers as cu  # noqa: E402
import make_economy as eco  # noqa: E402

save = mc.save
mesh_obj = mc.mesh_obj
BUNDLE = "streaming/AssetBundles/android/level_diva"
S = "Step_FaceFiller"

TEXTS = [
    ("diva_request", "Give me the fullest lips in town!"),
    ("diva_todo", "SCULPT A HEAD AND FILL THE LIPS"),
    ("diva_title", "SHAPE THE HEAD"),
    ("lipfiller_hint", "HOLD THE SYRINGE STILL ON THE LIPS"),
    ("lipfiller_offer", "LIP FILLER?"),
]

CUSTOMER = {"name": "customer_diva", "rig": "TP", "skin": (0.93, 0.72, 0.62, 1), "shirt": (0.9, 0.2, 0.45, 1),
            "pants": (0.15, 0.12, 0.2, 1), "hair": (0.95, 0.82, 0.45, 1), "hairStyle": "bun", "energy": 1.05,
            "shape": {"leg": 0.82, "torso": 0.55, "shoulder": 0.19, "width": 0.17, "head": 0.115, "arm": 0.5,
                      "armr": 0.04, "legr": 0.06, "hipw": 0.08}}

# Direction of the mouth on the unit sphere the head is built from.
MOUTH = mc.norm((0.0, -0.37, -0.93))


def mouth_area(d):
    """Whether a head vertex (by its sphere direction) belongs to the lips' injection area."""
    e = mc.sub(d, MOUTH)
    return (e[0] / 0.17) ** 2 + (e[1] / 0.09) ** 2 + (e[2] / 0.3) ** 2 < 1.0


def write_gltf(path, name, pos, nrm, tris, colors=None, uvs=None):
    """A plain mesh (glTF is right-handed: x is mirrored out, and the loader mirrors it back)."""
    buf = bytearray()
    views, accessors = [], []

    def add(data, comp, count, typ, minmax=None):
        while len(buf) % 4:
            buf.append(0)
        views.append({"buffer": 0, "byteOffset": len(buf), "byteLength": len(data)})
        buf.extend(data)
        a = {"bufferView": len(views) - 1, "componentType": comp, "count": count, "type": typ}
        if minmax:
            a["min"], a["max"] = minmax
        accessors.append(a)
        return len(accessors) - 1

    mp = [(-p[0], p[1], p[2]) for p in pos]
    attrs = {"POSITION": add(b"".join(struct.pack("<3f", *p) for p in mp), 5126, len(mp), "VEC3",
                             ([min(p[i] for p in mp) for i in range(3)], [max(p[i] for p in mp) for i in range(3)])),
             "NORMAL": add(b"".join(struct.pack("<3f", -n[0], n[1], n[2]) for n in nrm), 5126, len(nrm), "VEC3")}
    if uvs:
        attrs["TEXCOORD_0"] = add(b"".join(struct.pack("<2f", u, 1.0 - v) for u, v in uvs), 5126, len(uvs), "VEC2")
    if colors:
        attrs["COLOR_0"] = add(b"".join(struct.pack("<4f", *c) for c in colors), 5126, len(colors), "VEC4")
    flat = [k for t in tris for k in t]
    idx = add(b"".join(struct.pack("<I", k) for k in flat), 5125, len(flat), "SCALAR")
    doc = {"asset": {"version": "2.0", "generator": "sculpt studio contentgen"}, "scene": 0,
           "scenes": [{"nodes": [0]}], "nodes": [{"name": name, "mesh": 0}],
           "meshes": [{"name": name, "primitives": [{"attributes": attrs, "indices": idx}]}],
           "buffers": [{"byteLength": len(buf), "uri": os.path.basename(path)[:-5] + ".bin"}],
           "bufferViews": views, "accessors": accessors}
    full = os.path.join(mc.CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full[:-5] + ".bin", "wb") as f:
        f.write(bytes(buf))
    with open(full, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def write_areas():
    """The head's injection areas: the finished head with the lips painted red, the rest black."""
    base, target, nb, nt, uvs, tris = mc.build_head()
    dirs = [mc.norm(p) for p in base]
    colors = []
    for d, b in zip(dirs, base):
        # The lump's direction follows the sphere's closely enough to find the mouth by it.
        colors.append((1.0, 0.0, 0.0, 1.0) if mouth_area(d) else (0.0, 0.0, 0.0, 1.0))
    write_gltf(BUNDLE + "/diva_areas.gltf", "DivaAreas", target, nt, tris, colors)
    return sum(1 for c in colors if c[0] > 0.5)


def write_lips():
    """The lips: a plump ellipsoid in real units, so the syringe swells it as it swells the head."""
    rx, ry, rz = 0.095, 0.034, 0.04
    lon, lat = 28, 14
    pos, nrm, tris = [], [], []
    for i in range(lat + 1):
        th = math.pi * i / lat
        for j in range(lon + 1):
            ph = 2 * math.pi * j / lon
            d = (math.sin(th) * math.cos(ph), math.cos(th), math.sin(th) * math.sin(ph))
            # A dip along the middle line parts the two lips.
            k = 1.0 - 0.35 * math.exp(-(d[1] / 0.12) ** 2) * max(0.0, -d[2])
            pos.append((d[0] * rx, d[1] * ry, d[2] * rz * k))
            nrm.append(mc.norm((d[0] / rx, d[1] / ry, d[2] / rz)))
    row = lon + 1
    for i in range(lat):
        for j in range(lon):
            a, b = i * row + j, (i + 1) * row + j
            for t in ((a, a + 1, b), (a + 1, b + 1, b)):
                if len(set(t)) == 3:
                    tris.append(t)
    fixed = []
    for t in tris:
        n = mc.cross(mc.sub(pos[t[1]], pos[t[0]]), mc.sub(pos[t[2]], pos[t[0]]))
        c = pos[t[0]]
        fixed.append(t if n[0] * c[0] + n[1] * c[1] + n[2] * c[2] >= 0 else (t[0], t[2], t[1]))
    write_gltf("resources/models/lips.gltf", "Lips", pos, nrm, fixed)


def mouth_position():
    p = mc.head(MOUTH)
    return (0.0, round(p[1], 4), round(p[2] - 0.012, 4))


def write_piece():
    mc.mat("resources/materials/lips.mat", [0.86, 0.36, 0.42, 1], 0.55)
    receivers = []
    for tag, p in mc.ZONES:
        side = "" if p[0] == 0 else ("R" if p[0] > 0 else "L")
        receivers.append({"name": "Snap_" + tag + side, "transform": {"position": list(p)},
                          "components": [{"type": "SnapReceiver", "fields": {"snapTag": tag}}]})
    receivers.append({"name": "Snap_Mouth", "transform": {"position": list(mouth_position())},
                      "components": [{"type": "SnapReceiver", "fields": {"snapTag": "Mouth"}}],
                      "children": [{"name": "Lips", "components": [
                          {"type": "MeshFilter", "fields": {"sharedMesh": {"asset": "models/lips.gltf"}}},
                          {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "materials/lips"}]}},
                          {"type": "MeshCollider"}]}]})
    save("resources/models/DivaHeadPiece.json", {
        "format": "template",
        "//": "The diva's head: the sculpting head with her lips as a part of their own on the mouth socket.",
        "root": {"name": "DivaHeadPiece", "children": [{
            "name": "Head",
            "components": [
                {"type": "SkinnedMeshRenderer", "fields": {"sharedMesh": {"asset": "models/head.gltf"},
                                                           "sharedMaterials": [{"asset": "materials/clay_head"}]}},
                {"type": "MeshCollider"},
                {"type": "SculptableMesh"}]}] + receivers}})


def write_level():
    save(BUNDLE + "/manifest.json", {"format": "bundle", "name": "level_diva", "assets": [
        {"name": "level_diva", "file": "level_diva.json"}, {"name": "portrait", "file": "portrait.png"},
        {"name": "diva_areas", "file": "diva_areas.gltf"}]})
    cu.portrait_png(os.path.join(mc.CONTENT, BUNDLE, "portrait.png"), (236, 184, 158), (242, 208, 115))
    save(BUNDLE + "/level_diva.json", {"format": "asset", "type": "Game.Level", "name": "level_diva", "fields": {
        "request": "diva_request", "todo": "diva_todo", "customerResource": "customer_diva",
        "requestColor": [0.9, 0.2, 0.45, 1], "portrait": {"asset": "portrait.png"},
        "portraitBorderColor": [0.95, 0.45, 0.6, 1], "prefab": {"asset": "models/DivaHeadPiece"},
        "lipFillerMesh": {"asset": "diva_areas.gltf"},
        "moldingScale": 1.0, "moldingStrengthScale": 1.0,
        "parts": [{"bodyPart": "Head", "placeTitle": "diva_title",
                   "sculptZones": [{"tag": t, "offset": [0, 0, -0.02]} for t in ["Nose", "Brow", "Cheek", "Chin"]]}]}})


def write_sprites():
    ui = os.path.join(mc.CONTENT, "resources", "ui")

    def ring(n, width):
        c = (n - 1) / 2.0

        def px(x, y):
            d = math.hypot(x - c, y - c)
            a = max(0.0, min(1.0, n / 2.0 - d)) * max(0.0, min(1.0, d - (n / 2.0 - width)))
            return bytes((255, 255, 255, int(255 * a)))
        return px

    eco.write_png(os.path.join(ui, "inject_circle.png"), 128, 128, ring(128, 10))
    eco.write_png(os.path.join(ui, "inject_ring.png"), 128, 128, ring(128, 26))
    for n in ["inject_circle", "inject_ring"]:
        save("resources/ui/%s.sprite" % n, {"texture": n + ".png", "pixelsPerUnit": 100})


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "UI.RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
                                                    "pivot": list(pivot), "anchoredPosition": list(pos),
                                                    "sizeDelta": list(size)}}


def uitext(name, value, size, r, colour=(1, 1, 1, 1)):
    return {"name": name, "layer": 5, "components": [r, {"type": "UI.Text", "fields": {
        "text": value, "fontSize": size, "alignment": "MiddleCenter", "color": list(colour), "fontStyle": "Bold",
        "raycastTarget": False}}]}


def button(name, label, pos, colour):
    b = mc.ui_button(name, label, [0.5, 0.5], pos, colour, [0.5, 0.5])
    b["active"] = True
    b["components"][0]["fields"]["sizeDelta"] = [560, 150]
    return b


def video_panel(name, active):
    """One variant of the offer: a rounded card, its title, the video button and the no-thanks button."""
    return {"name": name, "layer": 5, "active": active, "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, 80), (820, 760)), eco.raw("ui/panel.png")],
        "children": [uitext("Title", "LIP FILLER?", 84, rect((0, 1), (1, 1), (0, -130), (0, 160)),
                            (0.85, 0.25, 0.45, 1)),
                     button("Try", "LET'S TRY!", (0, 20), [0.95, 0.35, 0.55, 1]),
                     button("NoNeed", "NO, THANKS", (0, -200), [0.6, 0.6, 0.66, 1])]}


def step_ui():
    p = S + "/UI"
    panel = {"name": "Panel", "layer": 5, "active": False, "components": [
        rect((0, 0), (1, 1)), {"type": "UI.Image", "fields": {"color": [0.1, 0.05, 0.1, 0.55]}},
        {"type": "LipFillerUI", "fields": {
            "m_rv1": {"ref": p + "/Panel/RV1"}, "m_rv2": {"ref": p + "/Panel/RV2"},
            "m_buttonText": {"ref": p + "/Panel/RV1/Try/Text"}, "m_button1Text": {"ref": p + "/Panel/RV2/Try/Text"},
            "m_noneedRV1": {"ref": p + "/Panel/RV1/NoNeed/Text"}, "m_noneedRV2": {"ref": p + "/Panel/RV2/NoNeed/Text"},
            "m_rv1TryButton": {"ref": p + "/Panel/RV1/Try"}, "m_rv1NoNeedButton": {"ref": p + "/Panel/RV1/NoNeed"},
            "m_rv2TryButton": {"ref": p + "/Panel/RV2/Try"}, "m_rv2NoNeedButton": {"ref": p + "/Panel/RV2/NoNeed"}}}],
        "children": [video_panel("RV1", True), video_panel("RV2", False)]}
    hint = uitext("Hint", "HOLD THE SYRINGE STILL ON THE LIPS", 60, rect((0, 1), (1, 1), (0, -420), (-80, 200)),
                  (0.95, 0.3, 0.5, 1))
    hint["components"].append({"type": "UI.Outline", "fields": {"effectColor": [1, 1, 1, 0.9],
                                                                "effectDistance": [3, -3]}})
    return {"name": "UI", "layer": 5, "components": [
        {"type": "UI.RectTransform"},
        {"type": "UI.Canvas", "fields": {"sortingOrder": 12}},
        {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1125, 2436]}},
        {"type": "UI.GraphicRaycaster"},
        {"type": "Game.ClearAndNextUI", "fields": {
            "clear": {"ref": p + "/Clear"}, "next": {"ref": p + "/Next"}, "nextImage": {"ref": p + "/Next"},
            "nextCompletedColor": [0.2, 0.75, 0.3, 1], "minAnimateNextProgression": 0.99,
            "moveNextAnchorMin": [1, 0], "moveNextAnchorMax": [1, 0], "moveNextAnchoredPosition": [-60, 300],
            "moveNextDuration": 0.4}}],
        "children": [hint,
                     mc.ui_button("Clear", "CLEAR", [0, 0], [60, 160], [1, 0.55, 0.45, 1], [0, 0]),
                     mc.ui_button("Next", "NEXT", [1, 0], [-60, 160], [0.55, 0.6, 0.58, 1], [1, 0]),
                     panel]}


def syringe():
    """The syringe, needle tip at its origin along +y (its tip's up axis points at the head)."""
    mc.mat("resources/materials/syringe_barrel.mat", [0.85, 0.93, 1.0, 1], 0.9)
    mc.mat("resources/materials/syringe_filler.mat", [0.98, 0.55, 0.7, 1], 0.6)
    mc.mat("resources/materials/syringe_needle.mat", [0.82, 0.84, 0.88, 1], 1.0)
    return {"name": "Syringe", "components": [{"type": "SyringeTool", "fields": {
        "m_syring": {"ref": S + "/Tip/Syringe/Body/Plunger"}, "m_syringInjectFromTo": [-0.2, -0.105]}}],
        "children": [{"name": "Body", "children": [
            mesh_obj("Needle", "Cylinder", {"radius": 0.0025, "height": 0.06, "segments": 8},
                     "materials/syringe_needle", pos=(0, -0.03, 0)),
            mesh_obj("Hub", "Cylinder", {"radius": 0.008, "height": 0.02, "segments": 12},
                     "materials/syringe_needle", pos=(0, -0.065, 0)),
            mesh_obj("Barrel", "Cylinder", {"radius": 0.02, "height": 0.13, "segments": 20},
                     "materials/syringe_barrel", pos=(0, -0.14, 0)),
            mesh_obj("Filler", "Cylinder", {"radius": 0.016, "height": 0.09, "segments": 16},
                     "materials/syringe_filler", pos=(0, -0.12, 0)),
            mesh_obj("Flange", "Cylinder", {"radius": 0.034, "height": 0.006, "segments": 20},
                     "materials/syringe_barrel", pos=(0, -0.205, 0)),
            {"name": "Plunger", "transform": {"position": [0, -0.2, 0]}, "children": [
                mesh_obj("Head", "Cylinder", {"radius": 0.017, "height": 0.012, "segments": 16},
                         "materials/stand", pos=(0, 0, 0)),
                mesh_obj("Rod", "Cylinder", {"radius": 0.005, "height": 0.11, "segments": 8},
                         "materials/syringe_needle", pos=(0, -0.06, 0)),
                mesh_obj("Thumb", "Cylinder", {"radius": 0.022, "height": 0.006, "segments": 16},
                         "materials/stand", pos=(0, -0.115, 0))]}]}]}


def loading_canvas():
    return {"name": "Loading", "layer": 5, "active": False,
            "transform": {"scale": [0.0011, 0.0011, 0.0011]},
            "components": [rect((0.5, 0.5), (0.5, 0.5), size=(70, 70)),
                           {"type": "UI.Canvas", "fields": {"renderMode": "WorldSpace", "sortingOrder": 6}}],
            "children": [
                {"name": "Circle", "layer": 5, "active": False, "components": [
                    rect((0, 0), (1, 1)),
                    {"type": "UI.Image", "fields": {"sprite": {"asset": "ui/inject_circle.sprite"},
                                                     "color": [1, 1, 1, 1], "raycastTarget": False}}]},
                {"name": "Ring", "layer": 5, "active": False, "components": [
                    rect((0, 0), (1, 1), size=(-12, -12)),
                    {"type": "UI.Image", "fields": {"sprite": {"asset": "ui/inject_ring.sprite"},
                                                     "color": [1.0, 0.45, 0.65, 1], "type": "Filled",
                                                     "fillMethod": "Radial360", "fillAmount": 0,
                                                     "raycastTarget": False}}]}]}


def pose(name, rot):
    return {"name": name, "transform": {"rotation": list(rot)}}


def lipfiller_step_object():
    return {"name": S, "active": False, "components": [{"type": "Game.LipFillerStep", "fields": {
        "m_syring": {"ref": S + "/Tip/Syringe"}, "m_fillerBrush": {"ref": S + "/Brush"},
        "m_injectionSpeed": 0.2, "m_lipFillerUI": {"ref": S + "/UI/Panel"}, "m_tutorial": {"ref": S + "/UI/Hint"},
        "m_needLipFillerMeshList": ["Mouth"], "m_specialLipFillerMeshList": [],
        "rotateSettings": {"rotationAmount": [-30, -20], "rotationSlerp": 0.12}}}],
        "children": [
            {"name": "Cam", "tag": "MainCamera", "transform": {"position": [0, -0.14, -2.0]},
             "components": [{"type": "Camera", "fields": {"fieldOfView": 34,
                                                            "backgroundColor": [0.98, 0.88, 0.9, 1]}},
                            # The close-up: the studio's board and bubble would stand over the face.
                            {"type": "Game.StudioSignCover"}]},
            {"name": "Key", "transform": {"rotation": [30, -20, 0]},
             "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 0.85}}]},
            {"name": "Brush", "components": [
                {"type": "LipFillerDrag", "fields": {
                    "center": {"ref": "Piece"}, "go": {"ref": S + "/Tip"},
                    "settings": {"distance": 0.8, "anglesOffset": [-12, 0], "anglesMovement": [25, 40],
                                 "dragSensitivity": 2.5, "translationAmount": 0.0, "rotationOffset": [90, 0, 0],
                                 "baseRotationAxis": [0, 0, -1], "positionLerp": 0.5, "rotationSlerp": 0.5}}},
                {"type": "LipFillerBrush", "fields": {
                    "brushSize": 0.006, "globalStrengthMultiplier": 1.0, "rayStartOffset": 0.01,
                    "modificationToSensitivity": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
                    "loadingCanvas": {"ref": S + "/Loading"}, "loadingProgressGo": {"ref": S + "/Loading/Ring"},
                    "injectionAreaGo": {"ref": S + "/Loading/Circle"},
                    "injectionAreaCircle": {"ref": S + "/Loading/Circle"}, "loading": {"ref": S + "/Loading/Ring"},
                    "loadingCanvasRotationOffset": [-90, 0, 0], "loadingCanvasNormalOffset": 0.02,
                    "loadingDuration": 0.75, "m_loadingStayTimeTrigger": 1.0,
                    "tool": {"tip": {"ref": S + "/Tip"}, "rotationAxis": {"ref": S + "/Tip/Syringe"},
                             "moveToImpact": {"ref": S + "/Tip/Syringe"}, "moveToImpactOffset": [0, 0.01, -0.004],
                             "moveToImpactMoveLerp": 0.25, "brushMaxStrength": 0.0004},
                    "m_rotateTarget": {"ref": S + "/Aim"},
                    "m_injectLeftTopRotation": {"ref": S + "/Poses/LeftTop"},
                    "m_injectRightTopRotation": {"ref": S + "/Poses/RightTop"},
                    "m_injectLeftBottomRotation": {"ref": S + "/Poses/LeftBottom"},
                    "m_injectRightBottomRotation": {"ref": S + "/Poses/RightBottom"},
                    "m_injectionOffset": [0.0, -0.05, 0.0],
                    "m_syringTool": {"ref": S + "/Tip/Syringe"}, "m_syringToolItem": {"ref": S + "/Tip/Syringe/Body"}}}]},
            {"name": "Tip", "transform": {"position": [0, -0.17, -0.78], "rotation": [78, 0, 0]},
             "children": [syringe()]},
            {"name": "Aim", "transform": {"position": list(mouth_position()[:2]) + [0.0]}},
            {"name": "Poses", "children": [pose("LeftTop", (8, 0, -10)), pose("RightTop", (8, 0, 10)),
                                           pose("LeftBottom", (-8, 0, -10)), pose("RightBottom", (-8, 0, 10))]},
            loading_canvas(),
            step_ui()]}


def write_scenes():
    # The level's scene, and the variant the build picks when the lip filler is offered: the same steps.
    for scene in ["steps_molding_lipfiller", "steps_molding_lipfiller_LipFiller"]:
        save("scenes/%s.json" % scene, {"format": "scene", "objects": [
            mc.piece_object("models/DivaHeadPiece", "DivaHeadPiece"),
            mc.steps_object("Steps_" + scene[len("steps_"):], ["Step_Molding", S]),
            mc.molding_step_object(),
            lipfiller_step_object()]})


def main():
    cu.TEXTS.extend(t for t in TEXTS if t not in cu.TEXTS)
    cu.write_texts()
    n = write_areas()
    write_lips()
    write_piece()
    write_level()
    write_sprites()
    write_scenes()
    mc.add_to_level_list({"name": "diva", "levelResource": "level_diva", "scene": "steps_molding_lipfiller",
                          "ignoreLipFiller": False})
    cu.write_customer(CUSTOMER)
    print("lip filler content written (%d lip vertices on the head)" % n)
    return 0


if __name__ == "__main__":
    sys.exit(main())
