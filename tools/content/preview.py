"""Approximate drawing of a layout from the built tree (sheets, pictures and bitmap fonts), for
reviewing screens without the game."""
import os
import re
import xml.etree.ElementTree as ET

import cairo

_NUM = re.compile(r"-?\d+")


class Frames:
    """Every frame of the sheets of the tree, and picture files by path."""

    def __init__(self, res_root):
        self.root = res_root
        self.frames = {}
        self.files = {}
        for base, _, names in os.walk(os.path.join(res_root, "res")):
            for n in sorted(names):
                if n.endswith(".plist") and os.path.exists(os.path.join(base, n[:-6] + ".png")):
                    self._sheet(os.path.join(base, n))

    def _sheet(self, plist):
        doc = ET.parse(plist).getroot().find("dict")
        items = list(doc)
        frames = None
        for k, v in zip(items[::2], items[1::2]):
            if k.text == "frames":
                frames = v
        if frames is None:
            return
        texture = cairo.ImageSurface.create_from_png(plist[:-6] + ".png")
        entries = list(frames)
        for k, v in zip(entries[::2], entries[1::2]):
            d = list(v)
            values = {a.text: b.text for a, b in zip(d[::2], d[1::2])}
            x, y, w, h = (int(t) for t in _NUM.findall(values["frame"]))
            self.frames[k.text] = (texture, x, y, w, h, plist)

    def picture(self, ref):
        """(surface, x, y, w, h) of 'frame:NAME' or 'file:PATH', or None."""
        if ref.startswith("frame:"):
            f = self.frames.get(ref[6:])
            return f[:5] if f else None
        path = ref[5:] if ref.startswith("file:") else ref
        for cand in (os.path.join(self.root, path), os.path.join(self.root, "res", path)):
            if os.path.exists(cand):
                if cand not in self.files:
                    s = cairo.ImageSurface.create_from_png(cand)
                    self.files[cand] = s
                s = self.files[cand]
                return s, 0, 0, s.get_width(), s.get_height()
        return None


def parse_layout(text):
    """Nodes as (type, keys, children) from layout text."""
    root, stack = None, []
    for line in text.splitlines():
        stripped = line.lstrip(" ")
        if not stripped or stripped.startswith("#"):
            continue
        depth = (len(line) - len(stripped)) // 2
        kind, keys = _words(stripped)
        node = (kind, keys, [])
        while len(stack) > depth:
            stack.pop()
        if stack:
            stack[-1][2].append(node)
        else:
            root = node
        stack.append(node)
    return root


def _words(line):
    parts = re.findall(r'(\S+?)=("(?:\\.|[^"\\])*"|\S+)|(\S+)', line)
    kind, keys = None, {}
    for k, v, bare in parts:
        if bare:
            kind = bare
        else:
            if v.startswith('"'):
                v = v[1:-1].replace('\\"', '"').replace("\\n", "\n").replace("\\\\", "\\")
            keys[k] = v
    return kind, keys


def _pair(keys, k, default):
    if k not in keys:
        return default
    v = [float(x) for x in keys[k].split(",")]
    return (v[0], v[0]) if len(v) == 1 else (v[0], v[1])


class BMFonts:
    def __init__(self, frames):
        self.frames = frames
        self.fonts = {}

    def get(self, path):
        if path not in self.fonts:
            full = os.path.join(self.frames.root, path)
            chars, info = {}, {}
            with open(full, encoding="utf-8") as f:
                for line in f:
                    tag, _, rest = line.partition(" ")
                    vals = dict(re.findall(r'(\w+)=("[^"]*"|\S+)', rest))
                    if tag == "char":
                        chars[int(vals["id"])] = {k: int(v) for k, v in vals.items() if k != "id"}
                    elif tag in ("common", "page"):
                        info.update(vals)
            page = cairo.ImageSurface.create_from_png(os.path.join(os.path.dirname(full), info["file"].strip('"')))
            self.fonts[path] = (chars, int(info["lineHeight"]), page)
        return self.fonts[path]


def draw_layout(ctx, text, frames, fonts):
    """Draws the layout on ctx whose user space is the 750 x 1334 design area, y down."""
    root = parse_layout(text)
    ctx.save()
    ctx.translate(0, 1334)
    _draw(ctx, root, frames, fonts)
    ctx.restore()


def _draw(ctx, node, frames, fonts):
    kind, keys, children = node
    if keys.get("visible") == "0":
        return
    pic = None
    for k in ("image", "normal", "background"):
        if k in keys:
            pic = frames.picture(keys[k])
            break
    size = _pair(keys, "size", (pic[3], pic[4]) if pic else (0, 0))
    default_anchor = (0, 0) if kind in ("Node", "Panel", "ScrollView") else (0.5, 0.5)
    ax, ay = _pair(keys, "anchor", default_anchor)
    x, y = _pair(keys, "pos", (0, 0))
    sx, sy = _pair(keys, "scale", (1, 1))
    ctx.save()
    ctx.translate(x, -y)
    ctx.rotate(float(keys.get("rotation", 0)) * 3.14159265 / 180)
    ctx.scale(sx, sy)
    ctx.translate(-ax * size[0], ay * size[1])
    # Now the origin is the node's bottom-left; y grows downward in cairo, so content is at -y.
    if pic:
        surf, px, py, pw, ph = pic
        ctx.save()
        ctx.translate(0, -size[1])
        ctx.scale(size[0] / pw if pw else 1, size[1] / ph if ph else 1)
        ctx.rectangle(0, 0, pw, ph)
        ctx.clip()
        ctx.set_source_surface(surf, -px, -py)
        ctx.paint_with_alpha(int(keys.get("opacity", 255)) / 255)
        ctx.restore()
    if kind == "CheckBox" and keys.get("selected") == "1" and "cross" in keys:
        cross = frames.picture(keys["cross"])
        if cross:
            surf, px, py, pw, ph = cross
            ctx.save()
            ctx.translate(0, -size[1])
            ctx.rectangle(0, 0, pw, ph)
            ctx.clip()
            ctx.set_source_surface(surf, -px, -py)
            ctx.paint()
            ctx.restore()
    if kind == "Panel" and "bgColor" in keys and not pic:
        r, g, b = (int(v) / 255 for v in keys["bgColor"].split(","))
        ctx.set_source_rgba(r, g, b, int(keys.get("bgOpacity", 255)) / 255)
        ctx.rectangle(0, -size[1], size[0], size[1])
        ctx.fill()
    if kind == "Text":
        _system_text(ctx, keys, ax, ay)
    if kind == "TextBMFont":
        _bm_text(ctx, keys, fonts, ax, ay)
    for c in children:
        _draw(ctx, c, frames, fonts)
    ctx.restore()


def _system_text(ctx, keys, ax, ay):
    size = float(keys.get("fontSize", 24))
    r, g, b = (int(v) / 255 for v in keys.get("color", "255,255,255").split(","))
    ctx.select_font_face("Liberation Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    wrap = float(keys.get("wrap", 0))
    lines = []
    for para in keys.get("text", "").split("\n"):
        words, cur = para.split(" "), ""
        for w in words:
            trial = (cur + " " + w).strip()
            if wrap and ctx.text_extents(trial).x_advance > wrap and cur:
                lines.append(cur)
                cur = w
            else:
                cur = trial
        lines.append(cur)
    width = max([ctx.text_extents(l).x_advance for l in lines] + [0])
    if wrap:
        width = max(width, wrap) if keys.get("align", "center") != "left" else width
    height = size * 1.2 * len(lines)
    ctx.set_source_rgb(r, g, b)
    for i, l in enumerate(lines):
        lw = ctx.text_extents(l).x_advance
        align = keys.get("align", "center")
        lx = (width - lw) / 2 if align == "center" else (width - lw if align == "right" else 0)
        ctx.move_to(-ax * width + lx, ay * height - height + size * (1.0 + 1.2 * i))
        ctx.show_text(l)


def _bm_text(ctx, keys, fonts, ax, ay):
    chars, line_height, page = fonts.get(keys["fnt"])
    text = keys.get("text", "")
    width = sum(chars.get(ord(c), {}).get("xadvance", 0) for c in text)
    pen = -ax * width
    top = ay * line_height - line_height
    for c in text:
        g = chars.get(ord(c))
        if not g:
            continue
        ctx.save()
        ctx.translate(pen + g["xoffset"], top + g["yoffset"])
        ctx.rectangle(0, 0, g["width"], g["height"])
        ctx.clip()
        ctx.set_source_surface(page, -g["x"], -g["y"])
        ctx.paint()
        ctx.restore()
        pen += g["xadvance"]
