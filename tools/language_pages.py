#!/usr/bin/python3
"""A gallery page per shipped language: the screens as the game builds them in that language
(game_shots writes them to <shots>/lang/<code>/), in a grid at a modest size.

usage: language_pages.py --shots <game_shots folder> --out docs/gallery"""
import argparse
import os

import cairo

SCALE = 0.24
W, H = int(750 * SCALE), int(1334 * SCALE)
PER_ROW = 6
GAP, CAPTION, TITLE = 8, 22, 44


def page(folder, code, out):
    names = sorted(n for n in os.listdir(folder) if n.endswith(".png"))
    rows = (len(names) + PER_ROW - 1) // PER_ROW
    surface = cairo.ImageSurface(cairo.FORMAT_RGB24, PER_ROW * (W + GAP) + GAP, TITLE + rows * (H + CAPTION + GAP))
    ctx = cairo.Context(surface)
    ctx.set_source_rgb(0.95, 0.96, 0.98)
    ctx.paint()
    ctx.set_source_rgb(0.12, 0.15, 0.25)
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
    ctx.set_font_size(22)
    ctx.move_to(GAP, 30)
    ctx.show_text(f"Screens as the game builds them in '{code}'")
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(14)
    for i, name in enumerate(names):
        x0 = GAP + (i % PER_ROW) * (W + GAP)
        y0 = TITLE + (i // PER_ROW) * (H + CAPTION + GAP)
        ctx.save()
        ctx.translate(x0, y0)
        ctx.scale(SCALE, SCALE)
        ctx.set_source_surface(cairo.ImageSurface.create_from_png(os.path.join(folder, name)), 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_BEST)
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgb(0.1, 0.1, 0.2)
        ctx.move_to(x0, y0 + H + 16)
        ctx.show_text(name[:-4].split("-", 1)[-1].replace("-", " "))
    surface.write_to_png(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--shots", required=True, help="folder game_shots wrote to")
    ap.add_argument("--out", required=True, help="folder of the pages, one <code>.png each")
    args = ap.parse_args()
    languages = os.path.join(args.shots, "lang")
    os.makedirs(args.out, exist_ok=True)
    for code in sorted(os.listdir(languages)):
        page(os.path.join(languages, code), code, os.path.join(args.out, code + ".png"))


if __name__ == "__main__":
    main()
