"""The content sets: every picture, sheet and font page is built once per scale (texels per
design point). The 1x set is the res/ tree itself; the set of scale N is a twin tree under xN/
holding only those pictures, so everything else is read from the 1x tree."""
import functools

SCALES = (1, 2)


def folder(scale):
    """The set's folder under the content root: "" for 1x, "x2/" for 2x."""
    return "" if scale == 1 else f"x{scale}/"


def _pictures_and_marker(build_pictures, scale, assets, w):
    build_pictures(assets, w, scale=scale)
    # The engine knows a set by this file (a folder cannot be asked for among a phone's assets).
    w.text(folder(scale) + "set.txt", f"{scale}\n")


def stages(build_pictures, build_fonts):
    """One stage per extra scale and kind ("pictures-x2", "fonts-x2"), so they build side by side."""
    out = {}
    for scale in SCALES[1:]:
        out[f"pictures-x{scale}"] = functools.partial(_pictures_and_marker, build_pictures, scale)
        out[f"fonts-x{scale}"] = functools.partial(build_fonts, scale=scale)
    return out
