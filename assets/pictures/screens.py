"""Picture files of the screens: common buttons, panels, titles and the tutorial."""
from _palette import Pic, NAVY_DARK, WHITE, ORANGE, BLUE, CREAM, coin, pill, label, say


def backbt(s):
    pill(s, 4, 4, 142, 82, "green", edge=8, r=30)
    # Return arrow.
    s.path("M52,34 L96,34 Q112,34 112,50 Q112,64 96,64 L70,64", stroke=NAVY_DARK, sw=13)
    s.path("M52,34 L96,34 Q112,34 112,50 Q112,64 96,64 L70,64", stroke=WHITE, sw=7)
    s.poly([(34, 34), (58, 18), (58, 50)], fill=WHITE, stroke=NAVY_DARK, sw=3)


def homebt(s):
    pill(s, 4, 4, 142, 82, "blue", edge=8, r=30)
    s.poly([(75, 14), (106, 40), (96, 40), (96, 64), (54, 64), (54, 40), (44, 40)], fill=WHITE,
           stroke=NAVY_DARK, sw=3.5)
    s.rect(68, 46, 14, 18, rx=2, fill=BLUE, stroke=NAVY_DARK, sw=2)


def gold(s):
    coin(s, 20, 19, 17)


def rect(s):
    s.rect(0, 0, s.w, s.h, fill=WHITE)


def title_paused(s):
    s.rect(40, 30, 420, 100, rx=30, fill=NAVY_DARK, opacity=0.35)
    s.rect(40, 20, 420, 100, rx=30, fill=ORANGE, stroke=NAVY_DARK, sw=5)
    label(s, 250, 92, say("PAUSED"), 62, fill=WHITE, ow=6, room=396)


def taskpanelpart(s):
    s.rect(2, 2, 96, 96, rx=40, fill=CREAM, stroke=NAVY_DARK, sw=4)
    s.rect(10, 10, 80, 80, rx=32, fill="#FFFDF7")


def tutorial_bubble(s):
    s.rect(10, 18, 640, 250, rx=60, fill=NAVY_DARK, opacity=0.3)
    s.rect(10, 10, 640, 250, rx=60, fill=WHITE, stroke=NAVY_DARK, sw=6)
    s.poly([(70, 255), (40, 280), (120, 255)], fill=WHITE, stroke=NAVY_DARK, sw=6)
    s.rect(60, 252, 70, 10, fill=WHITE)


def tutorial_hand(s):
    s.path("M44,128 L44,50 Q44,36 56,36 Q68,36 68,50 L68,78 L68,62 Q68,52 79,52 Q90,52 90,62 L90,80 "
           "L90,68 Q90,60 100,60 Q110,60 110,70 L110,100 Q110,132 80,134 L60,134 Q46,134 44,128 Z",
           fill="#FFD9B8", stroke=NAVY_DARK, sw=5)
    for r in (16, 26):
        s.path(f"M{56 - r},{26} A{r},{r} 0 0 1 {56 + r},{26}", stroke=WHITE, sw=5, opacity=0.9)


def plate(w, h):
    # A dark plate under white words so the scene behind does not break them up.
    def draw(s):
        s.rect(0, 0, w, h, rx=min(30, h / 2), fill=NAVY_DARK, opacity=0.55)
    return draw


def pictures():
    return [
        Pic("ui/help_textbk.png", 700, 150, plate(700, 150)),
        Pic("ui/help_linebk.png", 520, 50, plate(520, 50)),
        Pic("common/backbt.png", 150, 94, backbt),
        Pic("homebt.png", 150, 94, homebt),
        Pic("common/gold.png", 40, 40, gold),
        # The task tip's band, stretched 11 x 1.6 beside the task icons: 407 points wide, so it ends
        # left of the clock and the wind arrow, with room for the longest tip at its font.
        Pic("rect.png", 37, 40, rect),
        Pic("res_ch/title.png", 500, 140, title_paused),
        Pic("task/taskpanelpart.png", 100, 100, taskpanelpart),
        Pic("ui/tutorial_bubble.png", 660, 290, tutorial_bubble),
        Pic("ui/tutorial_hand.png", 140, 140, tutorial_hand),
    ]
