#!/usr/bin/env python3
"""Renders the game's icon into the hicolor theme's sizes.

usage: icons.py SVG OUTPUT_DIR   (writes OUTPUT_DIR/<n>x<n>/apps/threeboards.png and scalable/apps/threeboards.svg)
"""
import os
import shutil
import sys

import cairo
import gi

gi.require_version("Rsvg", "2.0")
from gi.repository import Rsvg  # noqa: E402

SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)


def render(svg_path, size, out_path):
    handle = Rsvg.Handle.new_from_file(svg_path)
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    viewport = Rsvg.Rectangle()
    viewport.x, viewport.y, viewport.width, viewport.height = 0, 0, size, size
    handle.render_document(cairo.Context(surface), viewport)
    surface.write_to_png(out_path)


def main():
    svg_path, out_dir = sys.argv[1], sys.argv[2]
    for size in SIZES:
        folder = os.path.join(out_dir, f"{size}x{size}", "apps")
        os.makedirs(folder, exist_ok=True)
        render(svg_path, size, os.path.join(folder, "threeboards.png"))
    scalable = os.path.join(out_dir, "scalable", "apps")
    os.makedirs(scalable, exist_ok=True)
    shutil.copyfile(svg_path, os.path.join(scalable, "threeboards.svg"))


if __name__ == "__main__":
    main()
