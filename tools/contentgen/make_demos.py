"""Demo scenes run with --scene: the line-cutting demos (desktop and touch) and the early prototypes."""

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


def main():
    mc.mat("resources/demo/line.mat", [0.95, 0.35, 0.4, 1], gloss=0.5)
    mc.save("scenes/demo/splitter_desktop.json", desktop_splitter())
    mc.save("scenes/demo/splitter_touch.json", touch_splitter())


if __name__ == "__main__":
    main()
