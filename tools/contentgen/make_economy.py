#!/usr/bin/env python3
"""The economy's content: the coin counter of the main scene's HUD, the studio-upgrade buttons (placed
on the studio screen by make_loop.py), the reward queue with its coin burst, the floating-text styles, the advert door and policy, the unlock lists
with their prices, the skill table, and the studio decorations each upgrade shows. make_content.py calls
main_objects(), start_components() and studio_shop() while it writes the scenes; run it from the repository
root: python3 tools/contentgen/make_content.py"""

import math
import os
import struct
import zlib

FX_LAYER = 8  # the effects camera draws only this layer
SCENE_CULLING = 0xFFFFFFFF & ~(1 << FX_LAYER)  # the scene cameras leave it to the effects camera
UI_LAYER = 5

# ---------------------------------------------------------------- sprites (rounded shapes as textures)


def write_png(path, w, h, pixel):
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


def rounded(w, h, r, top=(255, 255, 255), bottom=(225, 225, 225), edge=(0, 0, 0, 60)):
    """A rounded panel with a soft vertical shade and a thin darker rim (tinted by the image colour)."""
    def px(x, y):
        cx = min(max(x + 0.5, r), w - r)
        cy = min(max(y + 0.5, r), h - r)
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        a = max(0.0, min(1.0, r - d + 0.5))
        t = y / max(1, h - 1)
        c = [int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)]
        if d > r - 5:  # rim
            c = [int(v * 0.82) for v in c]
        return bytes(c + [int(255 * a)])
    return px


def coin(n):
    """A gold coin with a rim and a bright face."""
    def px(x, y):
        c = (n - 1) / 2.0
        d = math.hypot(x - c, y - c) / (n / 2.0)
        if d > 1.0:
            return bytes((0, 0, 0, 0))
        a = int(255 * max(0.0, min(1.0, (1.0 - d) * n / 2.0)))
        if d > 0.78:
            col = (214, 140, 20)
        elif d > 0.70:
            col = (255, 214, 80)
        else:
            shine = max(0.0, 1.0 - math.hypot(x - c * 0.7, y - c * 0.7) / (n * 0.6))
            col = tuple(min(255, int(v + 50 * shine)) for v in (250, 186, 40))
        return bytes(col + (a,))
    return px


def write_sprites(content):
    ui = os.path.join(content, "resources", "ui")
    write_png(os.path.join(ui, "coin.png"), 96, 96, coin(96))
    write_png(os.path.join(ui, "pill.png"), 380, 130, rounded(380, 130, 60, (70, 52, 110), (48, 34, 80)))
    write_png(os.path.join(ui, "button.png"), 480, 150, rounded(480, 150, 36))
    write_png(os.path.join(ui, "badge.png"), 200, 64, rounded(200, 64, 30, (255, 255, 255), (235, 235, 235)))


# ---------------------------------------------------------------- data

# Skill ids are sold as lower-case type + "_" + (level + 2). The studio opens at level 14; the idle
# tutorial of this build lowers timed skill types by 12 (so it opens at level 2) and makes every "_2"
# level free.
SKILLS = [
    ("Shop", "DECOR", [("decoration", v) for v in (0, 1, 2, 3, 4)]),
    ("OfflineGains", "EARNINGS", [("coinsPerHour", v) for v in (10, 20, 35, 55, 80)]),
    ("Canon", "LAUNCHER", [("projectile", v) for v in (0, 1, 2, 3)]),
]
SKILL_PRICES = {
    "shop_2": ("Coin", 50, 14), "shop_3": ("Coin", 60, 0), "shop_4": ("Coin", 150, 0), "shop_5": ("Coin", 300, 16),
    "offlinegains_2": ("Coin", 50, 14), "offlinegains_3": ("RewardedVideo", 1, 0), "offlinegains_4": ("Coin", 100, 0),
    "offlinegains_5": ("Coin", 400, 17),
    "canon_2": ("Coin", 50, 14), "canon_3": ("RewardedVideo", 1, 0), "canon_4": ("Coin", 250, 15),
}
# Items of the strips: (id, type, currency, amount). Every colour group and tool the painting strip can
# show is sold here, so a colour the level does not give wears a price and a tap buys it; the colours a
# level gives are free in that level (the painting step settles that).
ITEMS = [
    ("red", "Unlocked", "Coin", 30),
    ("orange", "Unlocked", "Coin", 30),
    ("yellow", "Unlocked", "Coin", 30),
    ("green", "Unlocked", "Coin", 30),
    ("teal", "Unlocked", "Coin", 40),
    ("blue", "Unlocked", "Coin", 30),
    ("purple", "Unlocked", "Coin", 40),
    ("pink", "Unlocked", "Coin", 40),
    ("white", "Unlocked", "Coin", 20),
    ("black", "Unlocked", "Coin", 30),
    ("glittergold", "Unlocked", "RewardedVideo", 1),
    ("glittersilver", "Unlocked", "RewardedVideo", 1),
    ("eraser", "Unlocked", "free", 0),
    # The robot's glow eye: unlocked by its own level for the dressing, kept only when paid for.
    ("robot_eye_level_robotglow", "LockedUntilMet", "Coin", 50),
    # Given by the end screen's gift box, or bought before it comes.
    ("tool_dots", "Unlocked", "Coin", 60),
    ("tool_lines", "Unlocked", "Coin", 80),
    # Gift boxes of the wrapping step.
    ("gift_0", "Unlocked", "free", 0),
    ("gift_1", "Unlocked", "free", 0),
    ("gift_2", "Unlocked", "RewardedVideo", 1),
]
NEW_DECORATIONS = ["new3d_crown", "new3d_wings", "new3d_horns"]


def unlock(uid, utype, currency, amount, day=False):
    return {"id": uid, "unlockType": utype, "dayUnlock": day, "pricing": {"currency": currency, "amount": amount}}


def unlock_lists():
    entries = [unlock(i, t, c, a) for i, t, c, a in ITEMS]
    for uid, (cur, amount, typ) in SKILL_PRICES.items():
        entries.append(unlock(uid, typ, cur, amount))
    # Every candidate list holds the same table: the glow and clay tests only pick which one is read.
    return [{"name": "Prices %d" % i, "unlocks": entries} for i in range(10)]


def skills_table():
    out = []
    for typ, _, levels in SKILLS:
        out.append({"skillType": typ, "levels": [{"modifiers": [{"name": n, "value": v}]} for n, v in levels]})
    return out


def text_styles():
    fade = {"colorKeys": [{"color": [1, 0.86, 0.25, 1], "time": 0}, {"color": [1, 0.95, 0.55, 1], "time": 1}],
            "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 1, "time": 0.7}, {"alpha": 0, "time": 1}],
            "mode": "Blend"}
    warn = {"colorKeys": [{"color": [1, 0.4, 0.35, 1], "time": 0}, {"color": [1, 0.6, 0.5, 1], "time": 1}],
            "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 1, "time": 0.75}, {"alpha": 0, "time": 1}],
            "mode": "Blend"}

    def curve(keys):
        return {"keys": [{"time": t, "value": v, "inTangent": 0, "outTangent": 0} for t, v in keys]}
    rise = curve([(0, 0), (0.35, 0.7), (1.3, 1)])
    still = curve([(0, 0), (1.3, 0)])
    return {"format": "asset", "type": "ScriptableTextTypeList", "name": "FloatingTextStyles", "fields": {
        "scriptableText": [
            {"textTypeName": "Reward", "onScreen": True, "xAxis": 0.5, "yAxis": 0.56, "animationDirection": [0, 260],
             "animCurveX": still, "animCurveY": rise, "fontSize": 120, "increaseAmount": 40,
             "fontSizeAnimation": curve([(0, 0), (0.2, 1), (0.5, 0.6), (1.3, 0.6)]), "colorGradient": fade,
             "useOutline": True, "outlineColor": [0.45, 0.25, 0.05, 1], "outlineEffectDistance": [4, -4]},
            {"textTypeName": "Message", "onScreen": True, "xAxis": 0.5, "yAxis": 0.42, "animationDirection": [0, 120],
             "animCurveX": still, "animCurveY": curve([(0, 0), (1.6, 1)]), "fontSize": 72, "increaseAmount": 8,
             "fontSizeAnimation": curve([(0, 0), (0.15, 1), (0.3, 0), (1.6, 0)]), "colorGradient": warn,
             "useOutline": True, "outlineColor": [0.2, 0.05, 0.05, 1], "outlineEffectDistance": [3, -3]},
        ]}}


# ---------------------------------------------------------------- scene pieces

def rect(anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "UI.RectTransform", "fields": {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                                                    "pivot": list(pivot), "anchoredPosition": list(pos),
                                                    "sizeDelta": list(size)}}


def fill():
    return rect((0, 0), (1, 1))


def text(name, value, size, color=(1, 1, 1, 1), align="MiddleCenter", r=None, active=True, bold=True):
    fields = {"text": value, "fontSize": size, "alignment": align, "color": list(color), "raycastTarget": False}
    if bold:
        fields["fontStyle"] = "Bold"
    return {"name": name, "layer": UI_LAYER, "active": active,
            "components": [r or fill(), {"type": "UI.Text", "fields": fields}]}


def raw(texture, color=(1, 1, 1, 1), raycast=True):
    return {"type": "UI.RawImage", "fields": {"texture": {"asset": texture}, "color": list(color),
                                               "raycastTarget": raycast}}


def coin_counter():
    base = "HUD/CoinCounter"
    return {"name": "CoinCounter", "layer": UI_LAYER, "components": [
        rect((1, 1), (1, 1), (-40, -70), (380, 130), (1, 1)),
        raw("ui/pill.png", raycast=False),
        {"type": "CurrencyCounter", "fields": {
            "value": {"ref": base + "/Value"}, "currency": "Coin", "formatValueWithKandM": True,
            "bounceStartScale": 0.8, "bounceDuration": 0.3, "bounceEase": "OutBounce",
            "particlesCam": {"ref": "FxCamera"}, "particlesAttractor": {"ref": base},
            "attractorOffset": [0, 0, 5], "maxSpawnedParticles": 60}},
        {"type": "Brae.Effects.ParticlesAttractor", "fields": {
            "minDist": 0.2, "initialDelay": 0.15, "orderLifetimeFactor": 0.004,
            "attractionCurve": {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                                         {"time": 0.25, "value": 6, "inTangent": 30, "outTangent": 30},
                                         {"time": 1, "value": 22, "inTangent": 0, "outTangent": 0}]}}}],
        "children": [
            {"name": "Icon", "layer": UI_LAYER, "components": [rect((0, 0.5), (0, 0.5), (70, 0), (104, 104)),
                                                               raw("ui/coin.png", raycast=False)]},
            text("Value", "0", 68, (1, 0.93, 0.6, 1), "MiddleRight", rect((0, 0), (1, 1), (-34, 0), (-150, 0), (1, 0.5))),
        ]}


def badge(path):
    """Lock and price badge of one upgrade button."""
    return {"name": "Lock", "layer": UI_LAYER, "components": [
        rect((1, 0.5), (1, 0.5), (-16, 0), (190, 64), (1, 0.5)),
        {"type": "LockWidget", "fields": {
            "pricing": {"ref": path + "/Lock/Price"}, "timedLock": {"ref": path + "/Lock/Timed"},
            "lockedUntilMet": {"ref": path + "/Lock/Locked"}, "defaultUnlock": "Unlocked"}}],
        "children": [
            {"name": "Price", "layer": UI_LAYER, "components": [
                fill(), raw("ui/badge.png", (0.22, 0.72, 0.35, 1), False),
                {"type": "PricingWidget", "fields": {
                    "coinsGroup": {"ref": path + "/Lock/Price/Coins"},
                    "rewardedVideoGroup": {"ref": path + "/Lock/Price/Video"},
                    "free": {"ref": path + "/Lock/Price/Free"},
                    "quantity": {"ref": path + "/Lock/Price/Coins/Amount"}}}],
             "children": [
                 {"name": "Coins", "layer": UI_LAYER, "components": [fill()], "children": [
                     {"name": "Icon", "layer": UI_LAYER, "components": [rect((0, 0.5), (0, 0.5), (34, 0), (48, 48)),
                                                                        raw("ui/coin.png", raycast=False)]},
                     text("Amount", "0", 40, (1, 1, 1, 1), "MiddleCenter", rect((0, 0), (1, 1), (22, 0), (-44, 0)))]},
                 text("Video", "WATCH AD", 32, (1, 1, 1, 1), r=fill(), active=False),
                 text("Free", "FREE", 40, (1, 1, 1, 1), r=fill(), active=False)]},
            text("Timed", "", 26, (0.3, 0.3, 0.35, 1), r=fill(), active=False),
            text("Locked", "LOCKED", 32, (0.4, 0.4, 0.45, 1), r=fill(), active=False)]}


def skill_button(i, typ, label, root):
    path = root + "/" + typ
    return {"name": typ, "layer": UI_LAYER, "components": [
        rect((0.5, 1), (0.5, 1), (0, -i * 190), (760, 160), (0.5, 1)),
        raw("ui/button.png", (1.0, 0.78, 0.30, 1)),
        {"type": "UI.Button"},
        {"type": "UI.CanvasGroup"},
        {"type": "SkillWidget", "fields": {
            "skills": {"ref": "Economy"}, "skillType": typ, "upgrade": {"ref": path},
            "maxed": {"ref": path + "/Maxed"}, "lockWidget": {"ref": path + "/Lock"},
            "level": {"ref": path + "/Level"}, "upgradeNow": {"ref": path + "/Arrow"}}}],
        "children": [
            text("Title", label, 36, (0.35, 0.2, 0.05, 1), "UpperLeft", rect((0, 0), (1, 1), (24, -18), (-48, -36))),
            text("Level", "LEVEL 1", 34, (0.45, 0.3, 0.1, 1), "LowerLeft", rect((0, 0), (1, 1), (24, 18), (-48, -36))),
            text("Arrow", "+", 56, (0.2, 0.6, 0.25, 1), "MiddleCenter", rect((0.5, 0.5), (0.5, 0.5), (10, 0), (60, 60))),
            text("Maxed", "MAX", 44, (0.75, 0.2, 0.2, 1), "MiddleRight", rect((0, 0), (1, 1), (-24, 0), (-48, 0)),
                 active=False),
            badge(path)]}


def upgrade_column(root):
    """The column of studio-upgrade buttons; root is the path of the object this returns."""
    return {"name": root.rsplit("/", 1)[-1], "layer": UI_LAYER,
            "components": [rect((0.5, 1), (0.5, 1), (0, -520), (760, 3 * 190), (0.5, 1))],
            "children": [skill_button(i, t, l, root) for i, (t, l, _) in enumerate(SKILLS)]}


def floating_texts():
    return {"name": "FloatingTexts", "layer": UI_LAYER, "components": [
        fill(),
        {"type": "FloatingText", "fields": {"poolSize": 3, "objectToPool": {"ref": "HUD/FloatingTexts/Template"},
                                             "textTypeList": {"asset": "ui/FloatingTextStyles"},
                                             "targetCamera": {"ref": "FxCamera"}}}],
        "children": [{"name": "Template", "layer": UI_LAYER, "active": False, "components": [
            rect((0, 0), (0, 0), (0, 0), (900, 200)),
            {"type": "FloatingTextComponent", "fields": {"text": {"ref": "HUD/FloatingTexts/Template/Text"},
                                                          "outline": {"ref": "HUD/FloatingTexts/Template/Text"}}}],
            "children": [{"name": "Text", "layer": UI_LAYER, "components": [
                rect((0.5, 0.5), (0.5, 0.5), (0, 0), (900, 200)),
                {"type": "UI.Text", "fields": {"text": "", "fontSize": 90, "fontStyle": "Bold",
                                               "alignment": "MiddleCenter", "raycastTarget": False}},
                {"type": "UI.Outline"}]}]}]}


def main_objects():
    """Objects the main scene gains: the HUD, the economy services and the effects camera."""
    hud = {"name": "HUD", "layer": UI_LAYER, "components": [
        {"type": "UI.RectTransform"},
        {"type": "UI.Canvas", "fields": {"sortingOrder": 20}},
        {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                               "referenceResolution": [1125, 2436]}},
        {"type": "UI.GraphicRaycaster"}],
        "children": [coin_counter(), floating_texts()]}
    economy = {"name": "Economy", "components": [
        {"type": "UnlockManager", "fields": {"allUnlocks": unlock_lists()}},
        {"type": "Skills", "fields": {"skills": skills_table()}},
        {"type": "Rewarder", "fields": {
            "visuals": [{"currency": "Coin", "floatingTextIndex": 0, "particles": {"ref": "FxCamera/CoinBurst"}}],
            "simpleRewardFloatingTextIndex": 0, "particlesDelay": 0.6, "clientOffers": [100, 80, 120, 150]}},
        {"type": "VantorAdHandler"},
        {"type": "AdManager", "fields": {"adNotAvailableFloatingText": 1, "notEnoughCurrencyFloatingText": 1}},
        {"type": "VantorGamePauser"}]}
    fx = {"name": "FxCamera", "transform": {"position": [0, -100, 0]}, "components": [
        # Above every scene camera, the stage camera too when it takes the screen for a reaction.
        {"type": "Camera", "fields": {"fieldOfView": 50, "depth": 50, "clearFlags": "Depth",
                                      "cullingMask": 1 << FX_LAYER, "nearClipPlane": 0.1, "farClipPlane": 50}},
        # Drawn from the main camera's pose, so the coin quads (which face the main camera) face this one.
        {"type": "FollowMainCamera"}],
        "children": [{"name": "CoinBurst", "layer": FX_LAYER, "transform": {"position": [0, 0.3, 5]}, "components": [
            {"type": "ParticleSystem", "fields": {
                "main": {"duration": 1, "loop": False, "playOnAwake": False, "simulationSpace": "World",
                         "startLifetime": {"mode": "Constant", "constant": 1.6},
                         "startSpeed": {"mode": "TwoConstants", "constantMin": 2, "constantMax": 4},
                         "startSize": {"mode": "TwoConstants", "constantMin": 0.12, "constantMax": 0.18},
                         "maxParticles": 250},
                "emission": {"enabled": True, "rateOverTime": {"mode": "Constant", "constant": 0}, "bursts": []},
                "shape": {"enabled": True, "shapeType": "Sphere", "radius": 0.2},
                "lifetime": {"velocityEnabled": False}}},
            {"type": "ParticleSystemRenderer", "fields": {"sharedMaterials": [{"asset": "materials/coin_particle"}]}}]}]}
    return [hud, economy, fx]


def main_manager_fields():
    """References the game controller holds into the economy."""
    return {"rewarder": {"ref": "Economy"}, "skills": {"ref": "Economy"}}


def start_components():
    """The start scene's persistent object holds the text manager, so every text key resolves."""
    return [{"type": "Brae.Txt.TextManager"}]


# The studio: one decoration per shop level, shown from that level on.
DECORATIONS = [
    ("Plant", "Cylinder", {"radius": 0.16, "height": 0.5, "segments": 20}, "materials/deco_plant", (-1.5, -0.65, 1.2)),
    ("Rug", "Cylinder", {"radius": 1.1, "height": 0.02, "segments": 40}, "materials/deco_rug", (0, -0.89, 0.4)),
    ("Lamp", "Capsule", {"radius": 0.12, "height": 0.9, "segments": 16}, "materials/deco_lamp", (1.6, -0.45, 1.4)),
    ("Shelf", "Cube", {"x": 1.6, "y": 0.08, "z": 0.35}, "materials/deco_shelf", (0, 1.0, 2.8)),
    ("Trophy", "Sphere", {"radius": 0.18, "longitude": 20, "latitude": 12}, "materials/deco_trophy", (0.4, 1.22, 2.8)),
]
STUDIO_CAMERA = {"position": [0, 1.6, -3.2], "rotation": [14, 0, 0], "fov": 55, "zNear": 0.3, "zFar": 1000}


def studio_shop(mesh_obj, mat):
    """The studio view and the room's decoration objects (each hidden until its level is bought)."""
    colours = {"plant": [0.25, 0.65, 0.3, 1], "rug": [0.85, 0.3, 0.35, 1], "lamp": [1.0, 0.9, 0.55, 1],
               "shelf": [0.55, 0.36, 0.22, 1], "trophy": [1.0, 0.78, 0.2, 1]}
    for k, c in colours.items():
        mat("resources/materials/deco_%s.mat" % k, c, 0.5)
    pieces = [mesh_obj(n, g, p, m, pos=pos, active=False) for n, g, p, m, pos in DECORATIONS]
    # The rug takes a fresh, soft hue each time the studio shows it.
    pieces[1]["components"].append({"type": "RandomHSV", "fields": {
        "secondaryColorName": "", "minS": 0.35, "maxS": 0.55, "minV": 0.75, "maxV": 0.9}})
    # The wall shelf of kept pieces hangs above the decoration shelf: with it up, that shelf and its
    # trophy sit lower.
    for piece, (_, _, _, _, pos) in zip(pieces[3:5], DECORATIONS[3:5]):
        piece["components"].append({"type": "DisplayShelfObjectController", "fields": {
            "initialPosition": [pos[0], pos[1] - 0.25, pos[2]], "initialRotation": [0, 0, 0]}})
    upgrades = [{"toActivate": [], "toDeActivate": [], "unlockSettings": STUDIO_CAMERA}]
    for n, _, _, _, pos in DECORATIONS:
        look = {"position": [pos[0] * 0.5, pos[1] + 1.0, pos[2] - 2.6], "rotation": [20, 0, 0], "fov": 45,
                "zNear": 0.3, "zFar": 1000}
        upgrades.append({"toActivate": [{"ref": "Decor/" + n}], "toDeActivate": [], "unlockSettings": look})
    return [{"name": "Shop", "components": [{"type": "Shop", "fields": {
        "cam": {"ref": "Studio Camera"}, "shopSettings": STUDIO_CAMERA, "visualUpgrades": upgrades}}]},
        {"name": "Decor", "children": pieces}]


def write_resources(content, save):
    write_sprites(content)
    save("resources/ui/FloatingTextStyles.json", text_styles())
    # The flying coins: the counter's coin picture on blended camera-facing quads.
    save("resources/materials/coin_particle.mat", {"shader": "Sprites/Default", "colors": {"_Color": [1, 1, 1, 1]},
                                                   "textures": {"_MainTex": "ui/coin.png"}})
    save("resources/NewDecorationUnlockData.json", {
        "format": "asset", "type": "NewDecorationUnlockData", "name": "NewDecorationUnlockData", "fields": {
            "coinLock": [unlock(d, "Unlocked", "Coin", 5) for d in NEW_DECORATIONS],
            "rvLock": [unlock(d, "Unlocked", "RewardedVideo", 1) for d in NEW_DECORATIONS]}})
