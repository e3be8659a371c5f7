#!/usr/bin/env python3
"""Seed corpora for the fuzz targets, made from the shipped content (and the few hand seeds beside this
script for kinds of file the content does not ship). Usage: make_seeds.py OUT_DIR"""
import io
import json
import pathlib
import struct
import sys
import wave
import zipfile

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parent.parent
CONTENT = ROOT / "content"
HAND = HERE / "seeds"
# Must match the order in fuzz_resource.cpp and fuzz_anim.cpp.
RESOURCE_EXTS = [".json", ".txt", ".mat", ".png", ".jpg", ".wav", ".gltf", ".glb", ".anim", ".controller",
                 ".timeline", ".csv", ".bytes"]
ANIM_EXTS = [".anim", ".controller", ".timeline"]
MAX_SEED = 64 * 1024


def small(paths):
    return [p for p in sorted(paths) if p.is_file() and p.stat().st_size <= MAX_SEED]


def tiny_wav(bits, channels):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(bits // 8)
        w.setframerate(22050)
        w.writeframes(bytes(range(64)) * (bits // 8))
    return buf.getvalue()


def tiny_glb():
    positions = struct.pack("<9f", 0, 0, 0, 1, 0, 0, 0, 1, 0)
    indices = struct.pack("<3H", 0, 1, 2) + b"\0\0"
    binary = positions + indices
    doc = {"asset": {"version": "2.0"}, "buffers": [{"byteLength": len(binary)}],
           "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36},
                           {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
           "accessors": [{"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"},
                         {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
           "meshes": [{"name": "tri", "primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
           "nodes": [{"mesh": 0}], "scenes": [{"nodes": [0]}], "scene": 0}
    text = json.dumps(doc).encode()
    text += b" " * (-len(text) % 4)
    chunks = struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(binary), b"BIN\0") + binary
    return struct.pack("<4sII", b"glTF", 2, 12 + len(chunks)) + chunks


def bundle_zips():
    out = []
    for folder in sorted((CONTENT / "streaming" / "AssetBundles" / "android").iterdir()):
        for method in (zipfile.ZIP_STORED, zipfile.ZIP_DEFLATED):
            buf = io.BytesIO()
            with zipfile.ZipFile(buf, "w", method) as z:
                for f in small(folder.rglob("*")):
                    z.write(f, f.relative_to(folder).as_posix())
            out.append((f"{folder.name}_{method}.zip", buf.getvalue()))
    return out


def main():
    out = pathlib.Path(sys.argv[1])
    seeds = {name: [] for name in
             ["scene", "asset", "resource", "gltf", "wav", "locale_csv", "locale_bin", "anim", "zip", "remote"]}
    for f in small(CONTENT.joinpath("scenes").rglob("*.json")):
        seeds["scene"].append((f.name, f.read_bytes()))
    documents = small(list(CONTENT.joinpath("resources").rglob("*.json")) +
                      list(CONTENT.joinpath("streaming").rglob("*.json")))
    for f in documents:
        seeds["asset"].append((f.name, f.read_bytes()))
    resources = small(CONTENT.joinpath("resources").rglob("*")) + small(HAND.glob("*"))
    for f in resources:
        if f.suffix in RESOURCE_EXTS:
            seeds["resource"].append((f.name, bytes([RESOURCE_EXTS.index(f.suffix)]) + f.read_bytes()))
        if f.suffix in ANIM_EXTS:
            seeds["anim"].append((f.name, bytes([ANIM_EXTS.index(f.suffix)]) + f.read_bytes()))
    glb = tiny_glb()
    seeds["gltf"] += [("tri.glb", glb)] + [(f.name, f.read_bytes()) for f in
                                          small(CONTENT.joinpath("resources").rglob("*.gltf"))]
    seeds["resource"].append(("tri.glb", bytes([RESOURCE_EXTS.index(".glb")]) + glb))
    for bits in (8, 16, 24, 32):
        for channels in (1, 2):
            wav = tiny_wav(bits, channels)
            seeds["wav"].append((f"pcm{bits}_{channels}.wav", wav))
    seeds["resource"].append(("pcm16.wav", bytes([RESOURCE_EXTS.index(".wav")]) + tiny_wav(16, 1)))
    lockit = CONTENT / "resources" / "lockit"
    for f in small(lockit.glob("*.txt")):
        seeds["locale_csv"].append((f.name, f.read_bytes()))
    for f in sorted(lockit.glob("*_bin")):
        seeds["locale_bin"].append((f.name, f.read_bytes()[:MAX_SEED]))
    seeds["zip"] += bundle_zips()
    seeds["remote"] += [(f.name, f.read_bytes()) for f in small(HAND.glob("*.json"))]
    seeds["remote"] += [(f.name, f.read_bytes()) for f in documents[:8]]
    for name, files in seeds.items():
        d = out / name
        d.mkdir(parents=True, exist_ok=True)
        for fname, data in files:
            (d / fname).write_bytes(data)
        print(f"{name}: {len(files)} seeds")


if __name__ == "__main__":
    main()
