"""Approximate drawing of an armature in a pose of one of its movements, for reviewing figures
without the game (y up, rotations clockwise, as the armature files say)."""
import json
import math
import os


def _value(keys, frame, name, rest):
    """The bone value at a frame: interpolated between keyframes (eased as written)."""
    if not keys:
        return rest
    if frame <= keys[0]["frame"]:
        return keys[0].get(name, rest)
    for a, b in zip(keys, keys[1:]):
        if a["frame"] <= frame <= b["frame"]:
            va, vb = a.get(name, rest), b.get(name, rest)
            if name == "display" or a.get("tween") == "none":
                return va
            t = (frame - a["frame"]) / max(1, b["frame"] - a["frame"])
            if a.get("tween") == "easeInOut":
                t = 2 * t * t if t < 0.5 else 1 - 2 * (1 - t) ** 2
            return va + (vb - va) * t
    return keys[-1].get(name, rest)


def draw(ctx, path, frames, movement, frame):
    """Draws the armature of `path` with its origin at ctx's origin (cairo y down)."""
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    anim = doc["animations"][movement] if movement is not None else {"bones": {}}
    children = {}
    for b in doc["bones"]:
        children.setdefault(b["parent"], []).append(b)

    def pose(b):
        keys = anim["bones"].get(b["name"], [])
        return {k: _value(keys, frame, k, b.get(k, d)) for k, d in
                (("x", 0), ("y", 0), ("rotation", 0), ("scaleX", 1), ("scaleY", 1), ("display", 0))}

    def picture(b, p):
        disp = int(round(p["display"]))
        if not 0 <= disp < len(b.get("displays", [])):
            return
        d = b["displays"][disp]
        pic = frames.picture("frame:" + d["frame"]) if "frame" in d else \
            frames.picture("file:" + os.path.join(os.path.dirname(path), d["file"]))
        if not pic:
            return
        surf, px, py, pw, ph = pic
        ctx.save()
        ctx.translate(d.get("x", 0), -d.get("y", 0))
        ctx.rotate(math.radians(d.get("rotation", 0)))
        ctx.translate(-pw / 2, -ph / 2)
        ctx.rectangle(0, 0, pw, ph)
        ctx.clip()
        ctx.set_source_surface(surf, -px, -py)
        ctx.paint()
        ctx.restore()

    def bone(b):
        p = pose(b)
        ctx.save()
        ctx.translate(p["x"], -p["y"])
        ctx.rotate(math.radians(p["rotation"]))
        ctx.scale(p["scaleX"], p["scaleY"])
        own = sorted(children.get(b["name"], []), key=lambda c: c.get("z", 0))
        for c in own:
            if c.get("z", 0) < 0:
                bone(c)
        picture(b, p)
        for c in own:
            if c.get("z", 0) >= 0:
                bone(c)
        ctx.restore()

    for b in sorted(children.get("", []), key=lambda b: b.get("z", 0)):
        bone(b)
