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


# ---------------------------------------------------------------- character demos

FIGURE_HEIGHT = 1.4  # the walker's collider; smaller figures scale their "Model" child
HIPS_Y = 0.55


def part(name, pos, mesh=None, material=None, children=()):
    o = {"name": name, "transform": {"position": list(pos)}, "components": []}
    if mesh:
        gen, params = mesh
        o["components"] = [{"type": "MeshFilter", "fields": {"sharedMesh": {"generate": gen, "params": params}}},
                           {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": material}]}}]
    if children:
        o["children"] = list(children)
    return o


def figure(body, skin, scale):
    # Pivots sit at the joints so a clip can swing them; the meshes hang below or stand above them.
    def limb(name, pos, radius, length, material):
        return part(name, pos, children=[part(name + " Mesh", (0, -length * 0.45, 0),
                                              ("Capsule", {"radius": radius, "height": length}), material)])
    eyes = [part(n, (x, 0.12, 0.13), ("Sphere", {"radius": 0.03, "longitude": 8, "latitude": 4}), "demo/ink")
            for n, x in (("L Eye", -0.06), ("R Eye", 0.06))]
    head = part("Head", (0, 0.6, 0), children=[
        part("Skull", (0, 0.09, 0), ("Sphere", {"radius": 0.16, "longitude": 16, "latitude": 8}), skin)] + eyes)
    hips = part("Hips", (0, HIPS_Y, 0), children=[
        part("Torso", (0, 0.27, 0), ("Capsule", {"radius": 0.2, "height": 0.66}), body), head,
        limb("L Arm", (-0.27, 0.5, 0), 0.065, 0.5, skin), limb("R Arm", (0.27, 0.5, 0), 0.065, 0.5, skin)])
    model = part("Model", (0, 0, 0), children=[
        hips, limb("L Leg", (-0.12, HIPS_Y, 0), 0.09, 0.6, body), limb("R Leg", (0.12, HIPS_Y, 0), 0.09, 0.6, body)])
    model["transform"]["scale"] = [scale] * 3
    return model


# The animated channels: short name -> (path from the animator, property, rest value).
CHANNELS = {
    "hy": ("Model/Hips", "localPosition.y", HIPS_Y), "hx": ("Model/Hips", "localEulerAngles.x", 0),
    "hr": ("Model/Hips", "localEulerAngles.y", 0), "hz": ("Model/Hips", "localEulerAngles.z", 0),
    "nx": ("Model/Hips/Head", "localEulerAngles.x", 0), "ny": ("Model/Hips/Head", "localEulerAngles.y", 0),
    "nz": ("Model/Hips/Head", "localEulerAngles.z", 0),
    "lax": ("Model/Hips/L Arm", "localEulerAngles.x", 0), "laz": ("Model/Hips/L Arm", "localEulerAngles.z", 0),
    "rax": ("Model/Hips/R Arm", "localEulerAngles.x", 0), "raz": ("Model/Hips/R Arm", "localEulerAngles.z", 0),
    "llx": ("Model/L Leg", "localEulerAngles.x", 0), "llz": ("Model/L Leg", "localEulerAngles.z", 0),
    "rlx": ("Model/R Leg", "localEulerAngles.x", 0), "rlz": ("Model/R Leg", "localEulerAngles.z", 0),
}
BODY = list(CHANNELS)
UPPER = ["nx", "ny", "nz", "lax", "laz", "rax", "raz"]


def sway(base, amp, cycles=1, phase=0.0):
    return ("sin", base, amp, cycles, phase)


def keys(shape, length, steps=8):
    # A number holds still; ("sin", ...) loops smoothly; a list of (fraction, value) is keyed as given.
    if isinstance(shape, (int, float)):
        return [[0.0, shape], [length, shape]]
    if isinstance(shape, tuple):
        _, base, amp, cycles, phase = shape
        n = steps * cycles
        return [[round(length * i / n, 4), round(base + amp * math.sin(2 * math.pi * (i / steps + phase)), 4)]
                for i in range(n + 1)]
    return [[round(length * t, 4), v] for t, v in shape]


def clip(length, channels, pose, loop=True):
    # Every clip of a layer keys all of the layer's channels, so nothing keeps the last state's pose.
    curves = []
    for c in channels:
        path, prop, rest = CHANNELS[c]
        curves.append({"path": path, "property": prop, "keys": keys(pose.get(c, rest), length)})
    doc = {"length": length, "curves": curves}
    if loop:
        doc["wrapMode"] = "Loop"
    return doc


def state(name, length, pose, channels=BODY, loop=True, **extra):
    s = {"name": name, "clip": clip(length, channels, pose, loop)}
    s.update(extra)
    return s


def cond(parameter, mode="If", threshold=0):
    return {"parameter": parameter, "mode": mode, "threshold": threshold}


def go(frm, to, *conditions, duration=0.15, exit_time=None):
    t = {"from": frm, "to": to, "conditions": list(conditions), "duration": duration}
    if exit_time is not None:
        t.update({"hasExitTime": True, "exitTime": exit_time})
    return t


def locomotion_states():
    walk_bob = sway(HIPS_Y + 0.012, 0.012, 2, 0.125)
    return [
        state("Idle", 2.4, {"hy": sway(HIPS_Y, 0.008), "nx": sway(0, 3), "laz": sway(-5, 2), "raz": sway(5, 2)}),
        state("IdleLook", 3.0, {"ny": [(0, 0), (0.25, 50), (0.45, 50), (0.7, -50), (0.85, -50), (1, 0)],
                                "laz": -5, "raz": 5}, loop=False),
        state("Walk", 0.8, {"llx": sway(0, 28), "rlx": sway(0, -28), "lax": sway(0, -24), "rax": sway(0, 24),
                            "laz": -6, "raz": 6, "hy": walk_bob, "hr": sway(0, 5)}, speedParameter="Speed"),
        state("Run", 0.5, {"llx": sway(-5, 45), "rlx": sway(-5, -45), "lax": sway(-25, -40),
                           "rax": sway(-25, 40), "laz": -10, "raz": 10, "hx": 14,
                           "hy": sway(HIPS_Y + 0.03, 0.03, 2, 0.125), "hr": sway(0, 8)}, speedParameter="Speed"),
        state("Turn", 0.6, {"llx": sway(0, 14), "rlx": sway(0, -14), "hr": sway(0, 6), "hy": walk_bob,
                            "laz": -6, "raz": 6}),
        state("StrafeRight", 0.7, {"llz": sway(-10, 10), "rlz": sway(10, 10), "hz": -6, "hy": walk_bob,
                                   "laz": -12, "raz": 12}, speedParameter="strafe"),
        state("StrafeLeft", 0.7, {"llz": sway(-10, 10), "rlz": sway(10, 10), "hz": 6, "hy": walk_bob,
                                  "laz": -12, "raz": 12}, speed=-1, speedParameter="strafe"),
        state("Fall", 0.6, {"laz": sway(-140, 15, 2), "raz": sway(140, 15, 2), "llx": sway(20, 10),
                            "rlx": sway(-10, -10), "nx": -10}),
        state("TK_IP_jump", 0.9, {"hy": [(0, HIPS_Y), (0.2, HIPS_Y - 0.12), (0.45, HIPS_Y + 0.05), (1, HIPS_Y)],
                                  "lax": [(0, 0), (0.2, 40), (0.45, -160), (1, -20)],
                                  "rax": [(0, 0), (0.2, 40), (0.45, -160), (1, -20)],
                                  "llx": [(0, 0), (0.45, -35), (1, 0)], "rlx": [(0, 0), (0.45, -20), (1, 0)]},
              loop=False),
        state("TK_IP_runjump", 0.8, {"llx": [(0, 0), (0.35, -55), (1, -10)], "rlx": [(0, 0), (0.35, 45), (1, 10)],
                                     "lax": [(0, 0), (0.35, 55), (1, 10)], "rax": [(0, 0), (0.35, -70), (1, -10)],
                                     "hx": [(0, 0), (0.35, 18), (1, 6)]}, loop=False),
    ]


def locomotion_transitions():
    moving = cond("walk", "NotEqual")

    def leave_still(s):
        return [go(s, "Fall", cond("grounded", "IfNot")),
                go(s, "Run", moving, cond("run")), go(s, "Walk", moving, cond("run", "IfNot")),
                go(s, "Turn", cond("turn", "NotEqual")),
                go(s, "StrafeRight", cond("strafe", "Greater")), go(s, "StrafeLeft", cond("strafe", "Less"))]
    t = leave_still("Idle") + leave_still("IdleLook")
    t += [go("Idle", "IdleLook", cond("idle", "Equals"), duration=0.3), go("IdleLook", "Idle", exit_time=1.0)]
    for s in ("Walk", "Run", "Turn", "StrafeRight", "StrafeLeft"):
        t.append(go(s, "Fall", cond("grounded", "IfNot")))
    t += [go("Walk", "Run", cond("run")), go("Run", "Walk", cond("run", "IfNot")),
          go("Walk", "Idle", cond("walk", "Equals")), go("Run", "Idle", cond("walk", "Equals"))]
    t += [go("Turn", "Walk", moving), go("Turn", "Idle", cond("turn", "Equals"))]
    for s in ("StrafeRight", "StrafeLeft"):
        t += [go(s, "Walk", moving), go(s, "Idle", cond("strafe", "Equals"))]
    t += [go("Fall", "Idle", cond("grounded"), duration=0.1)]
    for s in ("TK_IP_jump", "TK_IP_runjump"):
        t += [go(s, "Fall", cond("grounded", "IfNot"), exit_time=1.0), go(s, "Idle", cond("grounded"), exit_time=1.0)]
    return t


# Upper-body poses the animation tester's keys call up: (state, parameter, length, pose).
GESTURES = [
    ("Defense_Left", "Defense_Left", 1.0, {"lax": sway(-100, 3, 2), "laz": 40, "nx": 12}),
    ("Defense_Right", "Defense_Right", 1.0, {"rax": sway(-100, 3, 2), "raz": -40, "nx": 12}),
    ("Defense_All", "Defense_All", 1.0, {"lax": sway(-100, 3, 2), "laz": 40, "rax": sway(-100, 3, 2, 0.5),
                                         "raz": -40, "nx": 15}),
    ("Swim", "Swim", 1.4, {"lax": sway(-90, 30), "laz": sway(-40, 40, 1, 0.25), "rax": sway(-90, 30),
                           "raz": sway(40, -40, 1, 0.25), "nx": sway(-10, 5)}),
    ("ZeroGravity1", "ZeroGravity1", 4.0, {"laz": sway(-70, 15), "raz": sway(70, 15, 1, 0.25),
                                           "nx": sway(-10, 8), "nz": sway(0, 6)}),
    ("ZeroGravity2", "ZeroGravity2", 4.0, {"laz": sway(-100, 10), "raz": sway(100, -10), "lax": sway(0, 30),
                                           "rax": sway(0, -30), "nz": sway(0, 10)}),
    ("Hands", "Hands", 1.2, {"laz": sway(-160, 8), "raz": sway(160, -8)}),
    ("Talk_1", "Talk_1", 1.6, {"rax": sway(-35, 12, 2), "raz": 15, "nx": sway(0, 5, 2)}),
    ("Talk_2", "Talk_2", 1.6, {"lax": sway(-30, 10), "rax": sway(-30, 10, 1, 0.5), "laz": -20, "raz": 20,
                               "ny": sway(0, 10)}),
    ("PushLeftHand", "PushLeftHand", 0.8, {"lax": sway(-80, 10)}),
    ("PushRightHand", "PushRightHand", 0.8, {"rax": sway(-80, 10)}),
    ("PushAllHands", "PushAllHands", 0.8, {"lax": sway(-80, 10), "rax": sway(-80, 10)}),
    ("ComeHere_Left", "ComeHere_Left", 1.0, {"lax": sway(-60, 25, 2), "laz": -30, "nz": 8}),
    ("ComeHere_Right", "ComeHere_Right", 1.0, {"rax": sway(-60, 25, 2), "raz": 30, "nz": -8}),
    ("Cheer", "Jump", 0.6, {"laz": sway(-150, 12, 2), "raz": sway(150, -12, 2), "nx": -15}),
    ("Heart", "Heart", 2.0, {"laz": -150, "raz": 150, "lax": -20, "rax": -20, "nz": sway(0, 6)}),
    ("NoNoNo", "NoNoNo", 1.2, {"ny": sway(0, 30, 3), "rax": -80, "raz": sway(0, 20, 3)}),
    ("Hello_1", "Hello_1", 1.0, {"raz": sway(140, 20, 2)}),
    ("Hello_2", "Hello_2", 1.0, {"laz": sway(-140, 20, 2), "raz": sway(140, -20, 2)}),
    ("Show_Finger", "Show_Finger", 1.5, {"rax": sway(-90, 2), "nx": -5}),
    ("IdleImproved", "IdleImproved", 2.0, {"laz": sway(-165, 5), "raz": sway(165, -5), "nx": sway(-20, 4)}),
]
# One swing per click, picked by the attack number Tab cycles through.
ATTACKS = [
    {"rax": [(0, 0), (0.3, -95), (1, 0)]},
    {"lax": [(0, 0), (0.3, -95), (1, 0)]},
    {"lax": [(0, 0), (0.35, -170), (0.6, -60), (1, 0)], "rax": [(0, 0), (0.35, -170), (0.6, -60), (1, 0)]},
    {"rax": [(0, 20), (0.4, -150), (1, 0)], "raz": 20},
    {"laz": [(0, 0), (0.4, -90), (1, 0)], "raz": [(0, 0), (0.4, 90), (1, 0)], "ny": [(0, 0), (0.4, 25), (1, 0)]},
]


def gesture_layer():
    states = [{"name": "Rest"}]
    transitions = []
    for i, pose in enumerate(ATTACKS, 1):
        name = "Attack_%d" % i
        states.append(state(name, 0.5, pose, UPPER, loop=False))
        transitions += [go("Rest", name, cond("Attack_Btn"), cond("Attack", "Equals", i), duration=0.05),
                        go(name, "Rest", exit_time=1.0, duration=0)]
    for name, param, length, pose in GESTURES:
        states.append(state(name, length, pose, UPPER))
        transitions += [go("Rest", name, cond(param), duration=0.2), go(name, "Rest", cond(param, "IfNot"), duration=0)]
    return {"name": "Gestures", "weight": 1, "defaultState": "Rest", "states": states, "transitions": transitions}


def walker_controller():
    bools = ["Hands", "Attack_Btn", "Talk_1", "Talk_2", "PushLeftHand", "PushRightHand", "PushAllHands",
             "ComeHere_Left", "ComeHere_Right", "Jump", "Defense_Left", "Defense_Right", "Defense_All", "Heart",
             "NoNoNo", "Hello_1", "Hello_2", "Show_Finger", "IdleImproved", "Swim", "ZeroGravity1",
             "ZeroGravity2", "grounded", "run"]
    params = [{"name": b, "type": "Bool"} for b in bools]
    params += [{"name": "Attack", "type": "Int", "default": 1}, {"name": "idle", "type": "Int", "default": 1}]
    params += [{"name": f, "type": "Float"} for f in ("Speed", "walk", "turn", "strafe")]
    return {"parameters": params, "layers": [
        {"name": "Base Layer", "defaultState": "Idle", "states": locomotion_states(),
         "transitions": locomotion_transitions()},
        gesture_layer()]}


def crowd_controller(first, second, loops):
    # Two moods that take turns by exit time: the crowd has nothing driving parameters.
    (a, alen, apose), (b, blen, bpose) = first, second
    return {"parameters": [], "layers": [{"name": "Base Layer", "defaultState": a,
                                          "states": [state(a, alen, apose), state(b, blen, bpose)],
                                          "transitions": [go(a, b, exit_time=float(loops), duration=0.3),
                                                          go(b, a, exit_time=2.0, duration=0.3)]}]}


CROWD_CONTROLLERS = {
    # The crowd's own: breathes, now and then looks about.
    "demo/crowd.controller": crowd_controller(
        ("Idle", 2.4, {"hy": sway(HIPS_Y, 0.01), "nx": sway(0, 3), "laz": sway(-5, 2), "raz": sway(5, 2)}),
        ("LookAround", 1.5, {"ny": sway(0, 45), "laz": -5, "raz": 5}), 2),
    # Given to the first half: sways from foot to foot and waves.
    "demo/sway.controller": crowd_controller(
        ("Sway", 2.0, {"hz": sway(0, 5), "llz": sway(0, -4), "rlz": sway(0, -4), "laz": sway(-8, 5),
                       "raz": sway(8, 5), "nz": sway(0, -4)}),
        ("Wave", 1.0, {"raz": sway(145, 20, 2), "nz": 8, "hz": -3}), 2),
    # Given to the second half: bounces on the spot and cheers.
    "demo/bounce.controller": crowd_controller(
        ("Bounce", 0.6, {"hy": sway(HIPS_Y + 0.03, 0.03, 1, 0.75), "lax": sway(-20, 15), "rax": sway(-20, 15),
                         "nx": sway(0, 6)}),
        ("Cheer", 0.8, {"laz": sway(-150, 15, 2), "raz": sway(150, -15, 2), "hy": sway(HIPS_Y + 0.04, 0.04, 2, 0.75),
                        "nx": -12}), 4),
}


def animator(controller):
    return {"type": "Animator", "fields": {"runtimeAnimatorController": {"asset": controller}}}


def crowd_member(name, body):
    # Height 1.2 to the walker's 1.4; upright, so being pushed about in the doorway never topples one.
    return {"name": name, "active": False, "transform": {"position": [0, -20, 0]},
            "components": [
                {"type": "CapsuleCollider", "fields": {"center": [0, 0.6, 0], "radius": 0.25, "height": 1.2}},
                {"type": "Rigidbody", "fields": {"mass": 1, "constraints": 112}},
                animator("demo/crowd.controller")],
            "children": [figure(body, "demo/clay", 1.2 / FIGURE_HEIGHT)]}


CROWD = [("Red", "demo/line"), ("Gold", "demo/gold"), ("Mint", "demo/mint"), ("Plum", "demo/plum"),
         ("Stand-in", "demo/floor")]


def walker():
    return {"name": "Walker", "transform": {"position": [0, 0.05, 0]}, "components": [
        {"type": "CapsuleCollider", "fields": {"center": [0, 0.7, 0], "radius": 0.3, "height": 1.4}},
        {"type": "Rigidbody", "fields": {"mass": 1, "constraints": 112}},
        animator("demo/walker.controller"),
        {"type": "charactermove", "fields": {"anim": {"ref": "Walker"}, "rigid": {"ref": "Walker"},
                                             "trans": {"ref": "Walker"}}},
        {"type": "PlayerKey", "fields": {"anim": {"ref": "Walker"}}}],
        "children": [figure("demo/denim", "demo/clay", 1.0)]}


def characters():
    return {"format": "scene",
            "//": "Character demos: walk with WASD (Shift runs, Q/E step aside, space jumps); A/D or the mouse "
                  "turn the view; the other letter keys, Tab and the mouse button play gestures.",
            "objects": [
                {"name": "Main Camera", "tag": "MainCamera",
                 "transform": {"position": [0, 3, -7], "rotation": [18, 0, 0]},
                 "components": [{"type": "Camera", "fields": {"fieldOfView": 55,
                                                              "backgroundColor": [0.6, 0.8, 0.95, 1]}},
                                {"type": "camerarotate"}]},
                light(), floor(20), walker(),
                {"name": "Crowd", "children": [crowd_member(n, m) for n, m in CROWD]},
                {"name": "Door", "transform": {"position": [0, 0.1, 6], "rotation": [0, 180, 0]},
                 "components": [{"type": "SPAWNER", "fields": {
                     "characters": [{"ref": "Crowd/" + n} for n, _ in CROWD],
                     "F_anim": {"asset": "demo/sway.controller"}, "M_anim": {"asset": "demo/bounce.controller"},
                     "randomTime": 2, "deviation": 30}}]},
                {"name": "Pit", "transform": {"position": [0, -3, 0]},
                 "components": [{"type": "BoxCollider", "fields": {"isTrigger": True, "size": [60, 1, 60]}},
                                {"type": "DESTROYER"}]}]}


def write_characters():
    mc.mat("resources/demo/ink.mat", [0.12, 0.1, 0.12, 1], gloss=0.6)
    mc.mat("resources/demo/mint.mat", [0.45, 0.85, 0.7, 1], gloss=0.4)
    mc.mat("resources/demo/plum.mat", [0.55, 0.35, 0.75, 1], gloss=0.4)
    mc.mat("resources/demo/denim.mat", [0.3, 0.45, 0.75, 1], gloss=0.3)
    mc.save("resources/demo/walker.controller", walker_controller())
    for rel, doc in CROWD_CONTROLLERS.items():
        mc.save("resources/" + rel, doc)
    mc.save("scenes/demo/characters.json", characters())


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
    write_characters()
    mc.save("scenes/demo/first_person.json", first_person())


if __name__ == "__main__":
    main()
