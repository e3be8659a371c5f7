#!/usr/bin/env python3
"""Repair visits of returning customers: the four blots and the three repair scenes (clean only, parts
only, both), and the repair list that names them."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_content as mc  # noqa: E402
import make_painting as mp  # noqa: E402
import make_clay as mk  # noqa: E402
import make_decorating as md  # noqa: E402
import make_popups as pp  # noqa: E402

save = mc.save
ui, rect = mp.ui, mp.rect
BLOT_GROUP = 5  # painted by the washer only
BLOT_SIZE = 64

# name, colour, centre on the face (head space, x right, y up), size, lobes
BLOTS = [
    ("sculpt_decal_001", (0.42, 0.27, 0.14), (0.16, 0.12), 0.40, 7),   # mud
    ("sculpt_decal_002", (0.85, 0.12, 0.12), (-0.17, 0.06), 0.38, 5),  # ketchup
    ("sculpt_decal_003", (0.16, 0.24, 0.62), (0.06, -0.16), 0.40, 9),  # ink
    ("sculpt_decal_004", (0.30, 0.58, 0.16), (-0.08, 0.20), 0.36, 6),  # grass
]


def blot_pixel(colour, lobes, seed):
    """A splat: a lobed disc with a soft rim, darker at the edge, filling most of the square."""
    def pixel(x, y):
        u = (x + 0.5) / BLOT_SIZE * 2 - 1
        v = (y + 0.5) / BLOT_SIZE * 2 - 1
        r = math.hypot(u, v)
        a = math.atan2(v, u)
        edge = 0.78 + 0.14 * math.sin(lobes * a + seed) + 0.06 * math.sin(3 * a - seed)
        alpha = max(0.0, min(1.0, (edge - r) / 0.06))
        shade = 0.75 + 0.25 * max(0.0, 1 - r / max(edge, 0.01))
        c = [int(255 * min(1.0, ch * shade + 0.05)) for ch in colour]
        return (c[0], c[1], c[2], int(255 * alpha))
    return pixel


def write_blots():
    for i, (name, colour, (x, y), size, lobes) in enumerate(BLOTS):
        mp.write_png("resources/repair/%s.png" % name, BLOT_SIZE, BLOT_SIZE, blot_pixel(colour, lobes, i * 1.7))
        save("resources/repair/%s.mat" % name, {"shader": "Sprites/Default", "colors": {"_Color": [1, 1, 1, 1]},
                                                "textures": {"_MainTex": "repair/%s.png" % name}})
        # The projector looks along +z onto the face, which looks down -z.
        save("resources/repair/%s.json" % name, {"format": "template", "root": {
            "name": name, "components": [{"type": "SculptDecal", "fields": {
                "projector": {"ref": name + "/Projector"}, "paintTransform": {"ref": name + "/Blot"},
                "paintMeshFilter": {"ref": name + "/Blot"}, "paintMeshCollider": {"ref": name + "/Blot"},
                "aRenderer": {"ref": name + "/Blot"},
                "TargetMaterial": {"asset": "repair/%s.mat" % name}}}],
            "children": [
                {"name": "Projector", "transform": {"position": [x, y, -1.0]},
                 "components": [{"type": "DecalProjector", "fields": {
                     "size": [size, size, 1.2], "maxAngle": 75, "pushOff": 0.006}}]},
                {"name": "Blot", "components": [
                    {"type": "MeshFilter"}, {"type": "MeshRenderer"}, {"type": "MeshCollider"},
                    {"type": "PaintableTexture", "fields": {
                        "propertyName": "_MainTex", "width": BLOT_SIZE, "height": BLOT_SIZE,
                        "texture": {"asset": "repair/%s.png" % name}, "group": BLOT_GROUP,
                        "activateOnStart": False}},
                    {"type": "ChannelCounter", "fields": {"threshold": 0.5}}]}]}})


C = "Step_Clear"


def clear_step_object(rebuild):
    sparkle = {"name": "Sparkle", "active": False, "transform": {"position": [0, 0.3, -0.6]}, "components": [
        {"type": "ParticleSystem", "fields": {
            "main": {"loop": False, "duration": 0.8, "startLifetime": {"constant": 1.2},
                     "startSpeed": {"constant": 1.5}, "startSize": {"constant": 0.04}, "playOnAwake": True,
                     "maxParticles": 80},
            "emission": {"rateOverTime": {"constant": 0}, "bursts": [{"time": 0, "minCount": 60, "maxCount": 60}]},
            "shape": {"shapeType": "Sphere", "radius": 0.4}}},
        {"type": "ParticleSystemRenderer", "fields": {"sharedMaterials": [{"asset": "materials/confetti"}]}}]}
    washer = {"name": "Washer", "components": [
        {"type": "HitScreenPainter", "fields": {"camera": {"ref": C + "/Cam"}}},
        {"type": "PaintSphere", "fields": {"radius": 0.07, "color": [0, 0, 0, 1], "blendMode": "Subtractive",
                                           "channelWeights": [0, 0, 0, 1], "group": BLOT_GROUP}}]}
    return {"name": C, "active": False,
            "components": [{"type": "Game.RepairSculptureClearStep", "fields": {
                "needCreateNewSculpture": rebuild, "finishParticle": {"ref": C + "/Sparkle"},
                "scoringType": "None", "useRotateOnDrag": False}}],
            "children": [mk.camera([0, 0.05, -2.6], [0, 0, 0], 40), mk.key_light(), washer, sparkle,
                         mk.canvas("UI", [mk.hint("Hint", "RUB THE STAIN OFF!", active=True),
                                          dict(mk.clear_next(C), active=True)])]}


def repair_show_step():
    """The show step ends the visit with Next, which hands the piece back."""
    show = mk.show_step_object()
    S = show["name"]

    def find(o, name):
        for c in o.get("children", []):
            if c.get("name") == name:
                return c
        raise KeyError(name)
    clear_next = find(find(show, "UI"), "ClearNext")
    clear_next["components"][-1]["fields"]["overrideNext"] = True
    nxt = find(clear_next, "Next")
    nxt["components"][2]["fields"] = {"onClick": [{"target": {"ref": S}, "method": "EndSculpture"}]}
    return show


def load_step_object():
    """The returning piece rolls in on the turntable (rebuilt here) and the visit goes on by itself."""
    L = "Step_Load"
    banner = mk.hint("Hint", "A REGULAR IS BACK!", active=True)
    banner["components"].append({"type": "BounceOnEnable"})
    return {"name": L, "active": False,
            "components": [{"type": "Game.RepairSculptureLoadStep", "fields": {
                "needCreateNewSculpture": True, "autoMoveToNextStepDelay": 1.2,
                "scoringType": "None", "showProgress": False,
                "rotateSettings": {"rotationAmount": [-30, -80], "rotationSlerp": 0.15}}}],
            "children": [mk.camera([0, 0.25, -3.6], [4, 0, 0], 40), mk.key_light(),
                         mk.canvas("UI", [banner])]}


def beat_step_object(name, kind, title, label, colour):
    """A beat the player leaves with one big button: the damaged piece before the work, the mended one
    after it."""
    banner = mk.hint("Hint", title, active=True)
    banner["components"].append({"type": "BounceOnEnable"})
    go = pp.button("Go", label, rect((0.5, 0), (0.5, 0), pos=(0, 330), size=(620, 190)), colour, size=76)
    go["components"][2]["fields"] = {"onClick": [{"target": {"ref": name}, "method": "Continue"}]}
    go["components"].append({"type": "BounceOnEnable"})
    return {"name": name, "active": False,
            "components": [{"type": "Game." + kind, "fields": {
                "scoringType": "None", "showProgress": False,
                "rotateSettings": {"rotationAmount": [-30, -80], "rotationSlerp": 0.15}}}],
            "children": [mk.camera([0, 0.05, -2.9], [0, 0, 0], 40), mk.key_light(),
                         mk.canvas("UI", [banner, go])]}


def repair_step_object():
    return beat_step_object("Step_Repair", "RepairSculptureRepairStep", "LET'S FIX IT!", "REPAIR",
                            (0.95, 0.55, 0.2, 1))


def end_step_object():
    return beat_step_object("Step_End", "RepairSculptureEndStep", "GOOD AS NEW!", "SHOW IT",
                            (0.3, 0.75, 0.4, 1))


def placing(rebuild):
    p = md.placing_step_object()
    p["components"][0]["fields"]["needCreateNewSculpture"] = rebuild
    return p


SCENES = [
    # scene, entry name, the work steps between the opening beats and the closing ones
    ("steps_repair_clean", "repair_clean", ["clear"]),
    ("steps_repair_parts", "repair_parts", ["place"]),
    ("steps_repair", "repair_both", ["clear", "place"]),
]


def write_scenes():
    for scene, _, kinds in SCENES:
        # The opening rebuilds the piece; the work steps find it there.
        objects = [load_step_object(), repair_step_object()]
        objects += [clear_step_object(False) if k == "clear" else placing(False) for k in kinds]
        objects += [end_step_object(), repair_show_step()]
        names = [o["name"] for o in objects]
        head = [{"name": "Piece", "components": [{"type": "RotateOnDrag", "fields": {
                    "settings": {"rotationAmount": [-30, -80], "rotationSlerp": 0.15}}}],
                 "children": [{"name": "HeadLocator", "components": [{"type": "RepairSculptureCreate"}]}]},
                mp.brush_groups(), md.models_database(),
                {"name": "Steps_" + scene, "components": [{"type": "Game.Steps", "fields": {
                    "root": {"ref": "Piece/HeadLocator"}, "rotateOnDrag": {"ref": "Piece"},
                    "steps": [{"ref": n} for n in names], "camerasBlendDuration": 0.5}}]}]
        save("scenes/%s.json" % scene, {"format": "scene", "objects": head + objects})


def write_level_list():
    # Picked by the number of pieces stored so far: the second (clean), the fourth (parts), later (both).
    save("resources/levels/Repair.json", {"format": "asset", "type": "LevelListDataSO", "name": "Repair",
                                          "fields": {"name": "Repair", "levels": [
                                              {"name": n, "scene": s, "ignoreLipFiller": True}
                                              for s, n, _ in SCENES]}})


def main():
    write_blots()
    write_scenes()
    write_level_list()
    print("repair content written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
