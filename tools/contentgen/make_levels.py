#!/usr/bin/env python3
"""Generates the later levels of the table that play an earlier level's kind with a piece of their own:
each gets its piece (a small two-shape mesh, lump to finished look, on a copy of its kind's piece
template), its customer, its texts and its level bundle. make_content.py calls main() after the kinds'
own generators, since the copies start from their templates. Everything it writes is deterministic."""

import json
import math
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_content as mc  # noqa: E402
import make_customers as cu  # noqa: E402
import make_clay as mcl  # noqa: E402
import make_ice as mi  # noqa: E402
import make_lipfiller as lf  # noqa: E402

save = mc.save
BUNDLES = "streaming/AssetBundles/android"
# Small enough to keep the bundles light, fine enough for the brush to shape.
RINGS, SEGMENTS = 40, 80
bump = mc.bump


def scaled(d, extra):
    """The finished head pushed out along its direction by a relative amount."""
    p = mc.head(d)
    k = 1.0 + extra
    return (p[0] * k, p[1] * k, p[2] * k)


def clown(d):
    e = bump(d, (0.0, -0.1, -1.0), 0.13, 0.13, 0.3, 0.32)  # the round red nose
    e += bump(d, (0.85, 0.35, 0.3), 0.35, 0.3, 0.35, 0.3) + bump(d, (-0.85, 0.35, 0.3), 0.35, 0.3, 0.35, 0.3)
    e += bump(d, (0.35, -0.3, -0.88), 0.15, 0.1, 0.3, 0.06) + bump(d, (-0.35, -0.3, -0.88), 0.15, 0.1, 0.3, 0.06)
    return scaled(d, e)


def queen(d):
    # A crown: five points round the top.
    e = 0.0
    for i in range(5):
        a = 2 * math.pi * i / 5
        e += bump(d, (0.5 * math.sin(a), 0.85, -0.5 * math.cos(a)), 0.1, 0.3, 0.1, 0.35)
    e += bump(d, (0.0, 0.7, 0.0), 0.5, 0.15, 0.5, 0.08)
    return scaled(d, e)


def wizard(d):
    x, y, z = d
    e = 1.3 * max(0.0, (y - 0.55) / 0.45) ** 2  # the pointed hat
    e += bump(d, (0.0, -0.85, -0.5), 0.3, 0.25, 0.3, 0.35)  # the long beard
    return scaled(d, e)


def astronaut(d):
    # The round helmet over the face: the head drawn most of the way to a ball.
    p = mc.head(d)
    r = 0.6
    return tuple(p[i] * 0.35 + d[i] * r * 0.65 for i in range(3))


def dino(d):
    x, y, z = d
    e = bump(d, (0.0, -0.2, -1.0), 0.35, 0.25, 0.4, 0.45)  # the long snout
    for i in range(4):
        e += bump(d, (0.0, 0.9 - 0.4 * i, 0.45 + 0.18 * i), 0.06, 0.12, 0.12, 0.22)  # spikes down the back
    return scaled(d, e)


def zombie(d):
    e = bump(d, (0.3, 0.08, -0.95), 0.1, 0.08, 0.3, -0.09)  # one sunken eye
    e += bump(d, (0.0, -0.7, -0.7), 0.2, 0.15, 0.3, 0.12)  # the dropped jaw
    e += bump(d, (-0.45, 0.65, -0.2), 0.2, 0.2, 0.2, 0.14)  # a lump on the skull
    e += bump(d, (0.5, -0.15, -0.85), 0.14, 0.12, 0.3, -0.06)  # a hollow cheek
    return scaled(d, e)


def vampire(d):
    e = bump(d, (0.95, 0.35, 0.15), 0.15, 0.35, 0.12, 0.4) + bump(d, (-0.95, 0.35, 0.15), 0.15, 0.35, 0.12, 0.4)
    e += bump(d, (0.0, 0.55, -0.83), 0.06, 0.12, 0.3, 0.07)  # the widow's peak
    e += bump(d, (0.0, -0.75, -0.66), 0.08, 0.1, 0.3, 0.1)  # the pointed chin
    return scaled(d, e)


def mermaid(d):
    # Fins for ears and a bun on top; the mouth stays as the lip filler finds it.
    e = bump(d, (0.95, 0.1, 0.3), 0.12, 0.35, 0.3, 0.35) + bump(d, (-0.95, 0.1, 0.3), 0.12, 0.35, 0.3, 0.35)
    e += bump(d, (0.0, 0.9, 0.35), 0.3, 0.25, 0.3, 0.3)
    return scaled(d, e)


def owl(d):
    """A round owl on the wheel: two ear tufts, big eye rims and a beak."""
    x, y, z = d
    r = 0.45 * (1.0 + bump(d, (0.5, 0.85, 0.0), 0.15, 0.2, 0.2, 0.35) + bump(d, (-0.5, 0.85, 0.0), 0.15, 0.2, 0.2, 0.35)
                + bump(d, (0.35, 0.3, -0.88), 0.17, 0.17, 0.3, 0.12) + bump(d, (-0.35, 0.3, -0.88), 0.17, 0.17, 0.3, 0.12)
                + bump(d, (0.0, 0.05, -1.0), 0.07, 0.12, 0.3, 0.2))
    return (x * r, y * r * 0.95, z * r)


# name, kind, shape, level row scene, customer look, brushes, portrait colours, texts, items of the strip
PLACE_ITEMS = {
    "clown": ["cat_nose_pink", "robot_eye_round", "ears_tiger", "moustache", "bandana", "whiskers"],
    "queen": ["pirate_hat", "cat_eye_blue", "cat_nose_pink", "ears_cat", "pirate_eye", "moustache"],
    "wizard": ["pirate_hat", "pirate_eye", "moustache", "antenna_spring", "cat_eye_green", "bolt_round"],
    "astronaut": ["antenna_ball", "robot_eye_square", "bolt_hex", "bolt_round", "robot_eye_round", "antenna_spring"],
}
LEVELS = [
    ("clown", "place", clown, {"rig": "TK", "skin": (0.97, 0.86, 0.78, 1), "shirt": (0.95, 0.25, 0.3, 1),
                               "pants": (0.25, 0.45, 0.95, 1), "hair": (0.98, 0.5, 0.1, 1), "hairStyle": "bob"},
     ["brush_red", "brush_white", "brush_yellow", "brush_blue", "brush_glitter_gold", "brush_eraser"],
     ((245, 220, 210), (240, 110, 30)),
     ("Make me the funniest clown ever!", "SCULPT, PAINT AND DRESS A CLOWN", "DRESS THE CLOWN")),
    ("queen", "place", queen, {"rig": "TP", "skin": (0.96, 0.82, 0.74, 1), "shirt": (0.55, 0.2, 0.65, 1),
                               "pants": (0.95, 0.85, 0.4, 1), "hair": (0.95, 0.8, 0.4, 1), "hairStyle": "bun"},
     ["brush_purple", "brush_yellow", "brush_white", "brush_pink", "brush_glitter_gold", "brush_eraser"],
     ((240, 210, 200), (230, 190, 70)),
     ("A royal portrait for Her Majesty!", "SCULPT A QUEEN WITH HER CROWN", "CROWN THE QUEEN")),
    ("owl", "clay", owl, {"rig": "TP", "skin": (0.85, 0.66, 0.52, 1), "shirt": (0.55, 0.4, 0.25, 1),
                          "pants": (0.3, 0.25, 0.2, 1), "hair": (0.5, 0.35, 0.2, 1), "hairStyle": "bob"},
     ["brush_orange", "brush_yellow", "brush_white", "brush_black", "brush_green"],
     ((215, 170, 120), (110, 80, 50)),
     ("A wise old owl for my shelf, please!", "THROW AN OWL ON THE WHEEL", "PAINT THE OWL")),
    ("bear", "ice", None, {"rig": "TK", "skin": (0.88, 0.7, 0.58, 1), "shirt": (0.2, 0.5, 0.8, 1),
                           "pants": (0.9, 0.92, 0.98, 1), "hair": (0.35, 0.22, 0.12, 1), "hairStyle": "bob"},
     [], ((230, 200, 180), (90, 60, 40)),
     ("Carve me a polar bear of ice!", "CUT, CHISEL AND POLISH THE ICE", "ICE BEAR")),
    ("zombie", "bake", zombie, {"rig": "TK", "skin": (0.55, 0.75, 0.5, 1), "shirt": (0.45, 0.4, 0.35, 1),
                                "pants": (0.3, 0.3, 0.45, 1), "hair": (0.2, 0.25, 0.15, 1), "hairStyle": "mohawk"},
     ["brush_green", "brush_lime", "brush_white", "brush_black", "brush_red"],
     ((150, 190, 130), (60, 70, 40)),
     ("Braaains... I mean, a zombie head please!", "SCULPT AND BAKE A ZOMBIE", "PAINT THE ZOMBIE")),
    ("mermaid", "lip", mermaid, {"rig": "TP", "skin": (0.95, 0.78, 0.7, 1), "shirt": (0.2, 0.75, 0.7, 1),
                                 "pants": (0.25, 0.55, 0.85, 1), "hair": (0.9, 0.3, 0.35, 1), "hairStyle": "bun"},
     [], ((240, 200, 190), (220, 70, 80)),
     ("Make me a mermaid with a perfect pout!", "SCULPT A MERMAID AND FILL THE LIPS", "SHAPE THE MERMAID")),
    ("wizard", "place", wizard, {"rig": "TK", "skin": (0.9, 0.75, 0.65, 1), "shirt": (0.25, 0.2, 0.7, 1),
                                 "pants": (0.2, 0.15, 0.45, 1), "hair": (0.92, 0.92, 0.95, 1), "hairStyle": "bob"},
     ["brush_blue", "brush_purple", "brush_white", "brush_yellow", "brush_glitter_silver", "brush_eraser"],
     ((230, 210, 200), (230, 230, 240)),
     ("A wizard with a tall hat and a long beard!", "SCULPT, PAINT AND DRESS A WIZARD", "DRESS THE WIZARD")),
    ("dino", "wrap", dino, {"rig": "TP", "skin": (0.93, 0.76, 0.64, 1), "shirt": (0.4, 0.75, 0.35, 1),
                            "pants": (0.3, 0.4, 0.25, 1), "hair": (0.3, 0.2, 0.1, 1), "hairStyle": "bob"},
     ["brush_green", "brush_lime", "brush_yellow", "brush_orange", "brush_glitter_gold", "brush_eraser"],
     ((130, 200, 110), (60, 120, 50)),
     ("A little dino for my nephew, gift-wrapped!", "PAINT A DINO AND WRAP IT AS A GIFT", "WRAP THE DINO")),
    ("astronaut", "place", astronaut, {"rig": "TK", "skin": (0.85, 0.66, 0.55, 1), "shirt": (0.95, 0.95, 0.97, 1),
                                       "pants": (0.9, 0.5, 0.15, 1), "hair": (0.25, 0.18, 0.12, 1),
                                       "hairStyle": "bob"},
     ["brush_white", "brush_blue", "brush_black", "brush_orange", "brush_glitter_silver", "brush_eraser"],
     ((220, 225, 235), (60, 70, 110)),
     ("One small step for me: an astronaut!", "SCULPT, PAINT AND KIT OUT AN ASTRONAUT", "SUIT UP")),
    ("vampire", "bake", vampire, {"rig": "TK", "skin": (0.9, 0.88, 0.92, 1), "shirt": (0.12, 0.1, 0.14, 1),
                                  "pants": (0.6, 0.1, 0.15, 1), "hair": (0.08, 0.06, 0.1, 1), "hairStyle": "bob"},
     ["brush_black", "brush_red", "brush_white", "brush_purple", "brush_glitter_silver"],
     ((235, 230, 240), (30, 20, 35)),
     ("I vant a bust of myself... baked!", "SCULPT AND BAKE A VAMPIRE", "PAINT THE VAMPIRE")),
]
# The title of a level's body parts step.
BODY_TITLES = {"clown": "A BOW FOR THE CLOWN"}
# The template each kind's pieces are copied from; the piece of the kind's first level.
KIND_PIECE = {"place": "DecorHeadPiece", "wrap": "DecorHeadPiece", "bake": "KnightHeadPiece",
              "lip": "DivaHeadPiece"}
KIND_SCENE = {"place": "steps_molding_paint_place", "wrap": "steps_clay_paint_wrap", "bake": "steps_molding_paint_bake",
              "lip": "steps_molding_lipfiller", "clay": "steps_clay_paint", "ice": "steps_ice"}
CLAY_DOUGH = {"owl": "materials/dough_yellow"}
PIECE_COLOUR = {"clown": [0.98, 0.9, 0.86, 1], "queen": [0.94, 0.8, 0.7, 1], "owl": [0.72, 0.5, 0.3, 1],
                "zombie": [0.6, 0.75, 0.52, 1], "mermaid": [0.9, 0.74, 0.66, 1], "wizard": [0.88, 0.74, 0.62, 1],
                "dino": [0.55, 0.78, 0.45, 1], "astronaut": [0.9, 0.9, 0.93, 1], "vampire": [0.9, 0.88, 0.92, 1]}


def title(name):
    return name[0].upper() + name[1:]


def piece_name(name):
    return title(name) + "Piece"


def retarget(doc, old, new):
    """A template copy under a new root name: references inside it follow the name."""
    text = json.dumps(doc).replace('"%s"' % old, '"%s"' % new).replace('"%s/' % old, '"%s/' % new)
    return json.loads(text)


def write_mesh(name, shape, base=mc.lump):
    base, target, nb, nt, uvs, tris = mcl.sphere_piece(base, shape, RINGS, SEGMENTS)
    mc.write_gltf(os.path.join(mc.CONTENT, "resources", "models", name + ".gltf"), base, target, nb, nt, uvs, tris)
    return base, target, nt, tris


def write_piece(name, kind, shape):
    """The piece template: the kind's template with this level's mesh and clay colour."""
    mesh = write_mesh(name, shape, mcl.ball if kind == "clay" else mc.lump)
    pn = piece_name(name)
    material = "materials/%s_clay" % name
    if kind == "clay":
        # A wheel piece is made of one of the picker's doughs, so the dough step finds it in the catalogue.
        mcl.piece_template("resources/models/%s.json" % pn, pn, "models/%s.gltf" % name, CLAY_DOUGH[name],
                           receivers=False)
        return mesh
    with open(os.path.join(mc.CONTENT, "resources", "models", KIND_PIECE[kind] + ".json")) as f:
        doc = retarget(json.load(f), KIND_PIECE[kind], pn)
    head = doc["root"]["children"][0]
    for c in head["components"]:
        if c["type"] == "SkinnedMeshRenderer":
            c["fields"]["sharedMesh"] = {"asset": "models/%s.gltf" % name}
            shader = "Sculpt/Paint" if kind in ("place", "wrap") else "Sculpt/Lit"
            save("resources/%s.mat" % material, {"shader": shader, "colors": {"_Color": PIECE_COLOUR[name]},
                                                 "floats": {"_Glossiness": 0.35}})
            c["fields"]["sharedMaterials"] = [{"asset": material}]
    doc["//"] = "The %s: its own head, with the sockets of its kind." % name
    save("resources/models/%s.json" % pn, doc)
    return mesh


def bundle(res, extra=()):
    save("%s/%s/manifest.json" % (BUNDLES, res), {"format": "bundle", "name": res, "assets": [
        {"name": res, "file": res + ".json"}, {"name": "portrait", "file": "portrait.png"}] + list(extra)})


def level_fields(name, kind, brushes):
    zones = ["Nose", "Brow", "Cheek", "Chin"] + ([] if kind == "lip" else ["Ear"])
    part = {"bodyPart": "Head", "placeTitle": name + "_title",
            "sculptZones": [{"tag": t, "offset": [0, 0, -0.02]} for t in zones]}
    if brushes:
        part.update({"brushes": [{"asset": "items/brushes/" + b} for b in brushes],
                     "paintMask": {"asset": "textures/alien_paint_mask"},
                     "visualMaskColor": [0.96, 0.89, 0.80, 1], "visualMaskCutoff": 0.95})
    if kind == "place":
        import make_decorating as md  # noqa: E402 (it builds on make_content)
        part.update({"placeDisableAutoSkip": True, "items": [md.model_ref(i) for i in PLACE_ITEMS[name]]})
        if name in md.BODY_ITEMS:
            part.update({"secondaryPlaceTitle": name + "_body_title", "placeSecondaryDisableAutoSkip": True,
                         "secondaryItems": [md.model_ref(i) for i in md.BODY_ITEMS[name]]})
    return {"request": name + "_request", "todo": name + "_todo", "customerResource": "customer_" + name,
            "portrait": {"asset": "portrait.png"}, "prefab": {"asset": "models/" + piece_name(name)},
            "moldingScale": 1.0, "moldingStrengthScale": 1.0, "paintBrushScale": 1.0, "paintableTags": [],
            "canBeDeformed": True, "applyRandomRotationToItems": False, "parts": [part]}


def write_ice_level(name, res):
    """An ice level: the ice block of the first ice level with this level's sculpture inside."""
    src = os.path.join(mc.CONTENT, mi.BUNDLE)
    dst = os.path.join(mc.CONTENT, BUNDLES, res)
    os.makedirs(dst, exist_ok=True)
    block = "Ice" + title(name)
    with open(os.path.join(src, mi.T + ".json")) as f:
        doc = json.load(f)
    text = json.dumps(doc).replace(mi.T, block).replace('"swan.gltf"', '"%s.gltf"' % name)
    text = text.replace("/Flag/Swan", "/Flag/" + title(name)).replace('"Swan"', '"%s"' % title(name))
    text = text.replace("swan_", name + "_")
    save("%s/%s/%s.json" % (BUNDLES, res, block), json.loads(text))
    for part in ("front_outline", "side_outline", "trim_outline"):
        for ext in (".gltf", ".bin"):
            shutil.copyfile(os.path.join(src, "swan_" + part + ext), os.path.join(dst, name + "_" + part + ext))
        with open(os.path.join(dst, name + "_" + part + ".gltf")) as f:
            g = json.load(f)
        g["buffers"][0]["uri"] = name + "_" + part + ".bin"
        with open(os.path.join(dst, name + "_" + part + ".gltf"), "w") as f:
            json.dump(g, f, indent=1)
            f.write("\n")
    write_bear(os.path.join(BUNDLES, res, name + ".gltf"))
    bundle(res, [{"name": block, "file": block + ".json"}, {"name": name, "file": name + ".gltf"}] +
           [{"name": name + "_" + p, "file": name + "_" + p + ".gltf"}
            for p in ("front_outline", "side_outline", "trim_outline")])
    return {"request": name + "_request", "todo": name + "_todo", "customerResource": "customer_" + name,
            "requestColor": [0.3, 0.55, 0.95, 1], "portrait": {"asset": "portrait.png"},
            "portraitBorderColor": [0.55, 0.8, 1.0, 1], "levelMode": "Ice_Sculpt", "icePrefab": {"asset": block},
            "parts": [{"bodyPart": "Head", "placeTitle": name + "_title"}]}


def write_bear(rel):
    """A sitting bear inside the block: body, head, ears, snout and paws, each on its own part of the
    texture so that polishing works one place at a time."""
    parts = [((0.0, -0.3, 0.05), (0.26, 0.24, 0.22)), ((0.0, 0.05, -0.02), (0.17, 0.15, 0.15)),
             ((0.12, 0.18, 0.0), (0.05, 0.05, 0.04)), ((-0.12, 0.18, 0.0), (0.05, 0.05, 0.04)),
             ((0.0, 0.0, -0.16), (0.07, 0.055, 0.06)), ((0.15, -0.5, -0.12), (0.08, 0.06, 0.1)),
             ((-0.15, -0.5, -0.12), (0.08, 0.06, 0.1)), ((0.2, -0.22, -0.12), (0.06, 0.12, 0.06)),
             ((-0.2, -0.22, -0.12), (0.06, 0.12, 0.06)), ((0.0, 0.3, 0.0), (0.05, 0.03, 0.05))]
    pos, nrm, uvs, tris = [], [], [], []
    cols = 4
    for n, (c, r) in enumerate(parts):
        p, q, u, t = mi.ellipsoid(c, r, uv=(n % cols / cols, n // cols / cols, 1 / cols, 1 / cols))
        base = len(pos)
        pos += p
        nrm += q
        uvs += u
        tris += [(a + base, b + base, d + base) for a, b, d in t]
    lf.write_gltf(rel, "Bear", pos, nrm, tris, uvs=uvs)


def write_lip_areas(rel, mesh):
    """The injection areas of a lip level's own head: its lips red, the rest black."""
    base, target, nt, tris = mesh
    colors = [(1.0, 0.0, 0.0, 1.0) if lf.mouth_area(mc.norm(b)) else (0.0, 0.0, 0.0, 1.0) for b in base]
    lf.write_gltf(rel, title(rel.split("/")[-1][:-5]), target, nt, tris, colors)


def write_level(name, kind, shape, brushes, portrait):
    res = "level_" + name
    cu.portrait_png(os.path.join(mc.CONTENT, BUNDLES, res, "portrait.png"), *portrait)
    if kind == "ice":
        fields = write_ice_level(name, res)
    else:
        mesh = write_piece(name, kind, shape)
        fields = level_fields(name, kind, brushes)
        extra = []
        if kind == "lip":
            write_lip_areas("%s/%s/%s_areas.gltf" % (BUNDLES, res, name), mesh)
            extra = [{"name": name + "_areas", "file": name + "_areas.gltf"}]
            fields["lipFillerMesh"] = {"asset": name + "_areas.gltf"}
        bundle(res, extra)
    save("%s/%s/%s.json" % (BUNDLES, res, res), {"format": "asset", "type": "Game.Level", "name": res,
                                                 "fields": fields})
    import make_decorating as md  # noqa: E402 (it builds on make_content)
    scene = md.BODY_SCENE if name in md.BODY_ITEMS else KIND_SCENE[kind]
    mc.add_to_level_list({"name": name, "levelResource": res, "scene": scene,
                          "ignoreLipFiller": kind != "lip", "isSticker": False,
                          "vip": name in ("queen", "astronaut")})


def main():
    for name, kind, shape, look, brushes, portrait, (request, todo, place) in LEVELS:
        cu.write_customer(dict(look, name="customer_" + name, energy=1.0, shape=dict(cu.CUSTOMERS[0]["shape"])))
        write_level(name, kind, shape, brushes, portrait)
        texts = [(name + "_request", request), (name + "_todo", todo), (name + "_title", place)]
        texts += [(name + "_body_title", BODY_TITLES[name])] if name in BODY_TITLES else []
        for t in texts:
            if t not in cu.TEXTS:
                cu.TEXTS.append(t)
    cu.write_texts()
    print("levels written: %s" % ", ".join(n for n, *_ in LEVELS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
