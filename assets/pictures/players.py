"""Player figures (icon and body-part sheet per player), the spectator kids and the two pets."""
from _palette import Pic, WHITE, YELLOW, PINK, RED, label, star
import _figures as fig

PLAYERS = 5
PEOPLE = range(2, 5)  # armatures animal2 to animal4


def parts(prefix, look, sheet):
    return [
        Pic(f"{prefix}_head.png", *fig.HEAD, lambda s, l=look: fig.head(l, s), sheet),
        Pic(f"{prefix}_torso.png", *fig.TORSO, lambda s, l=look: fig.torso(l, s), sheet),
        Pic(f"{prefix}_arm.png", *fig.ARM, lambda s, l=look: fig.arm(l, s), sheet),
        Pic(f"{prefix}_leg.png", *fig.LEG, lambda s, l=look: fig.leg(l, s), sheet),
    ]


def pet_parts(name, kind):
    sheet = f"animal/{name}"
    return [
        Pic(f"{name}_body.png", *fig.PET_BODY, lambda s: fig.pet_body(kind, s), sheet),
        Pic(f"{name}_head.png", *fig.PET_HEAD, lambda s: fig.pet_head(kind, s), sheet),
        Pic(f"{name}_leg.png", *fig.PET_LEG, lambda s: fig.pet_leg(kind, s), sheet),
        Pic(f"{name}_tail.png", *fig.PET_TAIL, lambda s: fig.pet_tail(kind, s), sheet),
        Pic(f"animal/{name}_panel.png", 88, 88, lambda s: fig.pet_panel(kind, s)),
    ]


def cheer(s):
    for x, y, r, c in ((40, 34, 20, YELLOW), (18, 60, 10, PINK), (64, 62, 11, WHITE)):
        star(s, x, y, r, c, sw=2.5)
    label(s, 40, 38, "!", 26, fill=RED, ow=3)


def pictures():
    pics = []
    for p in range(PLAYERS):
        look = fig.LOOKS[p]
        sheet = f"player/player{p}"
        pics += parts(f"player{p}", look, sheet)
        pics.append(Pic(f"player{p}_ball.png", 48, 48, lambda s: fig.held_ball(s), sheet))
        pics.append(Pic(f"player/player{p}_icon.png", 180, 180, lambda s, l=look: fig.icon(l, s)))
    for a in PEOPLE:
        pics += parts(f"animal{a}", fig.LOOKS[PLAYERS + a - 2], f"animal/animal{a}")
    pics += pet_parts("animal0", "cat")
    pics += pet_parts("animal1", "dog")
    pics.append(Pic("animal/cheer.png", 80, 80, cheer))
    return pics
