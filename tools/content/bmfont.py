"""Bitmap fonts: glyphs rendered with FreeType, outlined and shaded in cairo, packed into one
page picture, described in a BMFont text file."""
import math

import cairo
import freetype

from . import sheets

# Every glyph the game prints: digits, signs and letters.
CHARSET = "".join(sorted(set("0123456789+-x:/%.,!?'()#$& ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")))


def _hex(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def _glyph_mask(face, ch):
    face.load_char(ch, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_NORMAL)
    g = face.glyph
    bm = g.bitmap
    w, h = bm.width, bm.rows
    if w == 0 or h == 0:
        return None, g.bitmap_left, g.bitmap_top, g.advance.x >> 6
    stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_A8, w)
    data = bytearray(stride * h)
    buf = bytes(bm.buffer)
    for row in range(h):
        data[row * stride:row * stride + w] = buf[row * bm.pitch:row * bm.pitch + w]
    mask = cairo.ImageSurface.create_for_data(data, cairo.FORMAT_A8, w, h, stride)
    return (mask, data), g.bitmap_left, g.bitmap_top, g.advance.x >> 6


def _face(font, scale):
    """The face at `scale` times the font's size, with its line height and base line in texels."""
    face = freetype.Face(font["ttf"])
    face.set_pixel_sizes(0, font["size"] * scale)
    ow, drop = font.get("ow", 0) * scale, font.get("drop", 0) * scale
    line_height = (face.size.height >> 6) + 2 * ow + drop
    return face, line_height, (face.size.ascender >> 6) + ow


def _advance(face, ch, font, scale):
    """The pen advance of one char in texels, and how far a fixed-width digit moves right."""
    face.load_char(ch, freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_NORMAL)
    adv = face.glyph.advance.x >> 6
    if font.get("digit_advance") and ch.isdigit():
        fixed = font["digit_advance"] * scale
        return fixed, (fixed - adv) // 2
    return adv + font.get("ow", 0) * scale, 0


def build(font, page_name, scale=1):
    """font: dict with ttf, size, top, bottom (fill colours), outline, ow (outline width), drop,
    digit_advance (optional fixed advance of digits); sizes in design points, drawn at `scale`
    texels per point. Returns (fnt text, page surface). Advances, line height and base line are
    the 1x ones times the scale, so text lays out the same in every set."""
    face, _, _ = _face(font, scale)
    unit, line_height, base = _face(font, 1)
    line_height, base = line_height * scale, base * scale
    ow = font.get("ow", 0) * scale
    drop = font.get("drop", 0) * scale
    pad = ow + 1
    cells = {}
    metrics = {}
    for ch in CHARSET:
        adv = _advance(unit, ch, font, 1)[0] * scale
        m, left, top, _ = _glyph_mask(face, ch)
        left += _advance(face, ch, font, scale)[1]
        if m is None:
            metrics[ch] = (0, 0, 0, 0, adv)
            continue
        mask, _ = m
        w, h = mask.get_width() + 2 * pad, mask.get_height() + 2 * pad + drop
        cell = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        ctx = cairo.Context(cell)
        if ow:
            ctx.set_source_rgb(*_hex(font["outline"]))
            # The ring's scallops stay under a twentieth of a texel with the 1x count of stamps.
            steps = max(8, font["ow"] * 8)
            for k in range(steps):
                a = 2 * math.pi * k / steps
                for r in (ow, ow * 0.5):
                    ctx.mask_surface(mask, pad + r * math.cos(a), pad + drop + r * math.sin(a))
                    ctx.mask_surface(mask, pad + r * math.cos(a), pad + r * math.sin(a))
        grad = cairo.LinearGradient(0, pad, 0, pad + mask.get_height())
        grad.add_color_stop_rgb(0, *_hex(font["top"]))
        grad.add_color_stop_rgb(1, *_hex(font["bottom"]))
        ctx.set_source(grad)
        ctx.mask_surface(mask, pad, pad)
        cell.flush()
        cells[ch] = (cell, m)
        metrics[ch] = (w, h, left - pad, base - top - pad, adv)
    places, width, height = sheets.pack([(ch, c[0].get_width(), c[0].get_height()) for ch, c in cells.items()],
                                        max_width=1024 * scale)
    page = sheets.compose({ch: c[0] for ch, c in cells.items()}, places, width, height)
    size = font["size"] * scale
    lines = [f'info face="{face.family_name.decode()}" size={size} bold=1 italic=0 charset="" unicode=1 '
             f'stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 outline={ow}',
             f"common lineHeight={line_height} base={base} scaleW={width} scaleH={height} pages=1 packed=0",
             f'page id=0 file="{page_name}"',
             f"chars count={len(CHARSET)}"]
    for ch in sorted(CHARSET, key=ord):
        w, h, xo, yo, adv = metrics[ch]
        x, y = places.get(ch, (0, 0))
        lines.append(f"char id={ord(ch)} x={x} y={y} width={w} height={h} xoffset={xo} yoffset={yo} "
                     f"xadvance={adv} page=0 chnl=15")
    lines.append("kernings count=0")
    return "\n".join(lines) + "\n", page
