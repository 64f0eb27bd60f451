"""Heads-up display frames of the game sheet: counters, menu buttons and item buttons."""
from _palette import Pic, NAVY, NAVY_DARK, WHITE, ORANGE, RED, YELLOW, GREEN, CREAM, coin, round_button, ball

SHEET = "gametex"


def goldbk(s):
    s.rect(14, 10, 172, 40, rx=20, fill=NAVY_DARK, opacity=0.7, stroke=WHITE, sw=3)
    coin(s, 28, 28, 22)


def scorebk(s):
    s.rect(6, 8, 208, 72, rx=24, fill=NAVY_DARK, opacity=0.72, stroke=WHITE, sw=3)
    s.rect(70, 0, 80, 20, rx=8, fill=ORANGE, stroke=NAVY_DARK, sw=2.5)
    s.text(110, 15, "SCORE", 12, fill=WHITE)


def timebk(s):
    # Wide enough for two pairs of countdown digits with the colon clear between them.
    s.rect(6, 8, 238, 66, rx=22, fill=CREAM, stroke=NAVY_DARK, sw=3.5)
    s.rect(14, 14, 222, 52, rx=16, fill=NAVY, opacity=0.9)
    s.circle(125, 31, 4.5, fill=YELLOW)
    s.circle(125, 51, 4.5, fill=YELLOW)


def menu_button(colour, icon):
    def draw(s):
        y = round_button(s, 36, 33, 31, colour, edge=5)
        icon(s, 36, 33 + y)
    return draw


def icon_pause(s, x, y):
    s.rect(x - 12, y - 14, 9, 28, rx=3, fill=WHITE, stroke=NAVY_DARK, sw=2)
    s.rect(x + 3, y - 14, 9, 28, rx=3, fill=WHITE, stroke=NAVY_DARK, sw=2)


def icon_help(s, x, y):
    s.text(x, y + 13, "?", 38, fill=WHITE, stroke=NAVY_DARK, sw=3)


def icon_shop(s, x, y):
    s.path(f"M{x - 17},{y - 12} L{x - 12},{y - 12} L{x - 7},{y + 7} L{x + 13},{y + 7} L{x + 17},{y - 7} "
           f"L{x - 9},{y - 7}", stroke=NAVY_DARK, sw=7)
    s.path(f"M{x - 17},{y - 12} L{x - 12},{y - 12} L{x - 7},{y + 7} L{x + 13},{y + 7} L{x + 17},{y - 7} "
           f"L{x - 9},{y - 7}", stroke=WHITE, sw=3.5)
    for cx in (x - 5, x + 10):
        s.circle(cx, y + 14, 3.6, fill=WHITE, stroke=NAVY_DARK, sw=2)


def item_basket(s, x, y):
    s.ellipse(x, y - 8, 22, 6, stroke=NAVY_DARK, sw=7)
    s.ellipse(x, y - 8, 22, 6, stroke=RED, sw=4)
    for k in range(-2, 3):
        s.line(x + k * 9, y - 3, x + k * 6, y + 18, WHITE, 2.5)
    s.line(x - 17, y + 5, x + 17, y + 5, WHITE, 2)
    s.line(x - 13, y + 13, x + 13, y + 13, WHITE, 2)


def item_line(s, x, y):
    for i in range(6):
        t = i / 5
        s.circle(x - 22 + 44 * t, y + 16 - 40 * t * (1.6 - t), 3.6 + t * 0.8, fill=WHITE, stroke=NAVY_DARK, sw=1.5)
    ball(s, x - 20, y + 16, 7)


def item_screen(s, x, y):
    s.path(f"M{x},{y - 22} L{x + 18},{y - 14} L{x + 16},{y + 6} Q{x + 10},{y + 18} {x},{y + 23} "
           f"Q{x - 10},{y + 18} {x - 16},{y + 6} L{x - 18},{y - 14} Z", fill=GREEN, stroke=NAVY_DARK, sw=3)
    s.path(f"M{x - 8},{y - 2} q4,-4 8,0 t8,0", stroke=WHITE, sw=3)
    s.path(f"M{x - 8},{y + 7} q4,-4 8,0 t8,0", stroke=WHITE, sw=3)


def item_button(colour, icon):
    def draw(s):
        y = round_button(s, 46, 44, 40, colour, edge=6)
        icon(s, 46, 42 + y)
        # Badge for the stock count (the label sits on it).
        s.circle(74, 74, 15, fill=NAVY_DARK, stroke=WHITE, sw=2.5)
    return draw


def pictures():
    return [
        Pic("hud_goldbk.png", 200, 58, goldbk, SHEET),
        Pic("hud_scorebk.png", 220, 86, scorebk, SHEET),
        Pic("hud_timebk.png", 250, 80, timebk, SHEET),
        Pic("btn_pause.png", 72, 72, menu_button("blue", icon_pause), SHEET),
        Pic("btn_help.png", 72, 72, menu_button("purple", icon_help), SHEET),
        Pic("btn_shop.png", 72, 72, menu_button("orange", icon_shop), SHEET),
        Pic("btn_item0.png", 92, 92, item_button("blue", item_basket), SHEET),
        Pic("btn_item1.png", 92, 92, item_button("purple", item_line), SHEET),
        Pic("btn_item2.png", 92, 92, item_button("green", item_screen), SHEET),
    ]
