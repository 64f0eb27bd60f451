"""Loads the content declarations written under assets/ (Python modules that list pictures,
layouts, fonts, sounds, particles and armatures)."""
import importlib.util
import os
import sys


class Pic:
    """One picture: a sprite-sheet frame (sheet set) or a picture file (sheet None, name = path in res/)."""

    def __init__(self, name, w, h, draw, sheet=None):
        self.name, self.w, self.h, self.draw, self.sheet = name, int(w), int(h), draw, sheet


def load_module(path):
    folder = os.path.dirname(path)
    if folder not in sys.path:
        sys.path.insert(0, folder)
    name = "asset_" + os.path.relpath(path).replace(os.sep, "_").replace(".", "_")
    spec = importlib.util.spec_from_file_location(name, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def modules(folder):
    """Every module of a folder under assets/, in name order, skipping helpers starting with '_'."""
    out = []
    for entry in sorted(os.listdir(folder)):
        if entry.endswith(".py") and not entry.startswith("_"):
            out.append(load_module(os.path.join(folder, entry)))
    return out


def pictures(assets):
    pics = []
    for m in modules(os.path.join(assets, "pictures")):
        pics.extend(m.pictures())
    seen = {}
    for p in pics:
        key = (p.sheet, p.name) if p.sheet is None else ("frame", p.name)
        if key in seen:
            raise SystemExit(f"content: picture '{p.name}' declared twice")
        seen[key] = p
    return pics
