#!/usr/bin/env python3
"""Synthesises the game's sound effects, tool loops and two music tracks as 16-bit mono WAV files in
content/resources/sounds, and the mixer asset with its SFX and BGM groups. Pure Python and seeded, so the
output is deterministic. Run from the repository root: python3 tools/contentgen/make_sounds.py"""

import math
import os
import random
import struct
import wave

import make_economy as eco

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SOUNDS = os.path.join(ROOT, "content", "resources", "sounds")
RATE = 22050
TAU = 2 * math.pi


# ---------------------------------------------------------------- building blocks
def silence(seconds):
    return [0.0] * int(seconds * RATE)


def tone(freq, seconds, shape="sine", vol=1.0, freq_end=None, vibrato=0.0):
    n = int(seconds * RATE)
    out = [0.0] * n
    phase = 0.0
    for i in range(n):
        t = i / n
        f = freq if freq_end is None else freq * (freq_end / freq) ** t
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * 5.5 * i / RATE)
        phase += f / RATE
        p = phase % 1.0
        if shape == "sine":
            v = math.sin(TAU * p)
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif shape == "saw":
            v = 2 * p - 1
        elif shape == "tri":
            v = 4 * abs(p - 0.5) - 1
        else:
            v = math.sin(TAU * p) + 0.35 * math.sin(2 * TAU * p) + 0.15 * math.sin(3 * TAU * p)
        out[i] = v * vol
    return out


def noise(seconds, seed, vol=1.0):
    rng = random.Random(seed)
    return [(rng.random() * 2 - 1) * vol for _ in range(int(seconds * RATE))]


def lowpass(x, cutoff):
    a = 1 - math.exp(-TAU * cutoff / RATE)
    y, out = 0.0, []
    for v in x:
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def band(x, lo, hi):
    return lowpass(highpass(x, lo), hi)


def env(x, attack=0.005, decay=None, release=0.02, curve=3.0):
    """Attack, then an exponential decay over the rest (or a flat hold with a short release)."""
    n = len(x)
    a, r = max(1, int(attack * RATE)), max(1, int(release * RATE))
    out = []
    for i, v in enumerate(x):
        g = min(1.0, i / a)
        if decay is not None:
            g *= math.exp(-curve * max(0, i - a) / max(1, decay * RATE))
        if i > n - r:
            g *= (n - i) / r
        out.append(v * g)
    return out


def am(x, rate, depth, phase=0.0):
    return [v * (1 - depth + depth * (0.5 + 0.5 * math.sin(TAU * rate * i / RATE + phase))) for i, v in enumerate(x)]


def mix(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        for i, v in enumerate(p):
            out[i] += v
    return out


def at(seconds, x):
    return silence(seconds) + x


def concat(*parts):
    out = []
    for p in parts:
        out += p
    return out


def gain(x, g):
    return [v * g for v in x]


def bell(freq, seconds, vol=1.0):
    return env(mix(tone(freq, seconds, vol=vol), tone(freq * 2.01, seconds, vol=vol * 0.4),
                   tone(freq * 3.02, seconds, vol=vol * 0.15)), 0.002, seconds * 0.6, 0.03, 4)


def seamless(x, fade=0.08):
    """A loop: the tail crossfaded into the head so the seam does not click."""
    f = int(fade * RATE)
    body, tail = x[:-f], x[-f:]
    for i in range(f):
        w = i / f
        body[i] = body[i] * w + tail[i] * (1 - w)
    return body


def note(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


def normalise(x, peak=0.8):
    m = max(1e-9, max(abs(v) for v in x))
    return [v * peak / m for v in x]


def write(name, samples, peak=0.8, rate=RATE):
    os.makedirs(SOUNDS, exist_ok=True)
    data = normalise(samples, peak)
    if rate != RATE:
        data = [data[int(i * RATE / rate)] for i in range(int(len(data) * rate / RATE))]
    with wave.open(os.path.join(SOUNDS, name + ".wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, v)) * 32767)) for v in data))


# ---------------------------------------------------------------- one-shot effects
def effects():
    write("clic", env(mix(tone(2200, 0.045, vol=0.7), band(noise(0.045, 1), 1500, 6000)), 0.001, 0.015, 0.005),
          0.6)
    write("woosh", env(band(noise(0.4, 2), 300, 2500), 0.15, None, 0.2), 0.5)
    write("giftopen", concat(*[bell(note(s), 0.12, 1.0) for s in (3, 7, 10, 15)], bell(note(22), 0.35)))
    write("gifttake", mix(bell(note(15), 0.7), bell(note(19), 0.7, 0.8), bell(note(22), 0.7, 0.6)))
    write("giftbounce", env(tone(330, 0.3, "tri", freq_end=140, vibrato=0.04), 0.004, 0.25, 0.03))
    claps = mix(*[at(0.08 * i + 0.013 * ((i * 7) % 5), env(band(noise(0.05, 30 + i), 800, 5000), 0.001, 0.03, 0.01))
                  for i in range(16)])
    crowd = env(am(band(noise(1.5, 3), 300, 1800), 3.0, 0.4), 0.2, None, 0.5)
    fanfare = concat(*[env(tone(note(s), 0.14, "rich", 0.6), 0.005, 0.2, 0.02) for s in (3, 7, 10)],
                     env(tone(note(15), 0.5, "rich", 0.7, vibrato=0.01), 0.005, 0.6, 0.1))
    write("showresult", mix(fanfare, gain(crowd, 0.5), gain(claps, 0.5)))
    write("katching", mix(env(band(noise(0.08, 4), 2000, 8000), 0.001, 0.04, 0.01),
                          at(0.06, bell(note(27), 0.5)), at(0.1, bell(note(34), 0.45, 0.8))))
    bubbles = mix(*[at(0.05 * i, env(tone(500 + 90 * i, 0.06, vol=0.5, freq_end=900 + 90 * i), 0.002, 0.05, 0.01))
                    for i in range(10)])
    write("loadingpaint", mix(env(tone(300, 0.6, "tri", 0.5, freq_end=900), 0.05, None, 0.1), bubbles))
    write("showpolaroid", mix(env(band(noise(0.05, 5), 1500, 7000), 0.001, 0.02, 0.01),
                              at(0.09, env(band(noise(0.06, 6), 800, 5000), 0.001, 0.03, 0.01)),
                              at(0.05, env(band(noise(0.25, 7), 200, 1200), 0.01, 0.15, 0.05))))
    write("star", bell(note(27), 0.35))
    for i, s in enumerate((15, 19, 22)):
        sparkle = mix(*[at(0.03 * k, bell(note(s + 24 + (k % 3) * 4), 0.12, 0.3)) for k in range(5)])
        write("bigstar%d" % (i + 1), mix(bell(note(s), 0.6), bell(note(s + 12), 0.6, 0.5), sparkle))
    write("itemsnap", env(tone(900, 0.12, freq_end=320), 0.001, 0.06, 0.01))
    write("launched", mix(env(band(noise(0.25, 8), 600, 4000), 0.02, 0.15, 0.05),
                          env(tone(200, 0.25, "tri", 0.7, freq_end=700), 0.005, 0.2, 0.02)))
    write("validationsmall", concat(bell(note(15), 0.12), bell(note(22), 0.28)))
    write("validationbig", mix(concat(*[bell(note(s), 0.1) for s in (3, 7, 10)], bell(note(15), 0.5)),
                               at(0.3, bell(note(22), 0.5, 0.6))))
    write("levelup", concat(*[env(tone(note(s), 0.09, "square", 0.35), 0.003, 0.1, 0.01)
                              for s in (3, 5, 7, 8, 10, 12, 14)], bell(note(15), 0.5)))
    write("activatetool", mix(env(band(noise(0.05, 9), 1000, 5000), 0.001, 0.03, 0.01),
                              at(0.04, env(tone(120, 0.3, "saw", 0.4, freq_end=220), 0.03, None, 0.08))))
    # Ice cracking: sharp broadband snaps with a falling ring.
    snaps = mix(*[at(t, env(highpass(noise(0.06, 40 + k), 1800), 0.0005, 0.02, 0.01))
                  for k, t in enumerate((0.0, 0.05, 0.07, 0.16, 0.2))])
    write("hit02", mix(snaps, env(tone(3100, 0.4, vol=0.2, freq_end=1800), 0.001, 0.15, 0.05)))
    write("oven_ding", mix(bell(note(24), 1.0), at(0.02, bell(note(31), 0.9, 0.4))))


# ---------------------------------------------------------------- loops
def loops():
    def loop(name, x, peak=0.5):
        write(name, seamless(x), peak)

    loop("manipulating", am(lowpass(noise(1.3, 10), 500), 2.3, 0.6))
    loop("dragging", am(band(noise(1.3, 11), 400, 2200), 6.1, 0.35), 0.4)
    loop("deforming", mix(am(lowpass(noise(1.3, 12), 350), 3.1, 0.7), tone(90, 1.3, vol=0.2, vibrato=0.05)))
    loop("sculpting", am(band(noise(1.3, 13), 200, 1400), 4.6, 0.5))
    loop("sculptingzone", am(band(noise(1.3, 14), 300, 2200), 5.4, 0.5))
    loop("spraying", highpass(noise(1.3, 15), 3000), 0.35)
    loop("spraying1", highpass(noise(1.3, 16), 5000), 0.25)
    loop("painting", am(band(noise(1.3, 17), 600, 3000), 1.6, 0.6), 0.4)
    loop("tool", mix(tone(110, 1.3, "saw", 0.3), band(noise(1.3, 18), 1500, 4000)), 0.35)
    gurgle = mix(*[at(0.09 * i, env(tone(250 + 37 * (i % 5), 0.07, vol=0.6, freq_end=500), 0.003, 0.05, 0.01))
                   for i in range(14)])
    loop("injecting_liquid", mix(gurgle + silence(0.1), lowpass(noise(1.36, 19), 400)))
    loop("chainsaw_standby", mix(tone(38, 1.3, "square", 0.4), am(band(noise(1.3, 20), 200, 1200), 38, 0.8)), 0.45)
    loop("sponge_working", am(band(noise(1.3, 21), 400, 2500), 3.7, 0.8), 0.4)
    loop("pottery_wheel_spin_loop", mix(tone(73.5, 1.3, "rich", 0.4), am(lowpass(noise(1.3, 22), 700), 1.5, 0.3)),
         0.45)
    loop("pottery_scraping", am(band(noise(1.3, 23), 500, 3000), 8.0, 0.45), 0.4)
    loop("oven", mix(tone(60, 1.3, "rich", 0.3), lowpass(noise(1.3, 24), 300)), 0.35)


# ---------------------------------------------------------------- music
def track(name, chords, bpm, lead_seed, lead_shape):
    beat = 60.0 / bpm
    rng = random.Random(lead_seed)
    bars = []
    for root, third, fifth in chords:
        pad = mix(tone(note(root - 12), beat * 4, "tri", 0.25), tone(note(third - 12), beat * 4, "tri", 0.18),
                  tone(note(fifth - 12), beat * 4, "tri", 0.18))
        bass = concat(*[env(tone(note(root - 24), beat, "sine", 0.5), 0.005, beat * 0.8, 0.02) for _ in range(4)])
        steps = [root, third, fifth, root + 12]
        lead = concat(*[env(tone(note(steps[rng.randrange(4)]), beat / 2, lead_shape, 0.22), 0.005, beat * 0.4, 0.02)
                        for _ in range(8)])
        kick = concat(*[env(tone(110, beat, "sine", 0.5, freq_end=45), 0.001, beat * 0.25, 0.01) for _ in range(4)])
        hats = concat(*[at(beat / 2, env(highpass(noise(beat / 2, 50 + k), 6000), 0.001, 0.03, 0.01))
                        for k in range(4)])
        bars.append(mix(env(pad, 0.05, None, 0.05), bass, lead, gain(kick, 0.6), gain(hats, 0.25)))
    # Music is kept at a lower rate: it carries little above 8 kHz.
    write(name, lowpass(concat(*bars), 7000), 0.7, 16000)


def music():
    # A warm I-vi-IV-V in C at a walking pace, and a brighter I-V-vi-IV in F for the second track.
    track("music_studio_1", [(3, 7, 10), (0, 3, 7), (8, 12, 15), (10, 14, 17)], 104, 7, "tri")
    track("music_studio_2", [(8, 12, 15), (15, 19, 22), (17, 20, 24), (13, 17, 20)], 116, 11, "square")


def mixer(save):
    save("resources/AudioMixer.json", {"format": "asset", "type": "AudioMixer", "name": "AudioMixer", "fields": {
        "groups": [{"name": "SFX", "volume": 0}, {"name": "BGM", "volume": -4}],
        "exposedParameters": [{"name": "SFX_Volume", "group": "SFX"}, {"name": "BGM_Volume", "group": "BGM"}]}})


# ---------------------------------------------------------------- settings screen
def gear(n):
    """A white cog with a round hole, for the settings button."""
    c = (n - 1) / 2.0

    def px(x, y):
        dx, dy = x - c, y - c
        r, a = math.hypot(dx, dy), math.atan2(dy, dx)
        tooth = 0.5 + 0.5 * math.tanh(6 * math.cos(8 * a))
        outer = n * (0.36 + 0.1 * tooth)
        alpha = max(0.0, min(1.0, outer - r + 0.5)) * max(0.0, min(1.0, r - n * 0.14 + 0.5))
        return bytes((255, 255, 255, int(255 * alpha)))
    return px


def write_sprites():
    eco.write_png(os.path.join(ROOT, "content", "resources", "ui", "gear.png"), 96, 96, gear(96))


SETTINGS = "Settings"


def switch_row(name, label, y, widget):
    """One labelled switch: a grey OFF face, or a green ON face while the toggle is on."""
    path = SETTINGS + "/Panel/Card/" + name + "/Switch"
    return {"name": name, "layer": eco.UI_LAYER, "components": [
        eco.rect((0.5, 1), (0.5, 1), (0, y), (700, 130), (0.5, 1))], "children": [
        eco.text("Label", label, 56, (0.42, 0.3, 0.5, 1), "MiddleLeft", eco.rect((0, 0), (0.6, 1))),
        {"name": "Switch", "layer": eco.UI_LAYER, "components": [
            eco.rect((1, 0.5), (1, 0.5), (0, 0), (240, 100), (1, 0.5)),
            eco.raw("ui/button.png", (0.6, 0.56, 0.66, 1)),
            {"type": "UI.Toggle"}, widget,
            {"type": "SwitchFace", "fields": {"on": {"ref": path + "/On"}, "off": {"ref": path + "/Off"}}}],
         "children": [
             eco.text("Off", "OFF", 44, (1, 1, 1, 1)),
             {"name": "On", "layer": eco.UI_LAYER, "components": [
                 eco.fill(), eco.raw("ui/button.png", (0.3, 0.78, 0.42, 1), False)],
              "children": [eco.text("Label", "ON", 44, (1, 1, 1, 1))]}]}]}


def settings_screen():
    """A cog in the corner opens the sound, music and vibration switches."""
    panel = SETTINGS + "/Panel"
    # Rows hang from the card's top and CLOSE from its bottom, so a screen taller or shorter than the
    # reference keeps them inside the card and apart.
    # The cog sits under the screens, so the end card, popups and the map cover it; the open card goes
    # over every popup but the quit question.
    return {"name": SETTINGS, "layer": eco.UI_LAYER, "components": [
        {"type": "UI.RectTransform"},
        {"type": "UI.Canvas", "fields": {"sortingOrder": 14}},
        {"type": "UI.CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                               "referenceResolution": [1125, 2436]}},
        {"type": "UI.GraphicRaycaster"}], "children": [
        {"name": "Open", "layer": eco.UI_LAYER, "components": [
            eco.rect((0, 1), (0, 1), (40, -150), (130, 130), (0, 1)),
            eco.raw("ui/button.png", (0.55, 0.42, 0.75, 1)),
            {"type": "UI.Button", "fields": {"onClick": [
                {"target": {"ref": panel}, "method": "SetActive", "mode": "Bool", "boolArgument": True}]}}],
         "children": [{"name": "Icon", "layer": eco.UI_LAYER, "components": [
             eco.rect((0.5, 0.5), (0.5, 0.5), (0, 0), (96, 96)), eco.raw("ui/gear.png", raycast=False)]}]},
        {"name": "Panel", "layer": eco.UI_LAYER, "active": False, "components": [
            eco.fill(), {"type": "UI.Canvas", "fields": {"overrideSorting": True, "sortingOrder": 55}},
            {"type": "UI.GraphicRaycaster"},
            {"type": "UI.Image", "fields": {"color": [0.1, 0.05, 0.15, 0.55]}}], "children": [
            {"name": "Card", "layer": eco.UI_LAYER, "components": [
                eco.rect((0.5, 0.5), (0.5, 0.5), (0, 0), (860, 900)), eco.raw("ui/panel.png", (1, 0.97, 0.92, 1))],
             "children": [
                eco.text("Title", "SETTINGS", 80, (0.45, 0.22, 0.6, 1), "MiddleCenter",
                         eco.rect((0.5, 1), (0.5, 1), (0, -50), (800, 120), (0.5, 1))),
                switch_row("Sound", "SOUND", -200, {"type": "AudioWidget", "fields": {"sfx": True}}),
                switch_row("Music", "MUSIC", -350, {"type": "AudioWidget", "fields": {"sfx": False}}),
                switch_row("Vibration", "VIBRATION", -500, {"type": "HapticsWidget"}),
                {"name": "Close", "layer": eco.UI_LAYER, "components": [
                    eco.rect((0.5, 0), (0.5, 0), (0, 60), (420, 140), (0.5, 0)),
                    eco.raw("ui/button.png", (0.3, 0.78, 0.42, 1)),
                    {"type": "UI.Button", "fields": {"onClick": [
                        {"target": {"ref": panel}, "method": "SetActive", "mode": "Bool",
                         "boolArgument": False}]}}],
                 "children": [eco.text("Label", "CLOSE", 60, (1, 1, 1, 1))]}]}]}]}


def main_objects():
    """The main scene's listeners: effects, music, control clicks and haptics."""
    return [{"name": "Audio", "components": [
        {"type": "SFXManager", "fields": {"activateTool": "activatetool", "chainsaw_standby": "chainsaw_standby",
                                          "sponge_working": "sponge_working", "hit02": "hit02"}},
        {"type": "MusicManager", "fields": {"musics": ["music_studio_1", "music_studio_2"], "delay": 0.3,
                                            "fadeOut": 1.0}},
        {"type": "AutoButtonsAudio"},
        {"type": "HapticEvents"}]},
        {"name": "Analytics", "components": [{"type": "Game.VantorAnalyticsLinker"}]}, settings_screen()]


def main(save=None):
    write_sprites()
    effects()
    loops()
    music()
    if save:
        mixer(save)


if __name__ == "__main__":
    main()
