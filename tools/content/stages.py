"""The content stages: each turns one kind of source under assets/ into files of the res tree."""
import os
import time

from . import languages, registry, scales, sheets, svg, words


def _listed(stamp):
    """The files a stage's stamp lists (none when it has no stamp yet)."""
    if not os.path.exists(stamp):
        return []
    with open(stamp, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip()]


class Writer:
    """Writes files below <out>/ and keeps the list for the stage's stamp."""

    def __init__(self, out):
        self.out = out
        self.written = []
        self.started = time.time()

    def path(self, rel):
        full = os.path.join(self.out, rel)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        self.written.append(rel)
        return full

    def text(self, rel, content):
        with open(self.path(rel), "w", encoding="utf-8", newline="\n") as f:
            f.write(content)

    def data(self, rel, content):
        with open(self.path(rel), "wb") as f:
            f.write(content)

    def finish(self, stamp):
        old = _listed(stamp)
        keep = set(self.written)
        # A file this stage wrote last time may belong to another stage now (a stage split in two):
        # one that stage lists, or wrote while this one ran, stays.
        folder = os.path.dirname(os.path.abspath(stamp))
        others = set()
        for name in os.listdir(folder) if os.path.isdir(folder) else []:
            if name.endswith(".stamp") and os.path.join(folder, name) != os.path.abspath(stamp):
                others.update(_listed(os.path.join(folder, name)))
        for rel in old:
            full = os.path.join(self.out, rel)
            if rel in keep or rel in others or not os.path.exists(full):
                continue
            if os.path.getmtime(full) < self.started:
                os.remove(full)
        os.makedirs(os.path.dirname(os.path.abspath(stamp)), exist_ok=True)
        with open(stamp, "w", encoding="utf-8") as f:
            f.write("".join(rel + "\n" for rel in sorted(keep)))


def render(pic, scale=1):
    """The picture drawn at `scale` texels per design point."""
    doc = svg.Svg(pic.w, pic.h)
    pic.draw(doc)
    # Words drawn into a picture (a banner's title) must stay inside the box drawn for them.
    for what, (x, y, bw, bh), first, last in doc.boxes:
        ink = svg.ink_box(svg.rasterise(doc.document((first, last)), pic.w * scale, pic.h * scale))
        room = (x * scale, y * scale, (x + bw) * scale, (y + bh) * scale)
        if ink and not (ink[0] >= room[0] and ink[1] >= room[1] and ink[2] <= room[2] and ink[3] <= room[3]):
            raise SystemExit(f"content: {pic.name} at {scale}x: \"{what}\" covers pixels {ink}, "
                             f"outside its box {tuple(round(v) for v in room)}")
    return svg.rasterise(doc.document(), pic.w * scale, pic.h * scale)


def _write_pictures(pics, w, res, scale, sheet_folder="", file_folder=""):
    """Picture files under `res`/`file_folder` and the sheets of the frames among `pics`, each sheet
    at `res`/`sheet_folder``sheet`; sheet frames are written in texels of their sheet."""
    by_sheet = {}
    for p in pics:
        if p.sheet is None:
            render(p, scale).write_to_png(w.path(os.path.join(res, file_folder + p.name)))
        else:
            by_sheet.setdefault(p.sheet, []).append(p)
    for sheet, members in sorted(by_sheet.items()):
        surfaces = {p.name: render(p, scale) for p in members}
        places, width, height = sheets.pack([(p.name, p.w * scale, p.h * scale) for p in members],
                                            max_width=2048 * scale)
        image = sheets.compose(surfaces, places, width, height)
        base = os.path.join(res, sheet_folder + sheet)
        image.write_to_png(w.path(base + ".png"))
        frames = {p.name: (places[p.name][0], places[p.name][1], p.w * scale, p.h * scale) for p in members}
        w.text(base + ".plist", sheets.plist(frames, os.path.basename(sheet) + ".png", (width, height)))


def build_pictures(assets, w, scale=1):
    """Picture files and sheets at `scale`."""
    _write_pictures(registry.pictures(assets), w, scales.folder(scale) + "res", scale)


def build_words(assets, w, scale=1):
    """Each language's pictures that carry words at `scale` (a stage of its own, so it builds beside
    the shared pictures)."""
    res = scales.folder(scale) + "res"
    for code, pics in words.each_language(assets):
        # The game names picture files from the content root ("res/ui/..."): a language's own copy is
        # found there under its folder, which the game searches first.
        _write_pictures(pics, w, res + "/" + words.folder(code), scale, "words/", "res/")


def build_data(assets, w):
    folder = os.path.join(assets, "data")
    for entry in sorted(os.listdir(folder)):
        if entry.endswith(".xml"):
            with open(os.path.join(folder, entry), "rb") as f:
                content = f.read()
            # All data files live in res/: "res/labelstring.xml" is found from the root, the rest through "res".
            w.data(os.path.join("res", entry), content)


STAGES = {
    "pictures": build_pictures,
    "words": build_words,
    "data": build_data,
}


def build_fonts(assets, w, scale=1):
    """Font pages at `scale`; every measure in the file is in texels of its page."""
    from . import bmfont
    fonts = registry.load_module(os.path.join(assets, "fonts.py")).FONTS
    res = scales.folder(scale) + "res"
    for name, font in sorted(fonts.items()):
        text, page = bmfont.build(font, name + ".png", scale)
        page.write_to_png(w.path(f"{res}/font/{name}.png"))
        w.text(f"{res}/font/{name}.fnt", text)
    if scale == 1:
        _label_fonts(assets, registry.load_module(os.path.join(assets, "fonts.py")), w)


def _label_fonts(assets, fonts, w):
    """The labels' font files, their licences and the family table "res/fonts/fonts.txt"."""
    for name, source in sorted(fonts.LABEL_FONTS.items()):
        with open(source, "rb") as f:
            w.data(f"res/fonts/{name}", f.read())
    for name, sources in sorted(fonts.LABEL_LICENCES.items()):
        parts = []
        for source in sources:
            with open(source, encoding="utf-8") as f:
                parts.append(f.read())
        w.text(f"res/fonts/{name}", "\n\n".join(parts))
    lines = ["# Label fonts: family = file (beside this table); * names the fallback; family@language\n"
             "# names a language's own font.\n"]
    for family, name in sorted(fonts.LABEL_FAMILIES.items()):
        if name not in fonts.LABEL_FONTS:
            raise SystemExit(f"content: font family '{family}' names '{name}', which is not shipped")
        lines.append(f"{family} = {name}\n")
    for code, (name, source) in sorted(fonts.LANGUAGE_FONTS.items()):
        w.data(f"res/fonts/{name}", _subset(source, languages.characters(assets, code)))
        lines += [f"{family}@{code.lower()} = {name}\n" for family in sorted(fonts.LABEL_FAMILIES)]
    w.text("res/fonts/fonts.txt", "".join(lines))


def _subset(source, characters):
    """The font `source` (the first of a collection) with only the glyphs of `characters`, of
    printable ASCII and of the no-break space (numbers' separators); the same bytes for the same
    input (no time stamps)."""
    import io
    from fontTools import subset, ttLib
    font = ttLib.TTFont(source, fontNumber=0, recalcTimestamp=False)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted({ord(c) for c in characters} | set(range(0x20, 0x7F)) | {0xA0}))
    subsetter.subset(font)
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


STAGES["fonts"] = build_fonts
STAGES.update(scales.stages(build_pictures, build_fonts, build_words))


def _asset_names(assets):
    pics = registry.pictures(assets)
    frames = {p.name for p in pics if p.sheet is not None}
    files = {"res/" + p.name for p in pics if p.sheet is None}
    fonts = {f"res/font/{n}.fnt" for n in registry.load_module(os.path.join(assets, "fonts.py")).FONTS}
    return frames, files, fonts


def _resolves(path, files):
    # The game searches the content root and then "res", like its launch does.
    return path in files or ("res/" + path) in files


def _sizes(assets):
    sizes = {}
    for p in registry.pictures(assets):
        sizes["frame:" + p.name if p.sheet else "file:res/" + p.name] = (p.w, p.h)
    return sizes


def _outside(node, sizes, origin=(0.0, 0.0), scale=(1.0, 1.0), path=""):
    """Names of nodes whose box leaves the 750 x 1334 design area (rotation ignored)."""
    keys = node.keys
    pic = next((keys[k] for k in ("image", "normal", "background") if k in keys), None)
    size = keys.get("size") or sizes.get(pic, (0, 0))
    default_anchor = (0, 0) if node.kind in ("Node", "Panel", "ScrollView") else (0.5, 0.5)
    ax, ay = keys.get("anchor", default_anchor)
    px, py = keys.get("pos", (0, 0))
    sc = keys.get("scale", 1)
    sx, sy = (sc, sc) if isinstance(sc, (int, float)) else sc
    # The node's bottom-left in design points, and its scale on screen.
    wsx, wsy = scale[0] * sx, scale[1] * sy
    left = origin[0] + scale[0] * px - ax * size[0] * wsx
    bottom = origin[1] + scale[1] * py - ay * size[1] * wsy
    name = path + "/" + keys.get("name", node.kind)
    out = []
    if size[0] and size[1] and keys.get("visible", True) and node.kind not in ("Text", "TextBMFont"):
        if left < -1 or bottom < -1 or left + size[0] * wsx > 751 or bottom + size[1] * wsy > 1335:
            out.append(f"{name} spans ({left:.0f},{bottom:.0f})-({left + size[0] * wsx:.0f},"
                       f"{bottom + size[1] * wsy:.0f})")
    if node.kind == "ScrollView":
        return out  # children live in the scrolled inner container
    for c in node.children:
        out += _outside(c, sizes, (left, bottom), (wsx, wsy), name)
    return out


def build_layouts(assets, w):
    from . import csb
    frames, files, fonts = _asset_names(assets)
    sizes = _sizes(assets)
    problems = []
    for m in registry.modules(os.path.join(assets, "layouts")):
        for path, make in sorted(m.LAYOUTS.items()):
            tree = make()
            for key, ref in csb.references(tree):
                if key == "fnt":
                    ok = ref in fonts
                elif ref.startswith("frame:"):
                    ok = ref[6:] in frames
                elif ref.startswith("file:"):
                    ok = _resolves(ref[5:], files)
                else:
                    ok = False
                if not ok:
                    problems.append(f"{path}: {key}={ref} names no picture or font")
            if not path.endswith("Tutorial.csb"):  # the tutorial is shown at half size
                problems += [f"{path}: {where} leaves the design area" for where in _outside(tree, sizes)]
            w.text(path, csb.write(tree, os.path.basename(path) + " (built from assets/layouts)"))
    if problems:
        raise SystemExit("content: " + "\n".join(problems))


STAGES["layouts"] = build_layouts
STAGES["languages"] = languages.build_languages


def build_armatures(assets, w):
    import json
    for m in registry.modules(os.path.join(assets, "armatures")):
        for path, doc in sorted(m.ARMATURES.items()):
            w.text(path, json.dumps(doc, indent=1) + "\n")


STAGES["armatures"] = build_armatures


def _plist_value(v, indent):
    pad = "  " * indent
    if isinstance(v, bool):
        return f"{pad}<{'true' if v else 'false'}/>"
    if isinstance(v, int):
        return f"{pad}<integer>{v}</integer>"
    if isinstance(v, float):
        return f"{pad}<real>{v:g}</real>"
    if isinstance(v, (tuple, list)):
        return f"{pad}<string>{{{','.join(f'{x:g}' for x in v)}}}</string>"
    return f"{pad}<string>{v}</string>"


def build_particles(assets, w):
    frames, files, _ = _asset_names(assets)
    for m in registry.modules(os.path.join(assets, "particles")):
        for path, values in sorted(m.PARTICLES.items()):
            texture = values.get("textureFileName")
            folder = os.path.dirname(path)[len("res/"):]
            if texture and ("res/" + folder + "/" + texture) not in files and not _resolves(texture, files):
                raise SystemExit(f"content: {path}: texture {texture} is not a picture")
            lines = ['<?xml version="1.0" encoding="UTF-8"?>',
                     '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
                     '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
                     '<plist version="1.0">', "<dict>"]
            for key in sorted(values):
                lines.append(f"  <key>{key}</key>")
                lines.append(_plist_value(values[key], 1))
            lines += ["</dict>", "</plist>", ""]
            w.text(path, "\n".join(lines))


STAGES["particles"] = build_particles


def build_sounds(assets, w):
    from . import audio
    for m in registry.modules(os.path.join(assets, "sounds")):
        for name, make in sorted(m.SOUNDS.items()):
            w.data(f"res/audio/{name}.mp3", audio.encode(audio.normalise(make())))


STAGES["sounds"] = build_sounds
