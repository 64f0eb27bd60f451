"""Backgrounds 1 to 5, by day and by night: sky (bk_?0), scenery in front of the clouds (bk_?1),
three clouds and the shop icon. The floor top lies 70 points above the bottom, the backboard
post stands at the right behind the three boards."""
import random

from _palette import Pic, NAVY_DARK, WHITE

W, H = 750, 1334
FLOOR = H - 70
BOARD_Y = [H - 577, H - 770, H - 963]
NIGHT = (27, 38, 74)


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def shade(colour, night, amount=0.55):
    """The colour seen at night: mixed toward the night blue."""
    if not night:
        return colour
    r, g, b = _rgb(colour)
    mix = [round(v * (1 - amount) + n * amount) for v, n in zip((r, g, b), NIGHT)]
    return "#%02X%02X%02X" % tuple(mix)


def sky(s, night, day_top, day_bottom):
    top, bottom = ("#0E1633", "#2E4373") if night else (day_top, day_bottom)
    gradient = s.linear(0, 0, 0, H, [(0, top), (1, bottom)])
    s.rect(0, 0, W, H, fill=gradient)
    if night:
        s.circle(600, 210, 58, fill=s.radial(600, 210, 130, [(0, "#FFFFFF", 0.35), (1, "#FFFFFF", 0)]))
        s.circle(600, 210, 50, fill="#F4F1DE")
        s.circle(622, 196, 44, fill=gradient)
    else:
        s.circle(170, 230, 150, fill=s.radial(170, 230, 150, [(0, "#FFF6C8", 0.9), (1, "#FFF6C8", 0)]))
        s.circle(170, 230, 62, fill="#FFE27A")


def floor(s, night, colour, line):
    s.rect(0, FLOOR, W, H - FLOOR, fill=shade(colour, night))
    s.rect(0, FLOOR, W, 8, fill=shade(line, night))
    s.rect(0, FLOOR + 8, W, 4, fill=NAVY_DARK, opacity=0.25)
    for x in range(40, W, 120):
        s.rect(x, FLOOR + 30, 60, 6, rx=3, fill=WHITE, opacity=0.25)


def post(s, night, colour="#5A6478"):
    c = shade(colour, night, 0.4)
    for y in BOARD_Y:
        s.rect(690, y - 9, 46, 18, rx=4, fill=c, stroke=NAVY_DARK, sw=3)
    s.rect(718, BOARD_Y[2] - 40, 22, FLOOR - BOARD_Y[2] + 46, rx=6, fill=c, stroke=NAVY_DARK, sw=3)
    s.rect(704, FLOOR - 16, 50, 22, rx=5, fill=c, stroke=NAVY_DARK, sw=3)


def tree(s, x, y, r, night, leaf="#4CAF50", trunk="#8D5A3B"):
    s.rect(x - r * 0.14, y - r * 0.2, r * 0.28, r * 1.3, rx=4, fill=shade(trunk, night))
    s.circle(x, y - r * 0.5, r, fill=shade(leaf, night))
    s.circle(x - r * 0.55, y - r * 0.1, r * 0.7, fill=shade(leaf, night))
    s.circle(x + r * 0.55, y - r * 0.15, r * 0.72, fill=shade(leaf, night))
    s.circle(x - r * 0.25, y - r * 0.85, r * 0.45, fill=WHITE, opacity=0.12)


def pine(s, x, y, h, night, colour="#2F7D5B", snow=False):
    c = shade(colour, night)
    s.rect(x - 5, y - 10, 10, 24, fill=shade("#6B4A32", night))
    for k in range(3):
        top = y - h + k * h * 0.25
        w = h * (0.28 + 0.12 * k)
        s.poly([(x, top), (x - w, top + h * 0.45), (x + w, top + h * 0.45)], fill=c)
        if snow:
            s.poly([(x, top), (x - w * 0.35, top + h * 0.16), (x + w * 0.35, top + h * 0.16)],
                   fill=shade("#FFFFFF", night, 0.35))


# ---- themes: far(s, night) draws behind the clouds, near(s, night) in front of them ----

def park_far(s, n):
    sky(s, n, "#69BFF0", "#CDEEFC")
    s.path(f"M0,880 Q180,790 380,860 T750,830 L750,{H} L0,{H} Z", fill=shade("#8ED081", n))
    s.path(f"M0,960 Q250,900 520,950 T750,930 L750,{H} L0,{H} Z", fill=shade("#6DBE6A", n))


def park_near(s, n):
    rnd = random.Random(1)
    for x in (60, 190, 330, 470):
        tree(s, x, 1010 + rnd.randint(-20, 20), 62 + rnd.randint(-8, 8), n)
    s.rect(0, 1090, W, FLOOR - 1090, fill=shade("#5DAF5A", n))
    for x in range(0, W, 38):
        s.rect(x, 1110, 8, 60, rx=3, fill=shade("#F3E9D2", n))
    s.rect(0, 1124, W, 8, fill=shade("#F3E9D2", n))
    s.rect(0, 1150, W, 8, fill=shade("#F3E9D2", n))
    s.rect(0, 1172, W, FLOOR - 1172, fill=shade("#E9875B", n))
    if n:
        for x in (120, 420):
            s.rect(x - 4, 1020, 8, 150, fill="#3C4660")
            s.circle(x, 1016, 26, fill=s.radial(x, 1016, 60, [(0, "#FFF2B0", 0.7), (1, "#FFF2B0", 0)]))
            s.circle(x, 1016, 10, fill="#FFF2B0")
    floor(s, n, "#C8643C", "#F6E7D0")
    post(s, n)


def city_far(s, n):
    sky(s, n, "#7CC4F2", "#E3F3FC")
    rnd = random.Random(2)
    x = 0
    while x < W:
        w = rnd.randint(60, 110)
        h = rnd.randint(260, 520)
        s.rect(x, 1100 - h, w, h + 10, fill=shade("#A9C4DE", n, 0.72))
        x += w + rnd.randint(-10, 6)


def city_near(s, n):
    rnd = random.Random(3)
    x = -10
    while x < W:
        w = rnd.randint(90, 150)
        h = rnd.randint(180, 380)
        top = 1150 - h
        body = shade(rnd.choice(["#6F86B6", "#8A79B8", "#5E9BB0", "#7C8CA8"]), n, 0.5)
        s.rect(x, top, w, h + 20, fill=body, stroke=NAVY_DARK, sw=3)
        for wy in range(top + 24, 1120, 44):
            for wx in range(x + 14, x + w - 22, 30):
                lit = n and rnd.random() < 0.55
                s.rect(wx, wy, 16, 22, rx=3, fill="#FFE27A" if lit else shade("#CFE3F5", n, 0.6))
        x += w + rnd.randint(4, 16)
    s.rect(0, 1150, W, FLOOR - 1150, fill=shade("#8E98A8", n))
    s.rect(0, 1150, W, 10, fill=shade("#C9D1DC", n))
    floor(s, n, "#4A5468", "#F2C14E")
    post(s, n, "#3D4A63")


def beach_far(s, n):
    sky(s, n, "#4FB8F0", "#D9F4FF")
    s.rect(0, 930, W, 240, fill=shade("#2E9FD8", n))
    s.rect(0, 930, W, 12, fill=shade("#A7E1F7", n))
    for k in range(6):
        s.path(f"M{k * 140 - 40},{990 + (k % 2) * 40} q30,-10 60,0", stroke=shade("#D7F3FF", n), sw=4)
    s.path("M560,932 L600,880 L640,932 Z", fill=shade("#6E7E8E", n))


def beach_near(s, n):
    s.path(f"M0,1100 Q300,1060 750,1090 L750,{H} L0,{H} Z", fill=shade("#F4D58D", n))
    # Palm tree on the left.
    s.path("M110,1180 Q90,1000 140,860", stroke=shade("#9C6B3F", n), sw=22)
    for dx, dy in ((-120, 30), (-90, -50), (20, -70), (110, -20), (90, 50)):
        s.path(f"M140,860 q{dx * 0.5},{dy * 0.6 - 30} {dx},{dy}", stroke=shade("#3FAE5A", n), sw=20)
    s.circle(140, 870, 14, fill=shade("#7A4F2A", n))
    s.circle(160, 878, 12, fill=shade("#7A4F2A", n))
    # Umbrella and ball.
    s.path("M330,1160 L330,1030", stroke=shade("#FFFFFF", n), sw=6)
    s.path("M250,1040 Q330,960 410,1040 Z", fill=shade("#FF6F91", n), stroke=NAVY_DARK, sw=3)
    s.path("M290,1040 Q330,975 370,1040", fill=shade("#FFF6E5", n))
    floor(s, n, "#C99A62", "#F8E3B8")
    for x in range(0, W, 50):
        s.rect(x, FLOOR + 12, 3, 58, fill=NAVY_DARK, opacity=0.15)
    post(s, n, "#6D7F93")


def snow_far(s, n):
    sky(s, n, "#8FC8EE", "#EEF7FD")
    for pts, col in (([(0, 980), (160, 640), (330, 980)], "#A3B6D6"), ([(200, 990), (430, 560), (700, 990)], "#8FA5CC"),
                     ([(500, 990), (680, 700), (860, 990)], "#A3B6D6")):
        s.poly(pts, fill=shade(col, n))
        (x0, y0), (xt, yt), (x1, y1) = pts
        f = 0.3
        s.poly([(xt, yt), (xt + (x0 - xt) * f, yt + (y0 - yt) * f), (xt, yt + (y0 - yt) * f * 0.8),
                (xt + (x1 - xt) * f, yt + (y1 - yt) * f)], fill=shade("#FFFFFF", n, 0.4))
    s.rect(0, 980, W, 200, fill=shade("#DDE9F6", n, 0.45))


def snow_near(s, n):
    rnd = random.Random(5)
    for x in range(30, 520, 70):
        pine(s, x, 1120 + rnd.randint(-15, 15), 150 + rnd.randint(-30, 20), n, snow=True)
    s.path(f"M0,1120 Q380,1080 750,1120 L750,{H} L0,{H} Z", fill=shade("#F4F8FC", n, 0.45))
    floor(s, n, "#7FB5D8", "#FFFFFF")
    post(s, n, "#55698A")


def desert_far(s, n):
    sky(s, n, "#F7B267", "#FFE6C2")
    s.path("M0,940 L60,820 L240,820 L280,940 Z", fill=shade("#D9825B", n))
    s.path("M380,960 L420,760 L640,760 L690,960 Z", fill=shade("#C96E4B", n))
    s.rect(0, 940, W, 240, fill=shade("#E8A86E", n))


def desert_near(s, n):
    def cactus(x, y, h):
        c = shade("#4E9F5A", n)
        s.rect(x - 14, y - h, 28, h, rx=14, fill=c, stroke=NAVY_DARK, sw=3)
        s.path(f"M{x - 14},{y - h * 0.45} q-30,0 -30,-40", stroke=NAVY_DARK, sw=20)
        s.path(f"M{x - 14},{y - h * 0.45} q-30,0 -30,-40", stroke=c, sw=14)
        s.path(f"M{x + 14},{y - h * 0.6} q26,0 26,-30", stroke=NAVY_DARK, sw=20)
        s.path(f"M{x + 14},{y - h * 0.6} q26,0 26,-30", stroke=c, sw=14)
    s.path(f"M0,1080 Q300,1050 750,1090 L750,{H} L0,{H} Z", fill=shade("#F0C48A", n))
    cactus(90, 1150, 170)
    cactus(420, 1120, 110)
    for x, y in ((250, 1140), (540, 1130)):
        s.ellipse(x, y, 30, 14, fill=shade("#B7835A", n))
    floor(s, n, "#C9794B", "#FFE0B2")
    post(s, n, "#6B5A4E")


THEMES = {1: (park_far, park_near), 2: (city_far, city_near), 3: (beach_far, beach_near),
          4: (snow_far, snow_near), 5: (desert_far, desert_near)}
CLOUD_SHAPES = [[(70, 70, 42), (118, 52, 52), (170, 70, 40), (120, 80, 34)],
                [(60, 72, 34), (104, 58, 44), (150, 62, 38), (196, 76, 30)],
                [(80, 66, 46), (140, 60, 40), (186, 76, 28), (110, 82, 30)]]


def background(theme, night, layer):
    far, near = THEMES[theme]

    def draw(s):
        (far if layer == 0 else near)(s, night)
    return draw


def cloud(shape, night):
    def draw(s):
        body = "#8C9BC4" if night else WHITE
        for x, y, r in shape:
            s.circle(x, y + 8, r, fill="#1E2740", opacity=0.08)
        for x, y, r in shape:
            s.circle(x, y, r, fill=body, opacity=0.75 if night else 0.95)
    return draw


def icon(theme, night):
    far, near = THEMES[theme]

    def draw(s):
        s.rect(0, 0, 200, 120, rx=16, fill=NAVY_DARK)
        s.open(clip=s.clip_rect(4, 4, 192, 112, 13))
        # The lowest part of the scene, its floor on the frame's bottom edge.
        s.open(transform=f"translate(4,{116 - H * 0.256}) scale(0.256)")
        far(s, night)
        near(s, night)
        s.close()
        s.close()
        s.rect(2, 2, 196, 116, rx=15, stroke=NAVY_DARK, sw=4)
    return draw


def pictures():
    pics = []
    for b in THEMES:
        for night, d in ((False, "d"), (True, "n")):
            folder = f"bk/bkfold{b}"
            pics.append(Pic(f"{folder}/bk_{d}0.png", W, H, background(b, night, 0)))
            pics.append(Pic(f"{folder}/bk_{d}1.png", W, H, background(b, night, 1)))
            pics += [Pic(f"{folder}/cloud_{d}{i}.png", 256, 120, cloud(CLOUD_SHAPES[i], night)) for i in range(3)]
            pics.append(Pic(f"{folder}/icon_{d}.png", 200, 120, icon(b, night)))
    return pics
