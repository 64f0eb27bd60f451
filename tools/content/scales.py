"""The content sets: every picture, sheet and font page is built once per scale (texels per
design point). The 1x set is the res/ tree itself; the set of scale N is a twin tree under xN/
holding only those pictures, so everything else is read from the 1x tree."""
import functools
import os
import re
import struct

SCALES = (1, 2)


def folder(scale):
    """The set's folder under the content root: "" for 1x, "x2/" for 2x."""
    return "" if scale == 1 else f"x{scale}/"


def measure(path):
    """The texel size the engine checks a set's file by: a picture's, a sheet's metadata size, a
    bitmap font's scaleW and scaleH; None for other kinds."""
    with open(path, "rb") as f:
        data = f.read()
    if path.endswith(".png"):
        return struct.unpack(">II", data[16:24]) if data[12:16] == b"IHDR" else None
    text = data.decode("utf-8", "replace")
    if path.endswith(".plist"):
        found = re.search(r"<key>metadata</key>.*?<key>size</key>\s*<string>\{(\d+),(\d+)\}</string>", text, re.S)
    elif path.endswith(".fnt"):
        found = re.search(r"^common .*?\bscaleW=(\d+) scaleH=(\d+)", text, re.M)
    else:
        return None
    return (int(found[1]), int(found[2])) if found else None


def marker(scale, out):
    """xN/set.txt: the scale, then each file of the set with its texel size. The engine knows a set
    by this file (a folder cannot be asked for among a phone's assets) and checks the set against
    it before choosing it. Every file must have its twin in the 1x tree (sheets and font pages
    are packed anew at each scale, so their sizes are the set's own, not N times the 1x ones)."""
    top = os.path.join(out, folder(scale))
    lines = [f"{scale}\n"]
    problems = []
    for where, _, names in sorted(os.walk(top)):
        for name in sorted(names):
            rel = os.path.relpath(os.path.join(where, name), top).replace(os.sep, "/")
            if rel == "set.txt":
                continue
            size = measure(os.path.join(where, name))
            twin = os.path.join(out, rel)
            if not os.path.exists(twin):
                problems.append(f"{folder(scale)}{rel} has no 1x twin")
            lines.append(f"{rel} {size[0]}x{size[1]}\n" if size else f"{rel} -\n")
    if problems or len(lines) == 1:
        raise SystemExit("content: " + ("\n".join(problems) or f"the {scale}x set is empty"))
    return "".join(lines)


def _marker_stage(scale, assets, w):
    w.text(folder(scale) + "set.txt", marker(scale, w.out))


def stages(build_pictures, build_fonts, build_words):
    """Per extra scale, one stage per kind ("pictures-x2", "fonts-x2", "words-x2"), so they build side
    by side, and the set's marker ("set-x2"), written once they are all done."""
    out = {}
    for scale in SCALES[1:]:
        out[f"pictures-x{scale}"] = functools.partial(build_pictures, scale=scale)
        out[f"fonts-x{scale}"] = functools.partial(build_fonts, scale=scale)
        out[f"words-x{scale}"] = functools.partial(build_words, scale=scale)
        out[f"set-x{scale}"] = functools.partial(_marker_stage, scale)
    return out
