"""Small SVG builder for the game's flat art, and rasterising through librsvg into cairo."""
import gi

gi.require_version("Rsvg", "2.0")
from gi.repository import Rsvg  # noqa: E402
import cairo  # noqa: E402

FONT = "DejaVu Sans"


def _fmt(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s != "-0" else "0"
    return str(v)


class Svg:
    """An SVG document of w x h pixels (y down) built from flat shapes."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self._next = 0
        self.boxes = []  # (what, (x, y, w, h), first and last body entry) of texts that must fit a box

    def _id(self, prefix):
        self._next += 1
        return f"{prefix}{self._next}"

    @staticmethod
    def _style(fill="none", stroke=None, sw=0, opacity=None, extra=""):
        s = f'fill="{fill}"'
        if stroke:
            s += f' stroke="{stroke}" stroke-width="{_fmt(sw)}" stroke-linejoin="round" stroke-linecap="round"'
        if opacity is not None:
            s += f' opacity="{_fmt(opacity)}"'
        return s + (" " + extra if extra else "")

    def linear(self, x1, y1, x2, y2, stops):
        gid = self._id("g")
        st = "".join(f'<stop offset="{_fmt(o)}" stop-color="{c}"/>' for o, c in stops)
        self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{_fmt(x1)}" '
                         f'y1="{_fmt(y1)}" x2="{_fmt(x2)}" y2="{_fmt(y2)}">{st}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, cx, cy, r, stops):
        gid = self._id("r")
        st = "".join(f'<stop offset="{_fmt(o)}" stop-color="{c}" stop-opacity="{_fmt(a)}"/>' for o, c, a in stops)
        self.defs.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{_fmt(cx)}" '
                         f'cy="{_fmt(cy)}" r="{_fmt(r)}">{st}</radialGradient>')
        return f"url(#{gid})"

    def clip_circle(self, cx, cy, r):
        cid = self._id("c")
        self.defs.append(f'<clipPath id="{cid}"><circle cx="{_fmt(cx)}" cy="{_fmt(cy)}" r="{_fmt(r)}"/></clipPath>')
        return f"url(#{cid})"

    def clip_rect(self, x, y, w, h, rx=0):
        cid = self._id("c")
        self.defs.append(f'<clipPath id="{cid}"><rect x="{_fmt(x)}" y="{_fmt(y)}" width="{_fmt(w)}" '
                         f'height="{_fmt(h)}" rx="{_fmt(rx)}"/></clipPath>')
        return f"url(#{cid})"

    def add(self, s):
        self.body.append(s)
        return self

    def open(self, transform=None, opacity=None, clip=None):
        a = ""
        if transform:
            a += f' transform="{transform}"'
        if opacity is not None:
            a += f' opacity="{_fmt(opacity)}"'
        if clip:
            a += f' clip-path="{clip}"'
        return self.add(f"<g{a}>")

    def close(self):
        return self.add("</g>")

    def rect(self, x, y, w, h, rx=0, **st):
        return self.add(f'<rect x="{_fmt(x)}" y="{_fmt(y)}" width="{_fmt(w)}" height="{_fmt(h)}" '
                        f'rx="{_fmt(rx)}" {self._style(**st)}/>')

    def circle(self, cx, cy, r, **st):
        return self.add(f'<circle cx="{_fmt(cx)}" cy="{_fmt(cy)}" r="{_fmt(r)}" {self._style(**st)}/>')

    def ellipse(self, cx, cy, rx, ry, **st):
        return self.add(f'<ellipse cx="{_fmt(cx)}" cy="{_fmt(cy)}" rx="{_fmt(rx)}" ry="{_fmt(ry)}" '
                        f'{self._style(**st)}/>')

    def path(self, d, **st):
        return self.add(f'<path d="{d}" {self._style(**st)}/>')

    def poly(self, pts, **st):
        p = " ".join(f"{_fmt(x)},{_fmt(y)}" for x, y in pts)
        return self.add(f'<polygon points="{p}" {self._style(**st)}/>')

    def line(self, x1, y1, x2, y2, stroke, sw, opacity=None):
        return self.add(f'<line x1="{_fmt(x1)}" y1="{_fmt(y1)}" x2="{_fmt(x2)}" y2="{_fmt(y2)}" '
                        f'{self._style(stroke=stroke, sw=sw, opacity=opacity)}/>')

    def text(self, x, y, s, size, fill="#ffffff", anchor="middle", weight="bold", stroke=None, sw=0,
             family=FONT, opacity=None, spacing=0):
        esc = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
        extra = f'font-family="{family}" font-size="{_fmt(size)}" font-weight="{weight}" text-anchor="{anchor}"'
        if spacing:
            extra += f' letter-spacing="{_fmt(spacing)}"'
        if stroke:
            extra += ' paint-order="stroke"'
        return self.add(f'<text x="{_fmt(x)}" y="{_fmt(y)}" {self._style(fill, stroke, sw, opacity, extra)}>{esc}</text>')

    def must_fit(self, what, box, first):
        """The body entries from `first` on draw `what`, which must lie within `box` (x, y, w, h)."""
        self.boxes.append((what, box, first, len(self.body)))

    def document(self, only=None):
        body = self.body if only is None else self.body[only[0]:only[1]]
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}"><defs>{"".join(self.defs)}</defs>{"".join(body)}</svg>')


def ink_box(surface):
    """The (left, top, right, bottom) pixels of a surface's visible pixels; None when it has none."""
    data, stride = surface.get_data(), surface.get_stride()
    w, h = surface.get_width(), surface.get_height()
    rows = [y for y in range(h) if any(data[y * stride + 3:y * stride + w * 4:4])]
    if not rows:
        return None
    cols = [x for x in range(w) if any(data[y * stride + x * 4 + 3] for y in rows)]
    return cols[0], rows[0], cols[-1] + 1, rows[-1] + 1


def rasterise(svg_text, w, h):
    """Renders SVG text into a new ARGB32 cairo surface of w x h pixels."""
    handle = Rsvg.Handle.new_from_data(svg_text.encode("utf-8"))
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surface)
    viewport = Rsvg.Rectangle()
    viewport.x, viewport.y, viewport.width, viewport.height = 0, 0, w, h
    handle.render_document(ctx, viewport)
    surface.flush()
    return surface
