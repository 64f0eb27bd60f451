"""Task and appellation frames (task sheet) and the level-up reward frames (reward sheet)."""
import math

from _palette import (Pic, NAVY, NAVY_DARK, WHITE, ORANGE, RED, YELLOW, YELLOW_DARK, GREEN, BLUE, CREAM,
    TEAL, ball, label, say, star)
import _figures as fig

TASKS = "task/tasktex"
REWARD = "task/rewardtex"
LEVELS = 15
TIERS = [("#CD7F4A", "#8E5230"), ("#C9D3E0", "#7D8BA3"), ("#FFC93C", "#C48A10"), ("#3DBE7A", "#1F7A48"),
         ("#8E6BE8", "#5535A8")]
REWARD_PLAYERS = range(1, 5)


def tier(level):
    return TIERS[min(level // 3, len(TIERS) - 1)]


# ---- task kind icons (60 x 60) built from a few symbols ----

def hoop(s, x, y, r=14):
    s.ellipse(x, y, r, r * 0.32, stroke=NAVY_DARK, sw=5)
    s.ellipse(x, y, r, r * 0.32, stroke=RED, sw=3)
    for k in (-1, 0, 1):
        s.line(x + k * r * 0.7, y + 2, x + k * r * 0.4, y + r * 0.9, WHITE, 2)


def badge(s, x, y, text, colour):
    s.circle(x, y, 10, fill=colour, stroke=NAVY_DARK, sw=2.5)
    s.text(x, y + 5, text, 14, fill=WHITE)


def arrow_up(s, x, y):
    s.poly([(x, y - 12), (x + 9, y), (x + 3, y), (x + 3, y + 10), (x - 3, y + 10), (x - 3, y), (x - 9, y)],
           fill=YELLOW, stroke=NAVY_DARK, sw=2.5)


def bounce(s, x, y):
    s.path(f"M{x - 12},{y - 10} L{x - 4},{y + 8} L{x + 10},{y - 12}", stroke=NAVY_DARK, sw=6)
    s.path(f"M{x - 12},{y - 10} L{x - 4},{y + 8} L{x + 10},{y - 12}", stroke=TEAL, sw=3)


def kind_icon(kind):
    # The lower right corner stays free of marks: the task's count stands there on its frame.
    def draw(s):
        s.circle(30, 30, 28, fill=CREAM, stroke=NAVY_DARK, sw=3)
        if kind == 0:
            s.path("M18,14 L42,14 L40,30 Q30,40 20,30 Z", fill=YELLOW, stroke=NAVY_DARK, sw=3)
            s.rect(26, 36, 8, 8, fill=YELLOW_DARK, stroke=NAVY_DARK, sw=2)
            s.rect(20, 44, 20, 6, rx=2, fill=ORANGE, stroke=NAVY_DARK, sw=2)
        elif kind == 1:
            s.circle(30, 32, 17, fill=WHITE, stroke=NAVY_DARK, sw=3)
            s.line(30, 32, 30, 21, NAVY_DARK, 3)
            s.line(30, 32, 37, 36, RED, 3)
            badge(s, 45, 15, "+", GREEN)
        elif kind in (2, 3):
            body = "#D9A066" if kind == 2 else "#9AA5B8"
            s.circle(30, 34, 15, fill=body, stroke=NAVY_DARK, sw=3)
            s.circle(25, 32, 2.5, fill=NAVY_DARK)
            s.circle(35, 32, 2.5, fill=NAVY_DARK)
            s.path("M25,40 Q30,45 35,40", stroke=NAVY_DARK, sw=2.5)
            if kind == 2:
                s.circle(45, 15, 8, fill=YELLOW, stroke=NAVY_DARK, sw=2)
            else:
                s.path("M48,8 A9,9 0 1 0 50,22 A7,7 0 1 1 48,8 Z", fill="#F4F1DE", stroke=NAVY_DARK, sw=2)
        elif kind == 4:
            s.path("M20,14 L40,14 L32,30 L40,46 L20,46 L28,30 Z", fill="#CFE8FF", stroke=NAVY_DARK, sw=3)
            s.path("M24,42 L36,42 L30,34 Z", fill=ORANGE)
            badge(s, 45, 15, "!", RED)
        elif kind == 5:
            for i, (x, y) in enumerate(((19, 38), (30, 24), (41, 38))):
                ball(s, x, y, 9)
        else:
            clean = kind in (6, 7, 10, 11, 13)
            third = kind in (7, 9, 11)
            special = kind >= 8
            double = kind in (12, 13)
            hoop(s, 30, 34)
            ball(s, 30, 20, 8)
            if special:
                arrow_up(s, 14, 22)
            if double:
                bounce(s, 46, 26)
            if clean:
                badge(s, 14, 46, "v", GREEN)
            if third:
                badge(s, 46, 12, "3", BLUE)
    return draw


def taskbound(s):
    s.rect(4, 8, 72, 72, rx=18, fill=NAVY_DARK, opacity=0.3)
    s.rect(4, 4, 72, 72, rx=18, fill=WHITE, stroke=NAVY_DARK, sw=3.5)
    s.rect(10, 10, 60, 60, rx=14, fill="#EAF4FB")


def tasksign(s):
    s.circle(35, 35, 30, fill=GREEN, stroke=NAVY_DARK, sw=4)
    s.path("M20,36 L31,47 L51,24", stroke=NAVY_DARK, sw=11)
    s.path("M20,36 L31,47 L51,24", stroke=WHITE, sw=6)


def taskpanelbar(s):
    s.rect(6, 10, 628, 104, rx=22, fill=NAVY_DARK, opacity=0.12)
    s.rect(6, 4, 628, 104, rx=22, fill=WHITE, stroke=NAVY, sw=3)


def taskbox(s):
    s.rect(4, 4, 48, 48, rx=10, fill=CREAM, stroke=NAVY_DARK, sw=3.5)


def taskarrow(level):
    colour = ["#B8C4D6", "#FFD766", "#FF9A3C"][level]

    def draw(s):
        s.path("M6,6 L20,18 L6,30", stroke=NAVY_DARK, sw=9)
        s.path("M6,6 L20,18 L6,30", stroke=colour, sw=5)
    return draw


def medal(level):
    face, dark = tier(level)

    def draw(s):
        s.poly([(36, 4), (56, 4), (64, 50), (44, 44)], fill=RED, stroke=NAVY_DARK, sw=3)
        s.poly([(84, 4), (64, 4), (56, 50), (76, 44)], fill=BLUE, stroke=NAVY_DARK, sw=3)
        s.circle(60, 74, 40, fill=dark, stroke=NAVY_DARK, sw=4)
        s.circle(60, 72, 34, fill=face)
        s.circle(60, 72, 26, stroke=dark, sw=3)
        stars = level % 3 + 1
        for i in range(stars):
            star(s, 60 + (i - (stars - 1) / 2) * 18, 64, 9, WHITE, sw=2)
        s.text(60, 96, str(level + 1), 20, fill=WHITE, stroke=NAVY_DARK, sw=4)
    return draw


def ring(level):
    face, dark = tier(level)

    def draw(s):
        s.circle(62, 60, 55, stroke=NAVY_DARK, sw=12)
        s.circle(62, 60, 55, stroke=face, sw=7)
        s.rect(36, 98, 52, 24, rx=12, fill=face, stroke=NAVY_DARK, sw=3)
        s.text(62, 116, f"Lv{level + 1}", 15, fill=NAVY_DARK)
    return draw


def level_icon(t):
    face, dark = TIERS[t]

    def draw(s):
        s.circle(62, 60, 52, fill=dark)
        s.circle(62, 60, 46, fill=face)
        s.circle(62, 60, 38, fill=WHITE, opacity=0.2)
        ball(s, 62, 58, 26)
        for i in range(t + 1):
            star(s, 62 + (i - t / 2) * 16, 96, 7, YELLOW, sw=1.5)
    return draw


def player_icon(p):
    look = fig.LOOKS[p]

    def draw(s):
        s.circle(62, 60, 52, fill=look["shirt"])
        s.open(clip=s.clip_circle(62, 60, 52))
        s.open(transform="translate(32,84)")
        fig.torso(look, s)
        s.close()
        s.open(transform="translate(14,-8) scale(1.3)")
        fig.head(look, s, 36, 40)
        s.close()
        s.close()
    return draw


def rewardbk(s):
    s.rect(6, 14, 182, 212, rx=30, fill=NAVY_DARK, opacity=0.35)
    s.rect(6, 6, 182, 212, rx=30, fill=CREAM, stroke=NAVY_DARK, sw=5)
    s.rect(16, 16, 162, 150, rx=22, fill="#FFE9B8")


def rewardlight(s):
    for i in range(12):
        a = i * math.pi / 6
        b = a + math.pi / 14
        s.poly([(160, 160), (160 + 160 * math.cos(a), 160 + 160 * math.sin(a)),
                (160 + 160 * math.cos(b), 160 + 160 * math.sin(b))], fill=YELLOW, opacity=0.55)
    s.circle(160, 160, 90, fill=s.radial(160, 160, 90, [(0, WHITE, 0.9), (1, WHITE, 0)]))


def rewardmask(s):
    s.poly([(0, 14), (30, 14), (30, 62), (0, 62), (14, 38)], fill=RED, stroke=NAVY_DARK, sw=3)
    s.poly([(260, 14), (230, 14), (230, 62), (260, 62), (246, 38)], fill=RED, stroke=NAVY_DARK, sw=3)
    s.rect(20, 6, 220, 50, rx=8, fill=RED, stroke=NAVY_DARK, sw=4)


def rewardtext(s):
    label(s, 110, 34, say("NEW TITLE!"), 30, fill=YELLOW, ow=4, room=216)


def pictures():
    pics = [Pic("taskbound.png", 80, 82, taskbound, TASKS), Pic("tasksign.png", 70, 70, tasksign, TASKS),
            Pic("taskpanelbar.png", 640, 116, taskpanelbar, TASKS), Pic("taskbox.png", 56, 56, taskbox, TASKS)]
    pics += [Pic(f"task{k}_icon.png", 60, 60, kind_icon(k), TASKS) for k in range(14)]
    pics += [Pic(f"taskarrow{i}.png", 26, 36, taskarrow(i), TASKS) for i in range(3)]
    pics += [Pic(f"appellation{n}.png", 120, 120, medal(n), TASKS) for n in range(LEVELS)]
    pics += [Pic(f"appellation{n}_circle.png", 124, 124, ring(n), TASKS) for n in range(LEVELS)]
    pics += [Pic(f"taskbt{t}.png", 124, 124, level_icon(t), TASKS) for t in range(len(TIERS))]
    pics += [Pic(f"taskbt_player{p}.png", 124, 124, player_icon(p), TASKS) for p in REWARD_PLAYERS]
    pics += [Pic("rewardbk.png", 194, 230, rewardbk, REWARD), Pic("rewardlight.png", 320, 320, rewardlight, REWARD),
             Pic("rewardmask.png", 260, 70, rewardmask, REWARD), Pic("rewardtext.png", 220, 48, rewardtext, REWARD)]
    return pics
