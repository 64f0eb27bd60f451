"""The game's palette and shared drawing pieces (flat shapes with a darker base edge)."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from content.registry import Pic  # noqa: E402,F401

NAVY = "#2E3A59"
NAVY_DARK = "#1E2740"
CREAM = "#FFF6E5"
WHITE = "#FFFFFF"
ORANGE = "#F28C28"
ORANGE_DARK = "#B85E12"
RED = "#E8472B"
RED_DARK = "#A82E18"
YELLOW = "#FFC93C"
YELLOW_DARK = "#D99A12"
GREEN = "#3DBE7A"
GREEN_DARK = "#25864F"
BLUE = "#3B8BEB"
BLUE_DARK = "#2460A8"
PURPLE = "#8E6BE8"
PURPLE_DARK = "#5E43A8"
PINK = "#FF6F91"
TEAL = "#2EC4B6"
GREY = "#9AA5B8"
GREY_DARK = "#667089"
SHADOW = "#000000"

BUTTON_COLOURS = {
    "green": (GREEN, GREEN_DARK),
    "orange": (ORANGE, ORANGE_DARK),
    "blue": (BLUE, BLUE_DARK),
    "red": (RED, RED_DARK),
    "yellow": (YELLOW, YELLOW_DARK),
    "purple": (PURPLE, PURPLE_DARK),
    "grey": (GREY, GREY_DARK),
    "navy": (NAVY, NAVY_DARK),
}


def pill(s, x, y, w, h, colour, edge=6, pressed=False, r=None, outline=NAVY_DARK):
    """A raised rounded block: darker base edge under a lighter face with a soft top shine."""
    face, dark = BUTTON_COLOURS[colour] if colour in BUTTON_COLOURS else colour
    r = h / 2 if r is None else r
    shift = edge if pressed else 0
    s.rect(x, y + edge, w, h - edge, rx=r, fill=dark, stroke=outline, sw=3)
    s.rect(x, y + shift, w, h - edge, rx=r, fill=face, stroke=outline, sw=3)
    s.rect(x + r * 0.5, y + shift + 5, w - r, (h - edge) * 0.28, rx=(h - edge) * 0.14, fill=WHITE, opacity=0.28)


def round_button(s, cx, cy, rad, colour, edge=6, pressed=False):
    face, dark = BUTTON_COLOURS[colour]
    shift = edge if pressed else 0
    s.circle(cx, cy + edge, rad, fill=dark, stroke=NAVY_DARK, sw=3)
    s.circle(cx, cy + shift, rad, fill=face, stroke=NAVY_DARK, sw=3)
    s.ellipse(cx, cy + shift - rad * 0.45, rad * 0.6, rad * 0.28, fill=WHITE, opacity=0.3)
    return shift


def coin(s, cx, cy, r):
    s.circle(cx, cy + r * 0.12, r, fill=YELLOW_DARK, stroke=NAVY_DARK, sw=max(2, r * 0.12))
    s.circle(cx, cy, r, fill=YELLOW, stroke=NAVY_DARK, sw=max(2, r * 0.12))
    s.circle(cx, cy, r * 0.68, fill="none", stroke=YELLOW_DARK, sw=max(1.5, r * 0.1))
    s.text(cx, cy + r * 0.36, "$", r * 1.0, fill=YELLOW_DARK, weight="bold")


def ball(s, cx, cy, r):
    s.circle(cx, cy, r, fill=ORANGE, stroke=NAVY_DARK, sw=max(1.5, r * 0.09))
    sw = max(1.2, r * 0.08)
    s.path(f"M{cx - r},{cy} L{cx + r},{cy}", stroke=ORANGE_DARK, sw=sw)
    s.path(f"M{cx},{cy - r} L{cx},{cy + r}", stroke=ORANGE_DARK, sw=sw)
    s.path(f"M{cx - r * 0.7},{cy - r * 0.72} Q{cx - r * 0.2},{cy} {cx - r * 0.7},{cy + r * 0.72}",
           stroke=ORANGE_DARK, sw=sw)
    s.path(f"M{cx + r * 0.7},{cy - r * 0.72} Q{cx + r * 0.2},{cy} {cx + r * 0.7},{cy + r * 0.72}",
           stroke=ORANGE_DARK, sw=sw)
    s.ellipse(cx - r * 0.35, cy - r * 0.45, r * 0.3, r * 0.16, fill=WHITE, opacity=0.35)


def star(s, cx, cy, r, fill, stroke=NAVY_DARK, sw=2, inner=0.45):
    import math
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    s.poly(pts, fill=fill, stroke=stroke, sw=sw)


class Words:
    """The words pictures carry: `say` gives the shown language's text for an English one and
    notes that the picture being drawn carries words, so it is drawn again per language."""

    def __init__(self):
        self.table, self.family, self.said = {}, None, set()

    def show(self, table, family=None):
        self.table, self.family = table, family


WORDS = Words()


def say(text):
    WORDS.said.add(text)
    return WORDS.table.get(text, text)


FONT_FILES = {None: "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
              "WenQuanYi Micro Hei": "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"}
_fonts = {}


def _font(family):
    from fontTools import ttLib
    if family not in _fonts:
        _fonts[family] = ttLib.TTFont(FONT_FILES[family], fontNumber=0, lazy=True)
    return _fonts[family]


def family_for(text):
    """The shown language's own font for words the pictures' font has no glyphs for, else None."""
    if WORDS.family and any(ord(c) not in _font(None).getBestCmap() for c in text):
        return WORDS.family
    return None


def width(text, size, family=None):
    """The advance of `text` at `size` in the pictures' bold font (kerning left out)."""
    font = _font(family)
    cmap, advances = font.getBestCmap(), font["hmtx"]
    units = sum(advances[cmap.get(ord(c), ".notdef")][0] for c in text)
    return units * size / font["head"].unitsPerEm


def label(s, x, y, text, size, fill=WHITE, outline=NAVY_DARK, ow=None, anchor="middle", box=None, room=None):
    """Bold text with a thick outline and a drop edge, the look of every caption; with `box`
    (x, y, w, h) the build checks that it stays inside. Words wider than `room` points, outline
    included, are drawn smaller about the same middle (a language's longer words)."""
    ow = size * 0.16 if ow is None else ow
    if room:
        wide = width(text, size, family_for(text)) + 2 * ow
        if wide > room:
            smaller = size * room / wide
            y -= 0.36 * (size - smaller)
            ow, size = ow * smaller / size, smaller
    first = len(s.body)
    font = {"family": family_for(text)} if family_for(text) else {}
    s.text(x, y + size * 0.07, text, size, fill=outline, stroke=outline, sw=ow * 2, anchor=anchor, **font)
    s.text(x, y, text, size, fill=fill, stroke=outline, sw=ow * 2, anchor=anchor, **font)
    if box:
        s.must_fit(text, box, first)
