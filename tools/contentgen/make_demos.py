"""Demo scenes run with --scene: the line-cutting demos (desktop and touch) and the early prototypes."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import make_content as mc  # noqa: E402

CAMERA_LINE = {"type": "LineRenderer", "fields": {
    "widthMultiplier": 0.02, "startColor": [1, 0.35, 0.3, 1], "endColor": [1, 0.85, 0.3, 1],
    "useWorldSpace": True, "sharedMaterials": [{"asset": "demo/line"}]}}


def light():
    return {"name": "Sun", "transform": {"rotation": [50, -30, 0]},
            "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 1.1}}]}


def floor(size=12):
    return {"name": "Floor", "transform": {"position": [0, 0, 0]}, "components": [
        {"type": "MeshFilter", "fields": {"sharedMesh": {"generate": "Plane", "params": {"size": size}}}},
        {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "demo/floor"}]}},
        {"type": "BoxCollider", "fields": {"center": [0, -0.05, 0], "size": [size, 0.1, size]}}]}


def cuttable(name, gen, params, material, pos, convex, body=True, active=True):
    comps = [{"type": "MeshFilter", "fields": {"sharedMesh": {"generate": gen, "params": params}}},
             {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": material}]}},
             {"type": "MeshCollider", "fields": {"convex": convex}},
             {"type": "MeshSplitting.Splitables.Splitable", "fields": {"Convex": convex, "SplitForce": 1.5, "CreateCap": True}}]
    if body:
        comps.insert(3, {"type": "Rigidbody", "fields": {"mass": 1}})
    return {"name": name, "active": active, "transform": {"position": list(pos)}, "components": comps}


def desktop_splitter():
    return {"format": "scene",
            "//": "Hold space and drag a line with the mouse: a plane through it cuts what it touches.",
            "objects": [
                {"name": "Main Camera", "tag": "MainCamera",
                 "transform": {"position": [0, 1.6, -4], "rotation": [12, 0, 0]},
                 "components": [{"type": "Camera", "fields": {"fieldOfView": 55,
                                                              "backgroundColor": [0.55, 0.75, 0.95, 1]}},
                                CAMERA_LINE,
                                {"type": "MeshSplitting.Examples.CameraLineSplitter",
                                 "fields": {"CutPlaneDistance": 4, "CutPlaneSize": 6}}]},
                light(), floor(),
                cuttable("Ring", "Cylinder", {"radius": 0.5, "height": 1.2, "segments": 24}, "demo/clay",
                         (-0.8, 0.6, 0), False, body=False),
                cuttable("Block", "Cube", {"x": 0.8, "y": 0.8, "z": 0.8}, "demo/gold", (0.8, 0.4, 0), True)]}


def touch_splitter():
    shapes = [("Cube", "Cube", {"x": 1, "y": 1, "z": 1}, "demo/gold"),
              ("Ball", "Sphere", {"radius": 0.6, "longitude": 16, "latitude": 8}, "demo/clay"),
              ("Drum", "Cylinder", {"radius": 0.5, "height": 1.2, "segments": 16}, "demo/line")]
    templates = [cuttable(n, g, p, m, (0, -50, 0), True, active=False) for n, g, p, m in shapes]
    return {"format": "scene",
            "//": "Swipe across the object to cut it, tap to push it; the icons swap it, the bars turn the camera.",
            "objects": [
                {"name": "Main Camera", "tag": "MainCamera", "components": [
                    {"type": "Camera", "fields": {"fieldOfView": 55, "backgroundColor": [0.98, 0.8, 0.6, 1]}},
                    CAMERA_LINE,
                    {"type": "MeshSplitting.Examples.MobileLineSplitter", "fields": {
                        "SplitableIcons": [n for n, _, _, _ in shapes],
                        "SplitableTemplates": [{"ref": "Templates/" + n} for n, _, _, _ in shapes]}}]},
                light(), floor(),
                {"name": "Templates", "components": [], "children": templates}]}


def zone_colour(p):
    # Crown red, face green, sides blue, the rest black: the prototype pushes one zone at a time.
    n = math.sqrt(p[0] ** 2 + p[1] ** 2 + p[2] ** 2) or 1.0
    x, y, z = p[0] / n, p[1] / n, p[2] / n
    if y > 0.5:
        return (1.0, 0.0, 0.0, 1.0)
    if z < -0.6:
        return (0.0, 1.0, 0.0, 1.0)
    if abs(x) > 0.6:
        return (0.0, 0.0, 1.0, 1.0)
    return (0.0, 0.0, 0.0, 1.0)


def write_prototype_mesh():
    # The finished head with its colour zones, vertex for vertex the same as the sculpted lump.
    base, target, nb, nt, uvs, tris = mc.build_head()
    out = os.path.join(mc.CONTENT, "resources", "models", "sculpt_prototype.gltf")
    mc.write_gltf(out, target, target, nt, nt, uvs, tris, colors=[zone_colour(p) for p in target])


def curve(points):
    return {"keys": [{"time": t, "value": v, "inTangent": 0, "outTangent": 0} for t, v in points]}


def sculpt_prototype():
    return {"format": "scene",
            "//": "The first sculpting idea: drag on a colour zone of the lump and it swells outward.",
            "objects": [
                {"name": "Main Camera", "tag": "MainCamera",
                 "transform": {"position": [0, 0.1, -2.2], "rotation": [0, 0, 0]},
                 "components": [{"type": "Camera", "fields": {"fieldOfView": 45,
                                                              "backgroundColor": [0.93, 0.88, 0.82, 1]}}]},
                light(),
                {"name": "Piece", "components": [
                    {"type": "SkinnedMeshRenderer", "fields": {
                        "sharedMesh": {"asset": "models/head.gltf"},
                        "sharedMaterials": [{"asset": "materials/clay_head"}]}},
                    {"type": "SculptLoigc", "fields": {
                        "m_completeMesh": {"asset": "models/sculpt_prototype.gltf"},
                        "m_curve": curve([(0, 1), (1, 0)]),
                        "m_deformLerp": 150, "m_range": 0.05, "m_addStrengthDistance": 0.08,
                        "m_debugRayLength": 0.05}},
                    {"type": "DisplayMeshColor"}]}]}


def characters():
    def walker(name, pos, colour):
        return {"name": name, "active": False, "transform": {"position": list(pos)}, "components": [
            {"type": "MeshFilter", "fields": {"sharedMesh": {"generate": "Capsule",
                                                             "params": {"radius": 0.25, "height": 1.2}}}},
            {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": colour}]}},
            {"type": "CapsuleCollider", "fields": {"center": [0, 0.6, 0], "radius": 0.25, "height": 1.2}},
            {"type": "Rigidbody", "fields": {"mass": 1}}]}
    return {"format": "scene",
            "//": "Character demos: walk with WASD (Shift runs, Q/E step aside, space jumps); A/D or the mouse turn the view.",
            "objects": [
                {"name": "Main Camera", "tag": "MainCamera",
                 "transform": {"position": [0, 3, -7], "rotation": [18, 0, 0]},
                 "components": [{"type": "Camera", "fields": {"fieldOfView": 55,
                                                              "backgroundColor": [0.6, 0.8, 0.95, 1]}},
                                {"type": "camerarotate"}]},
                light(), floor(20),
                {"name": "Walker", "transform": {"position": [0, 0.05, 0]}, "components": [
                    {"type": "MeshFilter", "fields": {"sharedMesh": {"generate": "Capsule",
                                                                     "params": {"radius": 0.3, "height": 1.4}}}},
                    {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "demo/clay"}]}},
                    {"type": "CapsuleCollider", "fields": {"center": [0, 0.7, 0], "radius": 0.3, "height": 1.4}},
                    {"type": "Rigidbody", "fields": {"mass": 1}},
                    {"type": "Animator"},
                    {"type": "charactermove", "fields": {"anim": {"ref": "Walker"}, "rigid": {"ref": "Walker"},
                                                         "trans": {"ref": "Walker"}}},
                    {"type": "PlayerKey", "fields": {"anim": {"ref": "Walker"}}}]},
                {"name": "Crowd", "children": [walker("Red", (0, -20, 0), "demo/line"),
                                               walker("Gold", (0, -20, 0), "demo/gold"),
                                               walker("Stand-in", (0, -20, 0), "demo/floor")]},
                {"name": "Door", "transform": {"position": [0, 0.1, 6], "rotation": [0, 180, 0]},
                 "components": [{"type": "SPAWNER", "fields": {
                     "characters": [{"ref": "Crowd/Red"}, {"ref": "Crowd/Gold"}, {"ref": "Crowd/Stand-in"}],
                     "randomTime": 2, "deviation": 30}}]},
                {"name": "Pit", "transform": {"position": [0, -3, 0]},
                 "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [60, 1, 60]}},
                                {"type": "DESTROYER"}]}]}


def first_person():
    boxes = [{"name": "Box%d" % i, "transform": {"position": [x, 0.5, z]}, "components": [
        {"type": "MeshFilter", "fields": {"sharedMesh": {"generate": "Cube", "params": {}}}},
        {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": m}]}},
        {"type": "BoxCollider"}]}
        for i, (x, z, m) in enumerate([(-2, 3, "demo/gold"), (2, 4, "demo/clay"), (0, 7, "demo/line")])]
    return {"format": "scene",
            "//": "First-person walk: arrows or WASD walk, space jumps, the mouse looks around.",
            "objects": [
                {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -2]},
                 "components": [{"type": "Camera", "fields": {"fieldOfView": 60,
                                                              "backgroundColor": [0.6, 0.8, 0.95, 1]}},
                                {"type": "PlayerControllrFP", "fields": {"clampAngle": [60, 60]}}]},
                light(), floor(30)] + boxes}


def main():
    mc.mat("resources/demo/line.mat", [0.95, 0.35, 0.4, 1], gloss=0.5)
    mc.save("scenes/demo/splitter_desktop.json", desktop_splitter())
    mc.save("scenes/demo/splitter_touch.json", touch_splitter())
    write_prototype_mesh()
    mc.save("scenes/demo/sculpt_prototype.json", sculpt_prototype())
    mc.save("scenes/demo/characters.json", characters())
    mc.save("scenes/demo/first_person.json", first_person())


if __name__ == "__main__":
    main()
