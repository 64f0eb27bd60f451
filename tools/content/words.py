"""Pictures that carry words (PLAY, the banners): drawn again for every language from the same
sources, with the words of the language file's <pictures> section; the rest are shared."""
import os
import sys
import xml.etree.ElementTree as ET

from . import languages, registry, svg

# Where DejaVu Sans, the pictures' font, lacks a language's script.
FAMILIES = {"zh-Hans": "WenQuanYi Micro Hei"}


def _palette():
    return sys.modules["_palette"]


def _words():
    return _palette().WORDS


def _drawn(assets):
    """Every picture by (sheet, name) with its SVG text as drawn under the words shown now."""
    out = {}
    for p in registry.pictures(assets):
        doc = svg.Svg(p.w, p.h)
        p.draw(doc)
        out[(p.sheet, p.name)] = (p, doc.document())
    return out


def english(assets):
    """Every English text a picture carries."""
    registry.pictures(assets)  # loads the palette
    _words().said.clear()
    _drawn(assets)
    return sorted(_words().said)


def table(assets, code):
    root = ET.parse(os.path.join(assets, "lang", code + ".xml")).getroot()
    return {item.get("text"): item.get("value") for item in root.iterfind("pictures/data")}


def each_language(assets):
    """(code, pictures) for every language: the pictures whose drawing differs from the English
    one. The language's words stay shown until the next step, so the pictures render with them."""
    shared = {key: doc for key, (_, doc) in _drawn(assets).items()}
    try:
        for code in languages.codes(assets):
            _words().show(table(assets, code), FAMILIES.get(code))
            drawn = _drawn(assets)
            yield code, [p for key, (p, doc) in sorted(drawn.items(), key=lambda kv: (kv[0][0] or "", kv[0][1]))
                         if doc != shared[key]]
    finally:
        _words().show({})


def folder(code):
    """A language's own pictures under res/: files by their shared names, the frames of a sheet in
    a small sheet "words/<sheet>" whose frames replace the shared ones of the same names."""
    return f"lang/{code}/"


def glyph_problems(assets):
    """Every character of a language's picture words that neither the pictures' font nor the
    language's own has: it would be drawn as a box."""
    from fontTools import ttLib
    registry.pictures(assets)  # loads the palette
    palette = _palette()
    found = []
    for code in languages.codes(assets):
        fonts = [palette.FONT_FILES[None]] + ([palette.FONT_FILES[FAMILIES[code]]] if code in FAMILIES else [])
        cmaps = [ttLib.TTFont(f, fontNumber=0, lazy=True).getBestCmap() for f in fonts]
        chars = set("".join(table(assets, code).values()))
        missing = sorted(c for c in chars if c != " " and not any(ord(c) in cmap for cmap in cmaps))
        if missing:
            found.append(f"{code}: the pictures' words have no glyph for " + " ".join(f"U+{ord(c):04X}" for c in missing))
    return found
