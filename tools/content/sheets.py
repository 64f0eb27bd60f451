"""Packs rendered frames into one sheet picture and writes its property list."""
import cairo

PAD = 2


def pack(sizes, max_width=2048):
    """Shelf packing of (name, w, h) sorted tallest first; returns ({name: (x, y)}, width, height)."""
    order = sorted(sizes, key=lambda s: (-s[2], -s[1], s[0]))
    area = sum((w + PAD) * (h + PAD) for _, w, h in order)
    width = 256
    widest = max(w for _, w, _ in order) + 2 * PAD
    while width < max_width and (width * width < area * 1.2 or width < widest):
        width *= 2
    places, x, y, shelf = {}, PAD, PAD, 0
    for name, w, h in order:
        if x + w + PAD > width:
            x, y, shelf = PAD, y + shelf + PAD, 0
        places[name] = (x, y)
        x += w + PAD
        shelf = max(shelf, h)
    height = y + shelf + PAD
    height = (height + 3) // 4 * 4
    return places, width, height


def plist(frames, texture, size):
    """Property-list text: frames is {name: (x, y, w, h)}."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>", "  <key>frames</key>", "  <dict>"]
    for name in sorted(frames):
        x, y, w, h = frames[name]
        out += [f"    <key>{name}</key>", "    <dict>",
                f"      <key>frame</key><string>{{{{{x},{y}}},{{{w},{h}}}}}</string>",
                "      <key>offset</key><string>{0,0}</string>",
                "      <key>rotated</key><false/>",
                f"      <key>sourceColorRect</key><string>{{{{0,0}},{{{w},{h}}}}}</string>",
                f"      <key>sourceSize</key><string>{{{w},{h}}}</string>",
                "    </dict>"]
    out += ["  </dict>", "  <key>metadata</key>", "  <dict>",
            "    <key>format</key><integer>2</integer>",
            f"    <key>size</key><string>{{{size[0]},{size[1]}}}</string>",
            f"    <key>textureFileName</key><string>{texture}</string>",
            "  </dict>", "</dict>", "</plist>", ""]
    return "\n".join(out)


def compose(surfaces, places, width, height):
    """Blits {name: surface} at their places into one new surface."""
    sheet = cairo.ImageSurface(cairo.FORMAT_ARGB32, width, height)
    ctx = cairo.Context(sheet)
    for name in sorted(surfaces):
        x, y = places[name]
        ctx.set_source_surface(surfaces[name], x, y)
        ctx.paint()
    sheet.flush()
    return sheet
