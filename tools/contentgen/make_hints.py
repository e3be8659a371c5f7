"""In-step hints: a bubble that fades in when the player waits and goes on the first touch of the piece."""

import make_economy as eco

UI = eco.UI_LAYER
rect, fill, text, raw = eco.rect, eco.fill, eco.text, eco.raw


def step_hint(path, caption, delay=1.0):
    """A hint canvas for the step object at `path`; the hint's object is `path`/Hint."""
    hint = path + "/Hint"
    return {"name": "Hint", "layer": UI, "components": [
        {"type": "UI.RectTransform"},
        {"type": "UI.Canvas", "fields": {"sortingOrder": 9}},
        {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                               "referenceResolution": [1125, 2436]}},
        {"type": "Game.Tutorial", "fields": {"delay": delay, "fadeDuration": 0.5,
                                             "group": {"ref": hint + "/Group"}}}],
        "children": [{"name": "Group", "layer": UI, "active": False, "components": [
            rect((0.5, 0), (0.5, 0), (0, 520), (820, 150)), {"type": "UI.CanvasGroup"},
            raw("ui/panel.png", (1, 1, 1, 0.95), False)],
            "children": [text("Caption", caption, 52, (0.42, 0.3, 0.5, 1))]}]}
