"""Frames of the game scene's sheet: ball, basket, net, backboard, aiming dots, wind and notes."""

from _palette import (Pic, NAVY_DARK, WHITE, ORANGE, RED, RED_DARK, YELLOW, GREEN, BLUE, PINK, TEAL, GREY,
    GREY_DARK, CREAM, ball, coin, label, say)

SHEET = "gametex"
COMBOS = range(2, 13)      # baskets in one throw that a combo note can show
SCORES = range(1, 6)       # points and gold of one basket
BONUSES = range(1, 16)     # seconds of a time bonus


def basketball(s):
    ball(s, 21, 21, 19.5)


def rim(hp_lost):
    face = [RED, "#D0462E", "#9C5A4C"][hp_lost]
    dark = [RED_DARK, "#8E3020", "#5E3A33"][hp_lost]

    def draw(s):
        # Back of the ring (thin), then the front lip drawn over it; 80 points wide like the rim bodies.
        s.ellipse(42, 8, 38, 5.5, stroke=dark, sw=4)
        s.path("M4,9 Q42,19 80,9", stroke=NAVY_DARK, sw=7)
        s.path("M4,9 Q42,19 80,9", stroke=face, sw=4.5)
        s.circle(4, 9, 3.6, fill=face, stroke=NAVY_DARK, sw=1.5)
        s.circle(80, 9, 3.6, fill=face, stroke=NAVY_DARK, sw=1.5)
        if hp_lost >= 1:
            s.path("M30,12 l4,3 l3,-3", stroke=NAVY_DARK, sw=1.6)
        if hp_lost >= 2:
            s.path("M52,12 l-3,4 l5,-1", stroke=NAVY_DARK, sw=1.6)
            s.path("M16,11 l3,3", stroke=NAVY_DARK, sw=1.6)
    return draw


def net(w, h):
    def draw(s):
        # One strand piece of the mesh: a cord down the middle and diagonals to the neighbours.
        for c, width in ((GREY, 4.2), (WHITE, 2.6)):
            s.line(w / 2, 0, w / 2, h, c, width)
            s.line(0, 1, w / 2, h / 2, c, width)
            s.line(w, 1, w / 2, h / 2, c, width)
            s.line(w / 2, h / 2, 0, h - 1, c, width)
            s.line(w / 2, h / 2, w, h - 1, c, width)
        s.circle(w / 2, h / 2, 1.8, fill=WHITE, stroke=GREY, sw=1)
    return draw


def panel(s):
    # Backboard 176 wide (the sensor's width) with the target square above where the basket hangs.
    s.rect(3, 5, 170, 116, rx=14, fill=GREY_DARK, stroke=NAVY_DARK, sw=4)
    s.rect(3, 2, 170, 114, rx=14, fill=WHITE, stroke=NAVY_DARK, sw=4)
    s.rect(10, 9, 156, 100, rx=9, fill="#EAF4FB")
    s.rect(58, 46, 60, 46, rx=4, fill="none", stroke=RED, sw=5)
    s.rect(22, 12, 132, 10, rx=5, fill=WHITE, opacity=0.8)
    for x in (22, 154):
        for y in (26, 62, 98):
            s.circle(x, 124 - y, 8, fill="#D5DEEA", stroke=GREY, sw=1.5)


def lamp(colour):
    def draw(s):
        s.circle(11, 11, 10, fill=s.radial(11, 11, 10, [(0, WHITE, 1), (0.45, colour, 1), (1, colour, 0.9)]),
                 stroke=NAVY_DARK, sw=1.5)
        s.ellipse(8, 7, 3.5, 2, fill=WHITE, opacity=0.8)
    return draw


def basketline(s):
    s.add('<ellipse cx="44" cy="11" rx="40" ry="7" fill="none" stroke="#FFC93C" stroke-width="4" '
          'stroke-dasharray="9 6"/>')
    s.ellipse(44, 11, 40, 7, fill=YELLOW, opacity=0.18)


def linepoint(s):
    s.circle(12, 12, 7, fill=WHITE, stroke=ORANGE, sw=2.5)
    s.circle(10, 10, 2, fill=WHITE)


def windarrow(s):
    # Points to the left (negative wind); the triangles ride along its upper row.
    s.path("M4,38 L34,8 L34,22 L144,22 L144,54 L34,54 L34,68 Z", fill="#1E2740", opacity=0.25,
           extra='transform="translate(0,4)"')
    s.path("M4,38 L34,8 L34,22 L144,22 L144,54 L34,54 L34,68 Z", fill=CREAM, stroke=NAVY_DARK, sw=3.5)
    for i, x in enumerate((60, 88, 116)):
        s.path(f"M{x},{44 + (i % 2) * 2} q10,-6 20,0 t20,0", stroke=BLUE, sw=3)


def windtriangle(level):
    colour = [GREY, "#7FB2EE", BLUE][level]

    def draw(s):
        s.poly([(4, 15), (22, 3), (22, 27)], fill=colour, stroke=NAVY_DARK, sw=2)
    return draw


def windscreen(s):
    s.circle(50, 42, 36, fill=WHITE, opacity=0.85, stroke=RED, sw=8)
    s.line(25, 17, 75, 67, RED, 8)
    s.rect(34, 30, 32, 24, rx=4, fill=GREEN, stroke=NAVY_DARK, sw=2)


def notebk(s):
    s.rect(0, 8, 750, 68, fill=NAVY_DARK, opacity=0.55)
    s.rect(0, 4, 750, 4, fill=YELLOW, opacity=0.9)
    s.rect(0, 76, 750, 4, fill=YELLOW, opacity=0.9)


def note_text(text, fill, w):
    def draw(s):
        label(s, w / 2, 56, text, 46, fill=fill, ow=6, room=w - 10)
    return draw


def combo_text(c):
    def draw(s):
        label(s, 130, 54, f"{say('COMBO')} x{c}", 38 if c < 10 else 34, fill="#8FE3FF", ow=5, room=250)
    return draw


def notegold(c):
    # Shown right of a combo note whose text ends near its left edge: the coin keeps clear of it.
    def draw(s):
        coin(s, 62, 36, 24)
        label(s, 130, 52, f"x{c}", 40, fill=YELLOW, ow=5)
    return draw


def plustimebk(s):
    s.rect(6, 8, 288, 62, rx=31, fill=NAVY_DARK, opacity=0.85, stroke=WHITE, sw=3)
    s.circle(44, 39, 24, fill=WHITE, stroke=NAVY_DARK, sw=3)
    s.circle(44, 39, 18, fill=CREAM)
    s.line(44, 39, 44, 26, NAVY_DARK, 3.5)
    s.line(44, 39, 53, 44, RED, 3.5)
    s.rect(38, 10, 12, 6, rx=2, fill=RED, stroke=NAVY_DARK, sw=2)


def plustime(n):
    def draw(s):
        label(s, 80, 46, f"+{n}s", 40, fill=GREEN, ow=5)
    return draw


def plusscore(n):
    def draw(s):
        label(s, 45, 42, f"+{n}", 40, fill=YELLOW, ow=5)
    return draw


def plusgold(n):
    def draw(s):
        coin(s, 20, 22, 15)
        label(s, 68, 36, f"+{n}", 30, fill=YELLOW, ow=4)
    return draw


def pictures():
    pics = [
        Pic("basketball.png", 42, 42, basketball, SHEET),
        Pic("basketnet0.png", 20, 22, net(20, 22), SHEET),
        Pic("basketnet1.png", 18, 18, net(18, 18), SHEET),
        Pic("basketpanel.png", 176, 124, panel, SHEET),
        Pic("basketline.png", 88, 22, basketline, SHEET),
        Pic("linepoint.png", 24, 24, linepoint, SHEET),
        Pic("windarrow.png", 150, 76, windarrow, SHEET),
        Pic("windscreen.png", 100, 84, windscreen, SHEET),
        Pic("notebk.png", 750, 84, notebk, SHEET),
        Pic("notemiss.png", 260, 76, note_text(say("MISS"), "#FF8A7A", 260), SHEET),
        Pic("noteover.png", 420, 76, note_text(say("SKY SHOT!"), YELLOW, 420), SHEET),
        Pic("notefinalshoot.png", 420, 76, note_text(say("FINAL SHOT!"), "#FF8A7A", 420), SHEET),
        Pic("plustimebk.png", 300, 78, plustimebk, SHEET),
    ]
    pics += [Pic(f"basketcircle{i}.png", 84, 18, rim(i), SHEET) for i in range(3)]
    pics += [Pic(f"panelpow{i}.png", 22, 22, lamp([TEAL, YELLOW, PINK][i]), SHEET) for i in range(3)]
    pics += [Pic(f"windtriangle{i}.png", 26, 30, windtriangle(i), SHEET) for i in range(3)]
    pics += [Pic(f"notecombo{c}.png", 260, 76, combo_text(c), SHEET) for c in COMBOS]
    pics += [Pic(f"notegold{c}.png", 180, 72, notegold(c), SHEET) for c in COMBOS]
    pics += [Pic(f"plustime_{n}.png", 160, 60, plustime(n), SHEET) for n in BONUSES]
    pics += [Pic(f"plusscore_{n}.png", 90, 54, plusscore(n), SHEET) for n in SCORES]
    pics += [Pic(f"plusgold_{n}.png", 110, 46, plusgold(n), SHEET) for n in SCORES]
    return pics
