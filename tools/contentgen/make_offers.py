#!/usr/bin/env python3
"""The offers around a level's end and its steps: the special offer over the show of the finished piece
(coins, a tool, a brush or a bundle for a video, in three layouts), the try-a-step offer of an optional
placing step, and the rate-us gift with the rating prompt. make_loop.py puts screens() under the UI root's
screens and ui_fields() on the root. Run from the repository root: python3 tools/contentgen/make_content.py"""

import make_customers as cu
import make_economy as eco
import make_popups as pop

UI = eco.UI_LAYER
rect, fill, text, raw = eco.rect, eco.fill, eco.text, eco.raw
button, popup_panel = pop.button, pop.popup_panel

# The play counts (0-based) whose show step brings the offer; the knight and the pumpkin of each round.
OFFER_LEVELS = [7, 8, 17, 18, 27, 28]
# One set per remote index (1, 2, 3 ...): an offer per listed level, taken in turn.
OFFER_SETS = [
    ("Coins and tools", [
        {"coinReward": {"currency": "Coin", "quantity": 150}, "toolReward": {"asset": "items/tools/tool_dots"},
         "brushReward": {"asset": "items/brushes/brush_glitter_gold"},
         "coinBundleReward": {"currency": "Coin", "quantity": 100}},
        {"coinReward": {"currency": "Coin", "quantity": 200}, "toolReward": {"asset": "items/tools/tool_lines"},
         "toolBundleReward": {"asset": "items/tools/tool_dots"},
         "coinBundleReward": {"currency": "Coin", "quantity": 120}}]),
    ("Colours", [
        {"coinReward": {"currency": "Coin", "quantity": 120}, "toolReward": {"asset": "items/tools/tool_lines"},
         "brushReward": {"asset": "items/brushes/brush_glitter_silver"}}]),
    ("One gift", [
        {"toolReward": {"asset": "items/tools/tool_dots"},
         "brushReward": {"asset": "items/brushes/brush_glitter_gold"}}]),
]
# The tag of an optional placing step: the body parts' (make_decorating.BODY_TAG), put on after the head.
TRY_STEP_TAG = "Body"

TEXTS = [
    ("itemadded", "NEW ITEM ADDED!"),
]

ORANGE, GREEN, GREY = (1.0, 0.6, 0.15, 1), (0.3, 0.78, 0.42, 1), (0.6, 0.58, 0.66, 1)
INK = (0.4, 0.3, 0.45, 1)


def video_button(name, label, r, colour=ORANGE, children=()):
    """A take button with the video badge; what it gives sits on it (the popup flies it from there)."""
    return {"name": name, "layer": UI, "components": [r, raw("ui/button.png", colour), {"type": "UI.Button"}],
            "children": [text("Label", label, 52, r=rect((0, 0), (1, 1), (36, 0), (-72, 0))),
                         {"name": "Video", "layer": UI, "components": [
                             rect((0, 0.5), (0, 0.5), (50, 0), (70, 70)), raw("ui/video.png", raycast=False)]},
                         *children]}


def widget(kind, name, pos, size=170):
    # A display only: the take button under it answers the tap.
    return {"template": "ui/%sItemWidget" % kind, "name": name, "active": False,
            "transform": {"scale": [1.4, 1.4, 1.4]},
            "overrides": {"": {"UI.RectTransform": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                                                    "anchoredPosition": list(pos), "sizeDelta": [size, size]},
                               "UI.Button": {"interactable": False}}}}


def coin_amount(name, pos):
    return {"name": name + "Coin", "layer": UI, "components": [
        rect((0.5, 0.5), (0.5, 0.5), pos, (110, 110)), raw("ui/coin.png", raycast=False)],
        "children": [text(name, "+100", 64, (0.95, 0.6, 0.1, 1), "MiddleLeft",
                          rect((1, 0.5), (1, 0.5), (20, 0), (260, 100), (0, 0.5)))]}


def card(name, x, children, width=300):
    return {"name": name, "layer": UI, "components": [
        rect((0.5, 0.5), (0.5, 0.5), (x, 0), (width, 620)), raw("ui/button.png", (0.98, 0.93, 0.86, 1), False)],
        "children": children}


def take(name, children=()):
    return video_button(name, "TAKE", rect((0.5, 0), (0.5, 0), (0, 30), (260, 120), (0.5, 0)),
                        children=children)


def group1():
    return {"name": "Group1", "layer": UI, "active": False, "components": [fill()], "children": [
        card("Coins", -290, [coin_amount("Amount", (-60, 120)), take("Take")]),
        card("Tool", 0, [take("Take", [widget("Tool", "Item", (0, 260))])]),
        card("Bundle", 290, [coin_amount("Amount", (-60, 200)),
                             take("Take", [widget("Tool", "Tool", (0, 200)), widget("Brush", "Brush", (0, 200))])])]}


def group2():
    return {"name": "Group2", "layer": UI, "active": False, "components": [fill()], "children": [
        card("Coins", -290, [coin_amount("Amount", (-60, 120)), take("Take")]),
        card("Tool", 0, [take("Take", [widget("Tool", "Item", (0, 260))])]),
        card("Brush", 290, [take("Take", [widget("Brush", "Item", (0, 260))])])]}


def group3():
    return {"name": "Group3", "layer": UI, "active": False, "components": [fill()], "children": [
        card("Gift", 0, [take("Take", [widget("Tool", "Tool", (0, 280), 220), widget("Brush", "Brush", (0, 280), 220)])],
             560)]}


def special_offer(path):
    p = path + "/SpecialOffer"
    b = p + "/Popup/Panel"
    body = [
        text("Desc", "A treat for a job well done!", 50, INK, "MiddleCenter",
             rect((0.5, 1), (0.5, 1), (0, -170), (820, 90), (0.5, 1))),
        {"name": "Groups", "layer": UI, "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (900, 620))],
         "children": [group1(), group2(), group3()]},
        button("LooseIt", "NO, THANKS", rect((0.5, 0), (0.5, 0), (0, 60), (420, 110), (0.5, 0)), GREY, active=False,
               size=44)]
    body[-1]["components"][-1]["fields"] = {"onClick": [
        {"target": {"ref": p}, "method": "HidePopup", "mode": "Void"}]}
    g = b + "/Groups"
    fields = {
        "popup": {"ref": p + "/Popup"}, "levels": OFFER_LEVELS,
        "offers": [{"name": n, "offer": o} for n, o in OFFER_SETS],
        "looseIt": {"ref": b + "/LooseIt"}, "looseItDelay": 2,
        "group1": {"ref": g + "/Group1"}, "group2": {"ref": g + "/Group2"}, "group3": {"ref": g + "/Group3"},
        "group1CoinReward": {"ref": g + "/Group1/Coins/AmountCoin/Amount"},
        "group1BundleCoinReward": {"ref": g + "/Group1/Bundle/AmountCoin/Amount"},
        "group2CoinReward": {"ref": g + "/Group2/Coins/AmountCoin/Amount"},
        "group1ToolReward": {"ref": g + "/Group1/Tool/Take/Item"},
        "group1BundleToolReward": {"ref": g + "/Group1/Bundle/Take/Tool"},
        "group1BundleBrushReward": {"ref": g + "/Group1/Bundle/Take/Brush"},
        "group2ToolReward": {"ref": g + "/Group2/Tool/Take/Item"},
        "group2BrushReward": {"ref": g + "/Group2/Brush/Take/Item"},
        "group3ToolReward": {"ref": g + "/Group3/Gift/Take/Tool"},
        "group3BrushReward": {"ref": g + "/Group3/Gift/Take/Brush"},
        "takeGroup1Coin": {"ref": g + "/Group1/Coins/Take"}, "takeGroup1Tool": {"ref": g + "/Group1/Tool/Take"},
        "takeGroup1Bundle": {"ref": g + "/Group1/Bundle/Take"}, "takeGroup2Coin": {"ref": g + "/Group2/Coins/Take"},
        "takeGroup2Tool": {"ref": g + "/Group2/Tool/Take"}, "takeGroup2Brush": {"ref": g + "/Group2/Brush/Take"},
        "takeGroup3Tool": {"ref": g + "/Group3/Gift/Take"},
        "itemAnimationSize": [160, 160], "itemAnimationDuration": 1.2, "itemAnimationOffset": [0, -700],
        "itemAnimationDelay": 0.2, "itemAnimationEase": "InQuad"}
    return {"name": "SpecialOffer", "layer": UI, "components": [
        fill(), {"type": "Game.SpecialOfferPopup", "fields": fields}],
        "children": [popup_panel("Popup", "SPECIAL OFFER!", body, 1150)]}


def try_step(path):
    p = path + "/TryStep"
    b = p + "/Popup/Panel"
    picture = lambda name, image, active=True: {"name": name, "layer": UI, "active": active, "components": [
        rect((0.5, 1), (0.5, 1), (0, -180), (240, 240), (0.5, 1)), raw(image, raycast=False)]}
    # The question takes two lines; it ends well above TRY IT (400 from the panel's bottom).
    body = [
        picture("Picture", "ui/meta/tool.png"), picture("NewPicture", "ui/meta/gift_big.png", active=False),
        text("Desc", "Give your piece a special touch?", 52, INK, "MiddleCenter",
             rect((0.5, 1), (0.5, 1), (0, -440), (820, 150), (0.5, 1))),
        video_button("Try", "TRY IT", rect((0.5, 0), (0.5, 0), (0, 230), (560, 170), (0.5, 0))),
        button("Skip", "SKIP", rect((0.5, 0), (0.5, 0), (0, 70), (380, 110), (0.5, 0)), GREY, size=44)]
    shown = popup_panel("Popup", "NEW PARTS!", body, 1100)
    # Each time it shows, its look follows the auction's free body and the contextual video switch.
    shown["components"].append({"type": "GameAuctionBodyPopupControl", "fields": {
        "m_RV": {"ref": b + "/Try/Video"}, "ButtonText": {"ref": b + "/Try/Label"},
        "oldBody": {"ref": b + "/Picture"}, "newBody": {"ref": b + "/NewPicture"}}})
    return {"name": "TryStep", "layer": UI, "components": [
        fill(), {"type": "Game.TryPlaceStepPopup", "fields": {
            "popup": {"ref": p + "/Popup"}, "tryStep": {"ref": b + "/Try"}, "skip": {"ref": b + "/Skip"},
            "moveCanvasToOverlay": False, "rewardedVideoName": "trybody", "placingStepTag": TRY_STEP_TAG}}],
        "children": [shown]}


def rate_us(path):
    p = path + "/RateUsGift"
    centre = {"name": "Centre", "layer": UI, "components": [
        rect((0.5, 0.5), (0.5, 0.5), (0, 0), (900, 1000)), raw("ui/panel.png", raycast=True)],
        "children": [
            text("Title", "ENJOYING THE STUDIO?", 64, (0.55, 0.25, 0.65, 1), "MiddleCenter",
                 rect((0.5, 1), (0.5, 1), (0, -60), (840, 110), (0.5, 1))),
            text("Desc", "A gift for our favourite sculptor!", 48, INK, "MiddleCenter",
                 rect((0.5, 1), (0.5, 1), (0, -190), (820, 90), (0.5, 1))),
            {"name": "Coin", "layer": UI, "components": [
                rect((0.5, 0.5), (0.5, 0.5), (-130, 60), (180, 180)), raw("ui/coin.png", raycast=False)],
             "children": [text("Amount", "450", 96, (0.95, 0.6, 0.1, 1), "MiddleLeft",
                               rect((1, 0.5), (1, 0.5), (30, 0), (320, 140), (0, 0.5)))]},
            {"name": "Claim", "layer": UI, "components": [
                rect((0.5, 0), (0.5, 0), (0, 90), (560, 170), (0.5, 0)), raw("ui/button.png", GREEN),
                {"type": "UI.Button"}, {"type": "AnimatedButtonViewL", "fields": {"_frequency": 5, "_magnitude": 0.06}}],
             "children": [text("Label", "CLAIM", 64, r=fill())]}]}
    return {"name": "RateUsGift", "layer": UI, "active": False, "components": [
        fill(), {"type": "UI.Image", "fields": {"color": [0.1, 0.05, 0.15, 0.6]}}, {"type": "UI.CanvasGroup"},
        {"type": "GameRateUsRewardUI", "fields": {
            "CanvasGroup": {"ref": p}, "m_claimButton": {"ref": p + "/Centre/Claim"},
            "m_rewardMoney": {"ref": p + "/Centre/Coin/Amount"}, "m_center": {"ref": p + "/Centre"},
            "RateUsRewardUICount": 450}}],
        "children": [centre]}


def rating_prompt(path):
    return {"name": "RatingPrompt", "layer": UI, "components": [
        {"type": "Game.RatingPopup", "fields": {"rateDelay": 0.625, "rateUsRewardUI": {"ref": path + "/RateUsGift"}}}]}


def screens(path):
    """Children of the UI root's screens canvas, drawn over the HUD and the level."""
    return [try_step(path), special_offer(path), rate_us(path), rating_prompt(path)]


def ui_fields(path):
    return {"m_rateUsRewardUI": {"ref": path + "/RateUsGift"}}


def write_texts():
    cu.TEXTS.extend(t for t in TEXTS if t not in cu.TEXTS)
    cu.write_texts()
