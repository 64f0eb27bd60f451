#!/usr/bin/python3
"""Contact sheet of the built content: the engine's drawings of the game scene and the screens,
every armature's poses, every sheet frame and every picture file with its name.

usage: gallery.py --res <res-root> --shots <content_shots folder> [--played docs/played] --out docs/gallery.png"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cairo  # noqa: E402

from content import posepreview, preview, setpreview  # noqa: E402

WIDTH = 2400
TILE = 150
LABEL = 16


def tiles(items, ctx, top, title):
    """items: (name, surface, x, y, w, h); returns the next free y."""
    ctx.set_source_rgb(0.12, 0.15, 0.25)
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(30)
    ctx.move_to(20, top + 40)
    ctx.show_text(title)
    y = top + 60
    per_row = WIDTH // TILE
    for i, (name, surf, px, py, w, h) in enumerate(items):
        col, row = i % per_row, i // per_row
        x0, y0 = col * TILE, y + row * (TILE + LABEL)
        ctx.set_source_rgb(0.86, 0.89, 0.93) if (col + row) % 2 else ctx.set_source_rgb(0.80, 0.84, 0.9)
        ctx.rectangle(x0, y0, TILE, TILE + LABEL)
        ctx.fill()
        k = min(1.0, (TILE - 8) / max(w, h))
        ctx.save()
        ctx.translate(x0 + (TILE - w * k) / 2, y0 + (TILE - h * k) / 2)
        ctx.scale(k, k)
        ctx.rectangle(0, 0, w, h)
        ctx.clip()
        ctx.set_source_surface(surf, -px, -py)
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgb(0.1, 0.1, 0.2)
        ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
        ctx.set_font_size(11)
        label = name if len(name) <= 26 else "..." + name[-23:]
        ext = ctx.text_extents(label)
        ctx.move_to(x0 + (TILE - ext.x_advance) / 2, y0 + TILE + 11)
        ctx.show_text(label)
    rows = (len(items) + per_row - 1) // per_row
    return y + rows * (TILE + LABEL) + 20


def screens(frames, fonts, res, shots, ctx, top):
    names = ["Cover", "GameLow", "GameHigh", "Tutorial", "Shop", "Present", "Present1", "Help", "Revive",
             "GameOver", "Share", "About", "Tasks", "Pause", "Reward"]
    scale = 0.3
    w, h = int(750 * scale), int(1334 * scale)
    per_row = WIDTH // (w + 10)
    ctx.set_source_rgb(0.12, 0.15, 0.25)
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(30)
    ctx.move_to(20, top + 40)
    ctx.show_text("Screens (popups as the engine draws them; the heads-up layouts and the tutorial alone)")
    y = top + 60
    for i, name in enumerate(names):
        col, row = i % per_row, i // per_row
        x0, y0 = col * (w + 10) + 10, y + row * (h + 40)
        engine_shot = os.path.join(shots, f"screen_{name}.png")
        if os.path.exists(engine_shot):
            shot(ctx, engine_shot, x0, y0, scale)
            ctx.set_source_rgb(0.1, 0.1, 0.2)
            ctx.set_font_size(18)
            ctx.move_to(x0, y0 + h + 24)
            ctx.show_text(name + ".csb")
            continue
        ctx.save()
        ctx.translate(x0, y0)
        ctx.rectangle(0, 0, w, h)
        ctx.clip()
        ctx.scale(scale, scale)
        folder = 1 + i % 5
        d = "d" if i % 2 == 0 else "n"
        for layer in (0, 1):
            pic = frames.picture(f"file:res/bk/bkfold{folder}/bk_{d}{layer}.png")
            if pic:
                ctx.set_source_surface(pic[0], 0, 0)
                ctx.paint()
        if name not in ("GameLow", "GameHigh", "Tutorial"):
            ctx.set_source_rgba(0, 0, 0, 150 / 255)
            ctx.paint()
        path = os.path.join(res, "res", name + ".csb")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if name == "Tutorial":
            # The game shows it at half size with its origin at (250, 500).
            body = "\n".join("  " + l for l in text.splitlines() if l and not l.startswith("#"))
            text = "Node size=750,1334\n  Node pos=250,500 scale=0.5\n" + "\n".join("  " + l for l in body.splitlines())
        preview.draw_layout(ctx, text, frames, fonts)
        ctx.restore()
        ctx.set_source_rgb(0.1, 0.1, 0.2)
        ctx.set_font_size(18)
        ctx.move_to(x0, y0 + h + 24)
        ctx.show_text(name + ".csb")
    rows = (len(names) + per_row - 1) // per_row
    return y + rows * (h + 40) + 20


def shot(ctx, path, x0, y0, scale):
    pic = cairo.ImageSurface.create_from_png(path)
    ctx.save()
    ctx.translate(x0, y0)
    ctx.scale(scale, scale)
    ctx.set_source_surface(pic, 0, 0)
    ctx.paint()
    ctx.restore()


def game_screens(shots, ctx, top):
    """Screens as the game's own code builds them, reached with a player's taps (game_shots)."""
    names = [("game_Tips", "task tips at the start (level 6)"), ("game_Tasks14", "task ladder, level 14"),
             ("game_Tasks2", "task ladder, level 2"), ("game_Help", "help page (level 6)")]
    ctx.set_source_rgb(0.12, 0.15, 0.25)
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(30)
    ctx.move_to(20, top + 40)
    ctx.show_text("Screens as the game builds them: task texts at their fonts in their boxes")
    scale = 0.3
    w, h = int(750 * scale), int(1334 * scale)
    for i, (name, caption) in enumerate(names):
        x0, y0 = i * (w + 10) + 10, top + 60
        shot(ctx, os.path.join(shots, name + ".png"), x0, y0, scale)
        ctx.set_source_rgb(0.1, 0.1, 0.2)
        ctx.set_font_size(16)
        ctx.move_to(x0, y0 + h + 24)
        ctx.show_text(caption)
    return top + 60 + h + 40


def scenes(shots, ctx, top):
    """The engine's drawing of a moment of play on every background, by day and by night."""
    ctx.set_source_rgb(0.12, 0.15, 0.25)
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(30)
    ctx.move_to(20, top + 40)
    ctx.show_text("The game scene as the engine draws it: every background by day and by night")
    scale = (WIDTH - 60) / (10 * 750)
    k = 0
    for folder in range(1, 6):
        for d in ("d", "n"):
            shot(ctx, os.path.join(shots, f"scene_{folder}{d}.png"), 10 + k * (750 * scale + 4), top + 60, scale)
            k += 1
    return top + 60 + 1334 * scale + 30


PLAYED_SCALE = 0.5
PLAYED_W, PLAYED_H = 480, 800  # the window a play-through is shot in


def played_rows(folder):
    names = sorted(n for n in os.listdir(folder) if n.endswith(".png")) if folder else []
    per_row = WIDTH // int(PLAYED_W * PLAYED_SCALE + 10)
    return names, (len(names) + per_row - 1) // per_row


def played(folder, ctx, top):
    """Screens as a player meets them in a real window: what the game itself draws over the layouts
    (toasts, confirm cards, the tutorial's hand, the crowd) and how screens answer presses."""
    names, rows = played_rows(folder)
    if not names:
        return top
    ctx.set_source_rgb(0.12, 0.15, 0.25)
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(30)
    ctx.move_to(20, top + 40)
    ctx.show_text("Screens as played in a real window")
    w, h = int(PLAYED_W * PLAYED_SCALE), int(PLAYED_H * PLAYED_SCALE)
    per_row = WIDTH // (w + 10)
    y = top + 60
    for i, name in enumerate(names):
        x0, y0 = (i % per_row) * (w + 10) + 10, y + (i // per_row) * (h + 40)
        shot(ctx, os.path.join(folder, name), x0, y0, PLAYED_SCALE)
        ctx.set_source_rgb(0.1, 0.1, 0.2)
        ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
        ctx.set_font_size(16)
        ctx.move_to(x0, y0 + h + 22)
        ctx.show_text(name[:-4].split("-", 1)[-1].replace("-", " "))
    return y + rows * (h + 40) + 20


def poses(frames, res, ctx, top):
    """Each armature in its rest pose and at a few moments of every movement."""
    import json
    ctx.set_source_rgb(0.12, 0.15, 0.25)
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(30)
    ctx.move_to(20, top + 40)
    ctx.show_text("Armatures: rest pose, then every movement at its start, middle and end")
    y = top + 70
    files = []
    for folder in ("player", "animal"):
        base = os.path.join(res, "res", folder)
        files += [os.path.join(base, n) for n in sorted(os.listdir(base)) if n.endswith(".ExportJson")]
    cell, x = 130, 0
    for path in files:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        shots = [(None, 0, "rest")]
        for i, a in enumerate(doc["animations"]):
            shots += [(i, int(a["duration"] * t), f"{i}:{a['name']}" if t == 0 else "") for t in (0, 0.5, 1)]
        width = cell * len(shots)
        if x + width > WIDTH:
            x, y = 0, y + 330
        ctx.set_source_rgb(0.88, 0.91, 0.95)
        ctx.rectangle(x + 4, y, width - 8, 320)
        ctx.fill()
        lift = 80 if "animal" in os.path.basename(path) else 0
        for k, (mv, frame, caption) in enumerate(shots):
            ctx.save()
            ctx.translate(x + cell * k + cell / 2, y + 285 - lift)
            ctx.scale(0.9, 0.9)
            posepreview.draw(ctx, path, frames, mv, frame)
            ctx.restore()
            ctx.set_source_rgb(0.1, 0.1, 0.2)
            ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
            ctx.set_font_size(12)
            ctx.move_to(x + cell * k + 8, y + 312)
            ctx.show_text(caption if k else doc["name"])
        x += width
    return y + 350


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--res", required=True)
    ap.add_argument("--shots", required=True, help="folder of the engine's drawings (content_shots)")
    ap.add_argument("--played", default="", help="folder of screenshots from a real window (optional)")
    ap.add_argument("--out", required=True)
    args = ap.parse_args()
    frames = preview.Frames(args.res)
    fonts = preview.BMFonts(frames)
    sheet_items = [(n, *f[:5]) for n, f in sorted(frames.frames.items(), key=lambda kv: (kv[1][5], kv[0]))]
    file_items = []
    for base, _, names in sorted(os.walk(os.path.join(args.res, "res"))):
        for n in sorted(names):
            full = os.path.join(base, n)
            if n.endswith(".png") and not os.path.exists(full[:-4] + ".plist") and "/font/" not in full:
                s = cairo.ImageSurface.create_from_png(full)
                file_items.append((os.path.relpath(full, os.path.join(args.res, "res")), s, 0, 0,
                                   s.get_width(), s.get_height()))
    per_row = WIDTH // TILE
    height = 60 + (int(1334 * 0.3) + 40) * 3 + 140 + 5 * 330 + 120 + int(1334 * 0.32) + 100
    height += ((len(sheet_items) + per_row - 1) // per_row) * (TILE + LABEL) + 100
    height += ((len(file_items) + per_row - 1) // per_row) * (TILE + LABEL) + 100
    height += setpreview.HEIGHT
    height += played_rows(args.played)[1] * (int(PLAYED_H * PLAYED_SCALE) + 40) + 80
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, WIDTH, height)
    ctx = cairo.Context(surface)
    ctx.set_source_rgb(0.95, 0.96, 0.98)
    ctx.paint()
    y = scenes(args.shots, ctx, 0)
    y = setpreview.draw(ctx, args.shots, y)
    y = screens(frames, fonts, args.res, args.shots, ctx, y)
    y = game_screens(args.shots, ctx, y)
    y = played(args.played, ctx, y)
    y = poses(frames, args.res, ctx, y)
    y = tiles(sheet_items, ctx, y, f"Sprite-sheet frames ({len(sheet_items)})")
    tiles(file_items, ctx, y, f"Picture files ({len(file_items)})")
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    surface.write_to_png(args.out)


if __name__ == "__main__":
    main()
