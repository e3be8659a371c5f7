#!/usr/bin/env python3
"""Generates the customers and what the studio shows around them: four customer bundles (a skinned, rigged
figure each, with its own animator controller and clips), the speech bubble and its emotion sprites, the
portrait, the VIP prop, the turntable, the to-do board, and the customer stage of the studio scene.

make_content.py imports this module for the studio and main scene parts; run on its own it writes the
bundles and templates. Run from the repository root: python3 tools/contentgen/make_customers.py
Everything it writes is deterministic, so the output can be committed and reviewed."""

import json
import math
import os
import re
import struct
import sys
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CONTENT = os.path.join(ROOT, "content")
BUNDLES = os.path.join(CONTENT, "streaming", "AssetBundles", "android")


def save(rel, doc):
    path = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------- texts

TEXTS = [
    ("bye", "Thank you, bye!"),
    ("hulk_request", "Make me look mighty!"),
    ("hulk_todo", "SCULPT A MIGHTY GREEN HEAD"),
    ("hulk_title", "SHAPE THE HEAD"),
    ("loop_request", "Surprise me with something nice!"),
    ("loop_todo", "SCULPT A NEW HEAD"),
]


def varint(n):
    out = bytearray()
    while True:
        b, n = n & 0x7F, n >> 7
        out.append(b | 0x80 if n else b)
        if not n:
            return bytes(out)


def write_texts():
    """Adds the stage's texts to the global table and rebuilds its binary form from the text form."""
    path = os.path.join(CONTENT, "resources", "lockit", "global.txt")
    with open(path) as f:
        text = f.read()
    keys = {line.split(";", 1)[0] for line in text.split("\n") if ";" in line}
    for k, v in TEXTS:
        if k not in keys:
            text += "%s;%s\n" % (k, v)
    with open(path, "w") as f:
        f.write(text)
    out, n = bytearray(), 0
    for line in [l for l in text.split("\n") if l.strip()][1:]:
        k, v = line.split(";", 1)
        kb, vb = re.sub(r"_v\d+$", "", k).encode(), v.replace("\\n", "\n").encode()
        out += varint(len(kb)) + kb + varint(len(vb)) + vb
        n += 1
    with open(path[:-4] + "_english_bin", "wb") as f:
        f.write(struct.pack("<I", n) + bytes(out))


# ---------------------------------------------------------------- pictures

def write_png(path, w, h, pixel):
    """pixel(x, y) -> (r, g, b, a) bytes, y from the top."""
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            rows.extend(pixel(x, y))
    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def smooth(d, edge=1.5):
    """Coverage 0..1 of a signed distance (negative inside), anti-aliased over `edge` pixels."""
    return max(0.0, min(1.0, 0.5 - d / edge))


def blend(dst, src, a):
    return tuple(dst[i] * (1 - a) + src[i] * a for i in range(3)), max(dst[3], a)


def face_png(path, mood):
    """An emoji face: yellow disc, eyes, and a mouth by mood."""
    S = 128
    c = S / 2

    def px(x, y):
        fx, fy = x + 0.5 - c, y + 0.5 - c
        disc = math.hypot(fx, fy) - 56
        col, a = blend((0, 0, 0, 0.0), (40, 30, 20), smooth(disc - 4))
        col, a = blend(col + (a,), (255, 206, 64), smooth(disc))
        for ex in (-20, 20):
            eye = math.hypot(fx - ex, (fy + 14) * 0.7) - 7
            col, a = blend(col + (a,), (60, 40, 30), smooth(eye))
        if mood == "happy":
            r = math.hypot(fx, fy - 4) - 30
            m = max(abs(r) - 4, -(fy - 8))
        elif mood == "unhappy":
            r = math.hypot(fx, fy - 48) - 26
            m = max(abs(r) - 4, fy - 30)
        elif mood == "neutral":
            m = max(abs(fy - 22) - 4, abs(fx) - 20)
        else:  # idle: a small round mouth
            m = math.hypot(fx, fy - 22) - 7
        col, a = blend(col + (a,), (120, 50, 40), smooth(m))
        if mood == "happy":
            for ex in (-36, 36):
                cheek = math.hypot(fx - ex, fy - 8) - 8
                col, a = blend(col + (a,), (255, 140, 120), smooth(cheek) * 0.6)
        return bytes(int(v + 0.5) for v in col) + bytes([int(a * 255 + 0.5)])

    write_png(path, S, S, px)


def rounded_png(path, w, h, radius, fill, border=None, bw=0):
    def px(x, y):
        fx, fy = x + 0.5, y + 0.5
        qx = max(abs(fx - w / 2) - (w / 2 - radius), 0)
        qy = max(abs(fy - h / 2) - (h / 2 - radius), 0)
        d = math.hypot(qx, qy) - radius
        a = smooth(d)
        col = fill
        if border and bw > 0:
            col, _ = blend(border + (1,), fill, smooth(d + bw))
        return bytes(int(v + 0.5) for v in col[:3]) + bytes([int(a * (fill[3] if len(fill) > 3 else 255) + 0.5)])
    write_png(path, w, h, px)


def sprite(rel_png, name):
    save(rel_png[:-4] + ".sprite", {"texture": os.path.basename(rel_png)})
    return name


def portrait_png(path, skin, hair):
    """A level's order: a head on a warm card."""
    S = 128

    def px(x, y):
        fx, fy = x + 0.5 - 64, y + 0.5 - 64
        col, a = (250, 236, 210), 1.0
        head = math.hypot(fx / 38, (fy + 2) / 46) - 1
        col, _ = blend(col + (a,), skin, smooth(head * 40))
        hair_d = max(math.hypot(fx / 40, (fy + 16) / 40) - 1, fy + 26)
        col, _ = blend(col + (a,), hair, smooth(hair_d * 40))
        brow = max(abs(fy + 8) - 3, abs(fx) - 26)
        col, _ = blend(col + (a,), (40, 70, 30), smooth(brow))
        for ex in (-14, 14):
            col, _ = blend(col + (a,), (25, 25, 25), smooth(math.hypot(fx - ex, fy - 2) - 4))
        mouth = max(abs(fy - 24) - 3, abs(fx) - 14)
        col, _ = blend(col + (a,), (50, 80, 40), smooth(mouth))
        return bytes(int(v + 0.5) for v in col) + bytes([255])

    write_png(path, S, S, px)


def write_pictures():
    base = "resources/stage/emotions/"
    for mood in ("happy", "neutral", "unhappy", "idle"):
        face_png(os.path.join(CONTENT, base + mood + ".png"), mood)
        sprite(base + mood + ".png", mood)
    # A second happy face keeps consecutive bubbles from looking the same.
    face_png(os.path.join(CONTENT, base + "happy2.png"), "happy")
    sprite(base + "happy2.png", "happy2")
    rounded_png(os.path.join(CONTENT, "resources/stage/bubble.png"), 96, 96, 36, (255, 255, 255, 255),
                (70, 60, 90), 4)
    save("resources/stage/bubble.sprite", {"texture": "bubble.png"})
    rounded_png(os.path.join(CONTENT, "resources/stage/board.png"), 96, 96, 20, (46, 70, 60, 255),
                (150, 100, 60), 6)
    save("resources/stage/board.sprite", {"texture": "board.png"})


# ---------------------------------------------------------------- figures

def vsub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def vcross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def vdot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


class Mesh:
    def __init__(self):
        self.pos, self.nrm, self.col, self.joint, self.tris = [], [], [], [], []

    def add(self, verts, normals, tris, color, joint):
        base = len(self.pos)
        self.pos += verts
        self.nrm += normals
        self.col += [color] * len(verts)
        self.joint += [joint] * len(verts)
        for t in tris:
            a, b, c = (base + k for k in t)
            # Front faces: cross(b - a, c - a) points along the normal (engine convention).
            n = vcross(vsub(self.pos[b], self.pos[a]), vsub(self.pos[c], self.pos[a]))
            if vdot(n, self.nrm[a]) < 0:
                b, c = c, b
            self.tris.append((a, b, c))


def ellipsoid(center, radii, lon=14, lat=9):
    verts, normals, tris = [], [], []
    for i in range(lat + 1):
        th = math.pi * i / lat
        for j in range(lon + 1):
            ph = 2 * math.pi * j / lon
            d = (math.sin(th) * math.cos(ph), math.cos(th), math.sin(th) * math.sin(ph))
            verts.append(tuple(center[k] + radii[k] * d[k] for k in range(3)))
            n = (d[0] / radii[0], d[1] / radii[1], d[2] / radii[2])
            l = math.sqrt(vdot(n, n)) or 1
            normals.append((n[0] / l, n[1] / l, n[2] / l))
    row = lon + 1
    for i in range(lat):
        for j in range(lon):
            a = i * row + j
            b, c, e = a + row, a + 1, a + row + 1
            if i > 0:
                tris.append((a, c, b))
            if i < lat - 1:
                tris.append((c, e, b))
    return verts, normals, tris


def box(center, size):
    verts, normals, tris = [], [], []
    hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
    for axis in range(3):
        for sgn in (-1, 1):
            n = [0, 0, 0]
            n[axis] = sgn
            u = [0, 0, 0]
            v = [0, 0, 0]
            u[(axis + 1) % 3] = 1
            v[(axis + 2) % 3] = 1
            base = len(verts)
            for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                p = [center[k] + n[k] * (hx, hy, hz)[k] + a * u[k] * (hx, hy, hz)[k] + b * v[k] * (hx, hy, hz)[k]
                     for k in range(3)]
                verts.append(tuple(p))
                normals.append(tuple(float(x) for x in n))
            tris += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    return verts, normals, tris


def limb(top, bottom, r_top, r_bottom, seg=10):
    """A tapered tube from top to bottom (both on the same vertical line), capped at both ends."""
    verts, normals, tris = [], [], []
    for k, (p, r) in enumerate(((top, r_top), (bottom, r_bottom))):
        for j in range(seg + 1):
            ph = 2 * math.pi * j / seg
            d = (math.cos(ph), 0.0, math.sin(ph))
            verts.append((p[0] + d[0] * r, p[1], p[2] + d[2] * r))
            normals.append(d)
    for j in range(seg):
        a, c = j, j + 1
        b, e = a + seg + 1, c + seg + 1
        tris += [(a, c, b), (c, e, b)]
    for p, r, up in ((top, r_top, 1.0), (bottom, r_bottom, -1.0)):
        centre = len(verts)
        verts.append(p)
        normals.append((0.0, up, 0.0))
        ring = len(verts)
        for j in range(seg + 1):
            ph = 2 * math.pi * j / seg
            verts.append((p[0] + math.cos(ph) * r, p[1], p[2] + math.sin(ph) * r))
            normals.append((0.0, up, 0.0))
        for j in range(seg):
            tris.append((centre, ring + j, ring + j + 1))
    return verts, normals, tris


# Bones, parent first. Positions are in the figure's own space at bind (feet on y = 0, facing +Z);
# the neck and hands carry the rig prefix the stage looks them up by.
def skeleton(p, h):
    """p: rig prefix ("TP" or "TK"); h: proportions."""
    hip = h["leg"] + 0.05
    chest = hip + h["torso"] * 0.45
    neck = hip + h["torso"]
    sx = h["shoulder"]
    return [
        ("Hips", None, (0, hip, 0)),
        ("Spine", "Hips", (0, hip + 0.12, 0)),
        ("Chest", "Spine", (0, chest, 0)),
        (p + " Neck", "Chest", (0, neck, 0)),
        (p + " L UpperArm", "Chest", (-sx, neck - 0.05, 0)),
        (p + " L Forearm", p + " L UpperArm", (-sx, neck - 0.05 - h["arm"] * 0.5, 0)),
        (p + " L Hand", p + " L Forearm", (-sx, neck - 0.05 - h["arm"], 0)),
        (p + " R UpperArm", "Chest", (sx, neck - 0.05, 0)),
        (p + " R Forearm", p + " R UpperArm", (sx, neck - 0.05 - h["arm"] * 0.5, 0)),
        (p + " R Hand", p + " R Forearm", (sx, neck - 0.05 - h["arm"], 0)),
        ("L Thigh", "Hips", (-h["hipw"], hip, 0)),
        ("L Shin", "L Thigh", (-h["hipw"], hip - h["leg"] * 0.5, 0)),
        ("R Thigh", "Hips", (h["hipw"], hip, 0)),
        ("R Shin", "R Thigh", (h["hipw"], hip - h["leg"] * 0.5, 0)),
    ]


NECK_TURNED = {"TP Neck", "TK Neck"}


def build_figure(c):
    h, p = c["shape"], c["rig"]
    bones = skeleton(p, h)
    index = {b[0]: i for i, b in enumerate(bones)}
    at = {b[0]: b[2] for b in bones}
    m = Mesh()
    skin, shirt, pants, hair, shoe = c["skin"], c["shirt"], c["pants"], c["hair"], (0.15, 0.12, 0.12, 1)
    hip, neck = at["Hips"][1], at[p + " Neck"][1]
    w = h["width"]
    # Body: pelvis on the hips, belly on the spine, chest on the chest.
    m.add(*ellipsoid((0, hip + 0.02, 0), (w * 0.95, 0.13, w * 0.62)), pants, index["Hips"])
    m.add(*ellipsoid((0, hip + 0.2, 0), (w * 0.92, 0.2, w * 0.6)), shirt, index["Spine"])
    m.add(*ellipsoid((0, (at["Chest"][1] + neck) / 2 + 0.02, 0), (w, (neck - at["Chest"][1]) / 2 + 0.08,
                                                                   w * 0.62)), shirt, index["Chest"])
    # Head on the neck bone, so turning the neck turns the face; eyes and nose show where it looks.
    hr = h["head"]
    hc = (0, neck + 0.06 + hr, 0)
    nk = index[p + " Neck"]
    m.add(*limb((0, neck + 0.1, 0), (0, neck - 0.04, 0), 0.055, 0.065), skin, nk)
    m.add(*ellipsoid(hc, (hr * 0.9, hr, hr * 0.95), 18, 12), skin, nk)
    for ex in (-0.042, 0.042):
        m.add(*ellipsoid((ex * hr / 0.12, hc[1] + 0.02, hr * 0.85), (0.018, 0.024, 0.012), 8, 6), (0.1, 0.1, 0.15, 1), nk)
    m.add(*ellipsoid((0, hc[1] - 0.02, hr * 0.95), (0.02, 0.03, 0.03), 8, 6), skin, nk)
    m.add(*ellipsoid((0, hc[1] - 0.065, hr * 0.86), (0.035, 0.012, 0.01), 8, 6), (0.6, 0.2, 0.2, 1), nk)
    style = c["hairStyle"]
    if style == "bob":
        m.add(*ellipsoid((0, hc[1] + 0.03, -0.015), (hr * 1.0, hr * 0.95, hr * 0.98), 18, 12), hair, nk)
    elif style == "bun":
        m.add(*ellipsoid((0, hc[1] + 0.05, -0.02), (hr * 0.95, hr * 0.85, hr * 0.95), 18, 12), hair, nk)
        m.add(*ellipsoid((0, hc[1] + hr + 0.04, -0.03), (0.06, 0.06, 0.06)), hair, nk)
    elif style == "mohawk":
        m.add(*box((0, hc[1] + hr * 0.9, -0.01), (0.05, 0.12, hr * 1.8)), hair, nk)
    elif style == "chef":
        m.add(*limb((0, hc[1] + hr + 0.16, 0), (0, hc[1] + hr * 0.55, 0), hr * 1.05, hr * 0.9, 16),
              (0.97, 0.97, 0.97, 1), nk)
        m.add(*ellipsoid((0, hc[1] + hr + 0.17, 0), (hr * 1.15, 0.06, hr * 1.15)), (0.97, 0.97, 0.97, 1), nk)
    # Arms and hands.
    for side in ("L", "R"):
        up, fo, ha = (at["%s %s %s" % (p, side, n)] for n in ("UpperArm", "Forearm", "Hand"))
        m.add(*limb(up, fo, h["armr"], h["armr"] * 0.85), shirt, index["%s %s UpperArm" % (p, side)])
        m.add(*limb(fo, ha, h["armr"] * 0.85, h["armr"] * 0.7), skin, index["%s %s Forearm" % (p, side)])
        m.add(*ellipsoid((ha[0], ha[1] - 0.04, ha[2]), (0.045, 0.055, 0.035)), skin, index["%s %s Hand" % (p, side)])
        th, sh = at[side + " Thigh"], at[side + " Shin"]
        m.add(*limb(th, sh, h["legr"], h["legr"] * 0.85), pants, index[side + " Thigh"])
        m.add(*limb(sh, (sh[0], 0.06, 0), h["legr"] * 0.8, h["legr"] * 0.65), pants, index[side + " Shin"])
        m.add(*box((sh[0], 0.035, 0.04), (0.1, 0.07, 0.22)), shoe, index[side + " Shin"])
    return bones, m


def write_figure_gltf(path, bones, m):
    def mir(v):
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

    pos = [mir(v) for v in m.pos]
    mn = [min(v[i] for v in pos) for i in range(3)]
    mx = [max(v[i] for v in pos) for i in range(3)]
    ipos = add(b"".join(struct.pack("<3f", *v) for v in pos), 5126, len(pos), "VEC3", 34962, (mn, mx))
    inrm = add(b"".join(struct.pack("<3f", *mir(v)) for v in m.nrm), 5126, len(pos), "VEC3", 34962)
    icol = add(b"".join(struct.pack("<4f", *c) for c in m.col), 5126, len(pos), "VEC4", 34962)
    ij = add(b"".join(struct.pack("<4H", j, 0, 0, 0) for j in m.joint), 5123, len(pos), "VEC4", 34962)
    iw = add(b"".join(struct.pack("<4f", 1, 0, 0, 0) for _ in m.joint), 5126, len(pos), "VEC4", 34962)
    flat = [k for t in m.tris for k in t]
    iidx = add(b"".join(struct.pack("<H", k) for k in flat), 5123, len(flat), "SCALAR", 34963)
    # Inverse bind matrices (column-major): a translation, and for the neck the half turn it has at bind
    # (mirrored in x like everything else: a turn about y keeps its matrix under the mirror).
    ibm = b""
    for name, _, p in bones:
        q = mir(p)
        if name in NECK_TURNED:
            # inverse(T(q) * Ry(180)) = Ry(180) * T(-q)
            ibm += struct.pack("<16f", -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, q[0], -q[1], q[2], 1)
        else:
            ibm += struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -q[0], -q[1], -q[2], 1)
    iibm = add(ibm, 5126, len(bones), "MAT4")
    nodes = [{"name": "Body", "mesh": 0, "skin": 0}]
    index = {b[0]: i for i, b in enumerate(bones)}
    for name, parent, p in bones:
        pp = bones[index[parent]][2] if parent else (0, 0, 0)
        node = {"name": name, "translation": list(mir(vsub(p, pp)))}
        kids = [1 + i for i, b in enumerate(bones) if b[1] == name]
        if kids:
            node["children"] = kids
        nodes.append(node)
    doc = {
        "asset": {"version": "2.0", "generator": "sculpt studio contentgen"},
        "scene": 0, "scenes": [{"nodes": [0, 1]}], "nodes": nodes,
        "meshes": [{"name": "Body", "primitives": [{"attributes": {
            "POSITION": ipos, "NORMAL": inrm, "COLOR_0": icol, "JOINTS_0": ij, "WEIGHTS_0": iw}, "indices": iidx}]}],
        "skins": [{"inverseBindMatrices": iibm, "joints": list(range(1, len(bones) + 1))}],
        "buffers": [{"byteLength": len(buf), "uri": os.path.basename(path)[:-5] + ".bin"}],
        "bufferViews": views, "accessors": accessors,
    }
    with open(path[:-5] + ".bin", "wb") as f:
        f.write(bytes(buf))
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


# ---------------------------------------------------------------- motion

def bone_paths(bones):
    parent = {b[0]: b[1] for b in bones}
    def path(n):
        return n if parent[n] is None else path(parent[n]) + "/" + n
    return {b[0]: path(b[0]) for b in bones}


def curve(path, prop, keys):
    return {"path": path, "property": prop, "keys": [[round(t, 4), round(v, 4)] for t, v in keys]}


def wave(length, amp, phase=0.0, base=0.0, steps=8, harmonic=1):
    return [(length * i / steps, base + amp * math.sin(2 * math.pi * (harmonic * i / steps) + phase))
            for i in range(steps + 1)]


def hold(length, v):
    return [(0.0, v), (length, v)]


def clips_for(p, bones, c):
    P = bone_paths(bones)
    hip_y = dict((b[0], b[2]) for b in bones)["Hips"][1]
    arm = lambda s, n: P["%s %s %s" % (p, s, n)]
    e = c["energy"]
    clips = {}
    # A walk cycle: legs and arms swing against each other, the hips bob twice per cycle.
    L = 0.8
    clips["Walking"] = {"loop": True, "length": L, "curves": [
        curve(P["L Thigh"], "localEulerAngles.x", wave(L, 32)),
        curve(P["R Thigh"], "localEulerAngles.x", wave(L, 32, math.pi)),
        curve(P["L Shin"], "localEulerAngles.x", wave(L, 22, -1.2, 22)),
        curve(P["R Shin"], "localEulerAngles.x", wave(L, 22, math.pi - 1.2, 22)),
        curve(arm("L", "UpperArm"), "localEulerAngles.x", wave(L, 28, math.pi)),
        curve(arm("R", "UpperArm"), "localEulerAngles.x", wave(L, 28)),
        curve(arm("L", "Forearm"), "localEulerAngles.x", wave(L, 10, math.pi, -18)),
        curve(arm("R", "Forearm"), "localEulerAngles.x", wave(L, 10, 0, -18)),
        curve(P["Hips"], "localPosition.y", wave(L, 0.025, 0, hip_y + 0.01, 8, 2)),
        curve(P["Spine"], "localEulerAngles.y", wave(L, 6)),
    ]}
    # Idles: breathing, a look around with the shoulders, a wave.
    L = 2.4
    rest_arms = [curve(arm("L", "UpperArm"), "localEulerAngles.z", hold(L, -6)),
                 curve(arm("R", "UpperArm"), "localEulerAngles.z", hold(L, 6))]
    clips["Idle"] = {"loop": True, "length": L, "curves": rest_arms + [
        curve(P["Chest"], "localEulerAngles.x", wave(L, 2.5 * e)),
        curve(P["Spine"], "localEulerAngles.z", wave(L, 2.0 * e, 1.0)),
        curve(arm("L", "Forearm"), "localEulerAngles.x", wave(L, 4, 0, -10)),
        curve(arm("R", "Forearm"), "localEulerAngles.x", wave(L, 4, 1, -10))]}
    clips["IdleShift"] = {"loop": True, "length": 3.0, "curves": [
        curve(P["Hips"], "localEulerAngles.z", wave(3.0, 4 * e)),
        curve(P["Spine"], "localEulerAngles.y", wave(3.0, 14 * e, 0.5)),
        curve(arm("L", "UpperArm"), "localEulerAngles.z", wave(3.0, 6, 0, -10)),
        curve(arm("R", "UpperArm"), "localEulerAngles.z", wave(3.0, 6, 0, 10))]}
    clips["IdleWave"] = {"loop": True, "length": 1.6, "curves": [
        curve(arm("R", "UpperArm"), "localEulerAngles.z", [(0, 6), (0.3, 150), (1.3, 150), (1.6, 6)]),
        curve(arm("R", "Forearm"), "localEulerAngles.z", [(0, 0), (0.3, 20), (0.55, -20), (0.8, 20), (1.05, -20),
                                                          (1.3, 0), (1.6, 0)]),
        curve(arm("L", "UpperArm"), "localEulerAngles.z", hold(1.6, -6))]}
    # Reactions: a happy jump with the arms up, a shrug, a slump with a head shake.
    L = 0.9
    clips["Happy"] = {"loop": True, "length": L, "curves": [
        curve(P["Hips"], "localPosition.y", [(0, hip_y), (0.2, hip_y - 0.05), (0.45, hip_y + 0.14 * e),
                                             (0.7, hip_y - 0.03), (0.9, hip_y)]),
        curve(arm("L", "UpperArm"), "localEulerAngles.z", wave(L, 15, 0, -150)),
        curve(arm("R", "UpperArm"), "localEulerAngles.z", wave(L, 15, math.pi, 150)),
        curve(P["L Thigh"], "localEulerAngles.x", [(0, 0), (0.2, -25), (0.45, 0), (0.9, 0)]),
        curve(P["R Thigh"], "localEulerAngles.x", [(0, 0), (0.2, -25), (0.45, 0), (0.9, 0)]),
        curve(P["L Shin"], "localEulerAngles.x", [(0, 0), (0.2, 45), (0.45, 0), (0.9, 0)]),
        curve(P["R Shin"], "localEulerAngles.x", [(0, 0), (0.2, 45), (0.45, 0), (0.9, 0)])]}
    L = 2.0
    clips["Neutral"] = {"loop": True, "length": L, "curves": [
        curve(arm("L", "UpperArm"), "localEulerAngles.z", [(0, -6), (0.4, -40), (1.2, -40), (1.6, -6), (2.0, -6)]),
        curve(arm("R", "UpperArm"), "localEulerAngles.z", [(0, 6), (0.4, 40), (1.2, 40), (1.6, 6), (2.0, 6)]),
        curve(arm("L", "Forearm"), "localEulerAngles.x", [(0, -10), (0.4, -80), (1.2, -80), (1.6, -10), (2, -10)]),
        curve(arm("R", "Forearm"), "localEulerAngles.x", [(0, -10), (0.4, -80), (1.2, -80), (1.6, -10), (2, -10)]),
        curve(P["Chest"], "localEulerAngles.z", wave(L, 5))]}
    clips["Unhappy"] = {"loop": True, "length": L, "curves": [
        curve(P["Spine"], "localEulerAngles.x", hold(L, 14)),
        curve(P["Chest"], "localEulerAngles.y", wave(L, 18, 0, 0, 8, 2)),
        curve(arm("L", "UpperArm"), "localEulerAngles.z", hold(L, -2)),
        curve(arm("R", "UpperArm"), "localEulerAngles.z", hold(L, 2)),
        curve(P["Hips"], "localPosition.y", hold(L, hip_y - 0.03))]}
    clips["BackUnhappy"] = {"loop": True, "length": L, "curves": [
        curve(arm("L", "UpperArm"), "localEulerAngles.x", hold(L, -40)),
        curve(arm("R", "UpperArm"), "localEulerAngles.x", hold(L, -40)),
        curve(arm("L", "Forearm"), "localEulerAngles.y", hold(L, 80)),
        curve(arm("R", "Forearm"), "localEulerAngles.y", hold(L, -80)),
        curve(P["Chest"], "localEulerAngles.y", wave(L, 8))]}
    # Goodbye: a quick wave over the shoulder; refused: arms crossed with a shake; a laugh.
    clips["Bye"] = {"length": 0.75, "curves": [
        curve(arm("R", "UpperArm"), "localEulerAngles.z", [(0, 6), (0.2, 140), (0.6, 140), (0.75, 100)]),
        curve(arm("R", "Forearm"), "localEulerAngles.z", [(0, 0), (0.3, 25), (0.45, -25), (0.6, 25), (0.75, 0)])]}
    clips["Refused"] = {"length": 0.75, "curves": [
        curve(arm("L", "UpperArm"), "localEulerAngles.x", hold(0.75, -45)),
        curve(arm("R", "UpperArm"), "localEulerAngles.x", hold(0.75, -45)),
        curve(arm("L", "Forearm"), "localEulerAngles.y", hold(0.75, 85)),
        curve(arm("R", "Forearm"), "localEulerAngles.y", hold(0.75, -85)),
        curve(P["Spine"], "localEulerAngles.y", wave(0.75, 15, 0, 0, 8, 2))]}
    clips["M_laugh"] = {"loop": True, "length": 0.6, "curves": [
        curve(P["Spine"], "localEulerAngles.x", wave(0.6, 6, 0, -10)),
        curve(P["Hips"], "localPosition.y", wave(0.6, 0.02, 0, hip_y, 8, 2)),
        curve(arm("L", "UpperArm"), "localEulerAngles.x", hold(0.6, -30)),
        curve(arm("R", "UpperArm"), "localEulerAngles.x", hold(0.6, -30))]}
    return clips


# Every pose is written whole, so a cross-fade between any two states blends every bone.
def complete(clips, bones, p):
    rest = {}
    for name, parent, pos in bones:
        pp = dict((b[0], b[2]) for b in bones)[parent] if parent else (0, 0, 0)
        rest[name] = vsub(pos, pp)
    P = bone_paths(bones)
    for clip in clips.values():
        have = {(cv["path"], cv["property"]) for cv in clip["curves"]}
        L = clip["length"]
        for name in rest:
            for ax in "xyz":
                if (P[name], "localEulerAngles." + ax) not in have:
                    v = 180 if name in NECK_TURNED and ax == "y" else 0
                    clip["curves"].append(curve(P[name], "localEulerAngles." + ax, hold(L, v)))
        if (P["Hips"], "localPosition.y") not in have:
            clip["curves"].append(curve(P["Hips"], "localPosition.y", hold(L, rest["Hips"][1])))
    return clips


def controller(clips):
    states = []
    for name, clip in clips.items():
        doc = {"length": clip["length"], "curves": clip["curves"]}
        if clip.get("loop"):
            doc["wrapMode"] = "Loop"
        states.append({"name": name, "clip": doc})
    return {"parameters": [{"name": "mirror", "type": "Bool"}],
            "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": states}]}


CUSTOMERS = [
    {"name": "customer_hulk", "rig": "TK", "skin": (0.45, 0.72, 0.32, 1), "shirt": (0.45, 0.2, 0.55, 1),
     "pants": (0.3, 0.18, 0.4, 1), "hair": (0.1, 0.1, 0.08, 1), "hairStyle": "bob", "energy": 1.3,
     "shape": {"leg": 0.86, "torso": 0.62, "shoulder": 0.27, "width": 0.24, "head": 0.12, "arm": 0.56,
               "armr": 0.065, "legr": 0.08, "hipw": 0.11}},
    {"name": "customer_bride", "rig": "TP", "skin": (0.96, 0.8, 0.7, 1), "shirt": (0.98, 0.96, 0.94, 1),
     "pants": (0.95, 0.93, 0.9, 1), "hair": (0.55, 0.33, 0.16, 1), "hairStyle": "bun", "energy": 0.9,
     "shape": {"leg": 0.8, "torso": 0.56, "shoulder": 0.19, "width": 0.17, "head": 0.11, "arm": 0.5,
               "armr": 0.04, "legr": 0.06, "hipw": 0.08}},
    {"name": "customer_chef", "rig": "TP", "skin": (0.85, 0.62, 0.48, 1), "shirt": (0.95, 0.95, 0.95, 1),
     "pants": (0.2, 0.2, 0.25, 1), "hair": (0.2, 0.15, 0.1, 1), "hairStyle": "chef", "energy": 1.0,
     "shape": {"leg": 0.78, "torso": 0.6, "shoulder": 0.22, "width": 0.23, "head": 0.115, "arm": 0.52,
               "armr": 0.05, "legr": 0.07, "hipw": 0.09}},
    {"name": "customer_alien", "rig": "TK", "skin": (0.55, 0.78, 0.95, 1), "shirt": (0.95, 0.55, 0.15, 1),
     "pants": (0.25, 0.25, 0.3, 1), "hair": (0.45, 0.2, 0.7, 1), "hairStyle": "mohawk", "energy": 1.2,
     "shape": {"leg": 0.74, "torso": 0.54, "shoulder": 0.2, "width": 0.19, "head": 0.14, "arm": 0.5,
               "armr": 0.045, "legr": 0.06, "hipw": 0.085}},
    {"name": "customer_punk", "rig": "TK", "skin": (0.62, 0.44, 0.32, 1), "shirt": (0.1, 0.1, 0.12, 1),
     "pants": (0.2, 0.3, 0.6, 1), "hair": (0.9, 0.2, 0.6, 1), "hairStyle": "mohawk", "energy": 1.15,
     "shape": {"leg": 0.84, "torso": 0.58, "shoulder": 0.2, "width": 0.18, "head": 0.11, "arm": 0.54,
               "armr": 0.045, "legr": 0.06, "hipw": 0.085}},
]

# Idle states per type: what the stage plays while the customer waits and reacts.
IDLES = [
    {"type": "Idle", "stateName": "Idle", "minDuration": 2.0, "maxDuration": 3.5, "weight": 3},
    {"type": "Idle", "stateName": "IdleShift", "minDuration": 2.5, "maxDuration": 3.5, "weight": 2,
     "playMaxOnce": True},
    {"type": "Idle", "stateName": "IdleWave", "minDuration": 1.6, "maxDuration": 1.6, "weight": 1,
     "playMaxOnce": True},
    {"type": "Happy", "stateName": "Happy", "minDuration": 3, "maxDuration": 4},
    {"type": "Neutral", "stateName": "Neutral", "minDuration": 3, "maxDuration": 4},
    {"type": "Unhappy", "stateName": "Unhappy", "minDuration": 3, "maxDuration": 4},
    {"type": "BackCustomerUnhappy", "stateName": "BackUnhappy", "minDuration": 3, "maxDuration": 4},
]


def bone_objects(bones):
    at = {b[0]: b[2] for b in bones}

    def node(name):
        parent = [b for b in bones if b[0] == name][0][1]
        pp = at[parent] if parent else (0, 0, 0)
        o = {"name": name, "transform": {"position": [round(v, 5) for v in vsub(at[name], pp)]}}
        if name in NECK_TURNED:
            o["transform"]["rotation"] = [0, 180, 0]
        kids = [node(b[0]) for b in bones if b[1] == name]
        if kids:
            o["children"] = kids
        return o
    return node("Hips")


def write_customer(c):
    bones, mesh = build_figure(c)
    name = c["name"]
    folder = os.path.join(BUNDLES, name)
    os.makedirs(folder, exist_ok=True)
    write_figure_gltf(os.path.join(folder, name + ".gltf"), bones, mesh)
    save("streaming/AssetBundles/android/%s/%s.controller" % (name, name),
         controller(complete(clips_for(c["rig"], bones, c), bones, c["rig"])))
    paths = bone_paths(bones)
    height = c["shape"]["leg"] + c["shape"]["torso"] + 0.35
    save("streaming/AssetBundles/android/%s/%s.json" % (name, name), {"format": "template", "root": {
        "name": name,
        "components": [
            {"type": "Animator", "fields": {"runtimeAnimatorController": {"asset": name + ".controller"}}},
            # Two visitors of one figure never sway in step.
            {"type": "RandomAnimatorTime"},
            {"type": "Game.Customer", "fields": {"anim": {"ref": name}, "idles": IDLES,
                                                 "minAnimatorSpeed": 0.92, "maxAnimatorSpeed": 1.08}},
            {"type": "CapsuleCollider", "fields": {"center": [0, height / 2, 0], "radius": 0.3,
                                                   "height": height, "isTrigger": True}}],
        "children": [
            {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "fields": {
                "sharedMesh": {"asset": name + ".gltf"},
                "sharedMaterials": [{"asset": "materials/customer"}],
                "bones": [{"ref": name + "/" + paths[b[0]]} for b in bones],
                "rootBone": {"ref": name + "/Hips"}, "updateWhenOffscreen": True}}]},
            bone_objects(bones)]}})
    save("streaming/AssetBundles/android/%s/manifest.json" % name, {"format": "bundle", "name": name, "assets": [
        {"name": name, "file": name + ".json"},
        {"name": name + ".gltf", "file": name + ".gltf"},
        {"name": name + ".controller", "file": name + ".controller"}]})
    return len(mesh.pos)


# ---------------------------------------------------------------- studio templates

def rect(anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "UI.RectTransform", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                                    "anchoredPosition": list(pos), "sizeDelta": list(size),
                                                    "pivot": list(pivot)}}


def ui(name, comps, children=None, active=True):
    o = {"name": name, "layer": 5, "active": active, "components": comps}
    if children:
        o["children"] = children
    return o


def write_templates():
    save("resources/materials/customer.mat", {"shader": "Sculpt/Lit", "colors": {"_Color": [1, 1, 1, 1]},
                                               "floats": {"_Glossiness": 0.25, "_UseVertexColor": 1},
                                               "keywords": ["VERTEX_COLOR"]})
    save("resources/materials/portrait_frame.mat", {"shader": "Sculpt/Lit", "colors": {"_Color": [0.85, 0.6, 0.3, 1]}})
    save("resources/materials/portrait_picture.mat", {"shader": "Unlit/Texture", "colors": {"_Color": [1, 1, 1, 1]}})
    save("resources/materials/vip_gold.mat", {"shader": "Sculpt/Lit", "colors": {"_Color": [1, 0.8, 0.2, 1]},
                                               "floats": {"_Glossiness": 0.9}})
    save("resources/materials/turntable.mat", {"shader": "Sculpt/Lit", "colors": {"_Color": [0.3, 0.3, 0.35, 1]}})
    moods = [("Idle", ["idle"]), ("Happy", ["happy", "happy2"]), ("Neutral", ["neutral"]), ("Unhappy", ["unhappy"])]
    panel = ui("Panel", [rect(size=(360, 200)), {"type": "UI.Image", "fields": {
        "sprite": {"asset": "stage/bubble.sprite"}, "type": "Sliced", "border": [36, 36, 36, 36]}},
        {"type": "SimpleUIAnimator", "fields": {"appearZone": "Bottom", "appearDistance": 40,
                                                "appearDuration": 0.35}}], [
        ui("Faces", [rect(size=(160, 160))], [
            ui("Face", [rect(size=(150, 150)), {"type": "UI.Image", "fields": {"preserveAspect": True}}])]),
        ui("Words", [rect((0, 0), (1, 1), size=(-40, -30))], [
            ui("Text", [rect((0, 0), (1, 1), size=(0, 0)), {"type": "UI.Text", "fields": {
                "fontSize": 44, "fontStyle": "Bold", "alignment": "MiddleCenter", "resizeTextForBestFit": True,
                "resizeTextMinSize": 20, "resizeTextMaxSize": 48, "color": [0.2, 0.15, 0.3, 1],
                "raycastTarget": False}}])]),
        ui("Flag", [rect(pos=(150, 80), size=(60, 60)), {"type": "UI.Image", "fields": {
            "color": [0.95, 0.3, 0.4, 1]}}], active=False)])
    # A plain root, so the stage places the bubble by its transform; the canvas hangs below it.
    B = "EmotionBubble/Canvas/Panel"
    save("resources/stage/EmotionBubble.json", {"format": "template", "root": {
        "name": "EmotionBubble",
        "components": [{"type": "Game.CharacterEmotion", "fields": {
            "emotionImageGroup": {"ref": B + "/Faces"},
            "emotionImage": {"ref": B + "/Faces/Face"},
            "emotionTextGroup": {"ref": B + "/Words"},
            "emotionText": {"ref": B + "/Words/Text"},
            "background": {"ref": B},
            "RepairSculptures_flag": {"ref": B + "/Flag"},
            "emotions": [{"type": t, "emotions": [{"asset": "stage/emotions/%s.sprite" % s} for s in sprites]}
                         for t, sprites in moods]}}],
        "children": [ui("Canvas", [{"type": "UI.RectTransform", "fields": {"sizeDelta": [360, 200]}},
                                   {"type": "UI.Canvas", "fields": {"renderMode": "WorldSpace", "sortingOrder": 5}}],
                        [panel])]}})
    # The portrait the customer holds up: a framed picture of the wanted piece.
    save("resources/stage/HeldPortrait.json", {"format": "template", "root": {
        "name": "HeldPortrait", "components": [{"type": "Game.Portrait", "fields": {
            "image": {"ref": "HeldPortrait/Picture"},
            "border": [{"ref": "HeldPortrait/FrameTop"}, {"ref": "HeldPortrait/FrameBottom"}]}}],
        "children": [
            {"name": "Picture", "transform": {"position": [0, 0.16, 0.03], "rotation": [0, 180, 0]},
             "components": [{"type": "MeshFilter", "fields": {"sharedMesh": {"generate": "Quad", "params": {"size": 0.26}}}},
                            {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "materials/portrait_picture"}]}}]},
            {"name": "FrameTop", "transform": {"position": [0, 0.3, 0.035]},
             "components": [{"type": "MeshFilter", "fields": {"sharedMesh": {"generate": "Cube", "params": {"x": 0.3, "y": 0.03, "z": 0.02}}}},
                            {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "materials/portrait_frame"}]}}]},
            {"name": "FrameBottom", "transform": {"position": [0, 0.02, 0.035]},
             "components": [{"type": "MeshFilter", "fields": {"sharedMesh": {"generate": "Cube", "params": {"x": 0.3, "y": 0.03, "z": 0.02}}}},
                            {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "materials/portrait_frame"}]}}]}]}})
    # The VIP prop: a golden star that sparkles.
    save("resources/stage/VipStar.json", {"format": "template", "root": {
        "name": "VipStar", "components": [{"type": "Rotator", "fields": {"rotationSpeed": 90}}],
        "children": [
            {"name": "Star", "transform": {"scale": [0.12, 0.12, 0.05]},
             "components": [{"type": "MeshFilter", "fields": {"sharedMesh": {"generate": "IcoSphere", "params": {"subdivisions": 1}}}},
                            {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "materials/vip_gold"}]}},
                            {"type": "SinScale", "fields": {"amount": [0.01, 0.01, 0.004], "speed": [6, 6, 6],
                                                            "valueOffset": [0.12, 0.12, 0.05]}}]},
            {"name": "Sparkles", "components": [{"type": "ParticleSystem", "fields": {
                "main": {"duration": 1, "loop": True, "startLifetime": {"constant": 0.6}, "startSpeed": {"constant": 0.3},
                         "startSize": {"constant": 0.03}, "maxParticles": 30},
                "emission": {"rateOverTime": {"constant": 12}}}},
                {"type": "ParticleSystemRenderer", "fields": {"sharedMaterials": [{"asset": "materials/vip_gold"}]}}]}]}})
    # The turntable that shows a returning customer's stored piece; its holder is where the blot goes.
    save("resources/stage/Turntable.json", {"format": "template", "root": {
        "name": "Turntable", "components": [{"type": "AutoRotate"}],
        "children": [{"name": "HeadLocator", "children": [
            {"name": "Plate", "components": [
                {"type": "MeshFilter", "fields": {"sharedMesh": {"generate": "Cylinder", "params": {"radius": 0.3, "height": 0.04}}}},
                {"type": "MeshRenderer", "fields": {"sharedMaterials": [{"asset": "materials/turntable"}]}}]}]}]}})


# ---------------------------------------------------------------- the studio's part

def locator(name, pos, rot=(0, 0, 0)):
    return {"name": name, "transform": {"position": list(pos), "rotation": list(rot)}}


def stage_object():
    """The customer stage of the studio, with its camera reference, locators and templates."""
    return {"name": "Customers", "components": [{"type": "Game.Customers", "fields": {
        "cam": {"ref": "Studio Camera"},
        "customerStartLocator": {"ref": "Customers/Start"},
        "customerDeskLocator": {"ref": "Customers/Desk"},
        "customerResultLocator": {"ref": "Customers/Result"},
        "customerByeLocator": {"ref": "Customers/Bye"},
        "resultLocator": {"ref": "Customers/ResultPiece"},
        "resultGiftLocator": {"ref": "Customers/ResultGift"},
        "resultVip": {"ref": "Customers/ResultVip"},
        "resultPortrait": {"ref": "Customers/ResultPortrait"},
        "emotionsPrefab": {"asset": "stage/EmotionBubble"},
        "emotionsOffset": [-0.3, 0.34, -0.02], "emotionsScale": [0.0016, 0.0016, 0.0016],
        "customerIdles": IDLES,
        "lookAtWorldAxis": [0, 1, 0], "lookAtRotationOffset": [0, 0, 0], "lookAtResultOffset": [0, -0.05, 0],
        "lookAtResultTransform": ["TP Neck", "TK Neck"],
        "portraitPrefab": {"asset": "stage/HeldPortrait"},
        "portraitHolderTransform": ["TP L Hand", "TK L Hand"],
        "portraitOffset": [0.0, -0.12, 0.06], "portraitRotationOffset": [0, 0, 0],
        "resultHolderTransform": ["TP R Hand", "TK R Hand"], "resultOffset": [0, -0.1, 0.1],
        "vipPrefab": {"asset": "stage/VipStar"}, "vipTransform": ["TP R Hand", "TK R Hand"],
        "vipOffset": [0, -0.05, 0.08],
        "endCameraSettings": {"position": [0.4, 0.7, -2.9], "rotation": [6, 0, 0], "fov": 50},
        "snowFX": {"ref": "Customers/Snow"},
        "HeadRotationAxis": {"asset": "stage/Turntable"},
        "HeadRotationAxisRoot": {"ref": "Customers/TurntableRoot"}}}],
        "children": [
            locator("Start", (-3.4, -0.9, 1.5), (0, 90, 0)),
            locator("Desk", (0.8, -0.9, 1.3), (0, 180, 0)),
            locator("Result", (0.85, -0.9, 1.1), (0, 200, 0)),
            locator("Bye", (3.6, -0.9, 1.6), (0, 90, 0)),
            {"name": "ResultPiece", "active": False},
            {"name": "ResultGift", "active": False},
            locator("ResultVip", (0.85, -0.5, 0.15)),
            locator("ResultPortrait", (-0.85, -0.58, 0.2), (0, 180, 0)),
            {"name": "Snow", "active": False},
            {"name": "TurntableRoot"}]}


def board_objects():
    """The to-do board on the wall and the notepad on the desk, as world-space canvases."""
    text = {"type": "UI.Text", "fields": {"fontSize": 40, "fontStyle": "Bold", "alignment": "MiddleCenter",
                                            "color": [1, 1, 1, 1], "resizeTextForBestFit": True,
                                            "resizeTextMinSize": 18, "resizeTextMaxSize": 44, "raycastTarget": False}}
    board = ui("TodoBoard", [
        {"type": "UI.RectTransform", "fields": {"sizeDelta": [420, 300]}},
        {"type": "UI.Canvas", "fields": {"renderMode": "WorldSpace", "worldCamera": {"ref": "Studio Camera"}}},
        {"type": "UI.Image", "fields": {"sprite": {"asset": "stage/board.sprite"}, "type": "Sliced",
                                        "border": [24, 24, 24, 24]}},
        {"type": "Game.Instructions", "fields": {"text": {"ref": "TodoBoard/Title/Text"}}},
        {"type": "Game.StudioSign"}], [
        ui("Heading", [rect((0, 1), (1, 1), (0, -40), (-40, 60)), {"type": "UI.Text", "fields": {
            "text": "TO DO", "fontSize": 34, "fontStyle": "Bold", "alignment": "MiddleCenter",
            "color": [1, 0.85, 0.4, 1], "raycastTarget": False}}]),
        ui("Title", [rect((0, 0), (1, 1), (0, -25), (-50, -110))], [ui("Text", [rect((0, 0), (1, 1), size=(0, 0)), text])])])
    board["transform"] = {"position": [-0.72, 0.95, 1.95], "rotation": [0, 0, 0], "scale": [0.0019, 0.0019, 0.0019]}
    notepad = {"name": "NotepadPortrait", "layer": 5,
               "transform": {"position": [-0.68, -0.5, -0.35], "rotation": [35, -12, 0], "scale": [0.0012, 0.0012, 0.0012]},
               "components": [
                   {"type": "UI.RectTransform", "fields": {"sizeDelta": [300, 340]}},
                   {"type": "UI.Canvas", "fields": {"renderMode": "WorldSpace",
                                                    "worldCamera": {"ref": "Studio Camera"}}},
                   {"type": "UI.Image", "fields": {"color": [0.98, 0.95, 0.82, 1]}},
                   {"type": "Game.Portrait", "fields": {"rawImage": {"ref": "NotepadPortrait/Frame/Picture"},
                                                        "borderImage": {"ref": "NotepadPortrait/Frame"}}}],
               "children": [ui("Frame", [rect(size=(260, 260), pos=(0, -10)), {"type": "UI.Image"}], [
                   ui("Picture", [rect(size=(240, 240)), {"type": "UI.RawImage"}])])]}
    wall = {"name": "WallPortrait", "transform": {"position": [-1.25, 0.45, 1.96]},
            "components": [{"type": "Game.Portrait"}]}
    return [board, notepad, wall]


def main():
    write_texts()
    write_pictures()
    portrait_png(os.path.join(BUNDLES, "level_hulk", "portrait.png"), (90, 160, 70), (30, 30, 25))
    write_templates()
    for c in CUSTOMERS:
        n = write_customer(c)
        print("%s: %d vertices" % (c["name"], n))
    return 0


if __name__ == "__main__":
    sys.exit(main())
