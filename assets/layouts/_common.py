"""Shared pieces of the layouts: the root, fonts and widgets used on many screens."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from content.csb import N  # noqa: E402,F401

W, H = 750, 1334
NUM = "res/font/numtext.fnt"
GOLD = "res/font/goldtext.fnt"
SCORE = "res/font/scoretext.fnt"
TIME = "res/font/timetext.fnt"
CHEER = "res/font/cheertext.fnt"
NAVY = (46, 58, 89)
BACK = "file:res/common/backbt.png"


def root(name):
    return N("Node", name, size=(W, H))


def counter(name, pos, fnt=NUM, text="0", scale=1, anchor=(0.5, 0.5)):
    return N("TextBMFont", name, pos=pos, fnt=fnt, text=text, scale=scale, anchor=anchor)


def text(name, pos, value, size=30, colour=NAVY, wrap=0, align="center", anchor=(0.5, 0.5)):
    return N("Text", name, pos=pos, text=value, font="Arial", fontSize=size, color=colour, wrap=wrap,
             align=align, anchor=anchor)
