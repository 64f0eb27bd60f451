"""Body parts of the people figures (players and spectators) and of the two pets, drawn once
per look; the armatures place them on their bones."""
from _palette import NAVY_DARK, WHITE, ball

SKIN = ["#F2C9A0", "#C98E62", "#8D5A3B", "#F6D7B8", "#B8794E"]

# Players first (by index), then the three spectator kids.
LOOKS = [
    dict(skin=0, hair="#6B3E1F", style="short", shirt="#F28C28", trim="#FFFFFF", shorts="#2E3A59", shoes="#E8472B", num="7"),
    dict(skin=3, hair="#2A2140", style="buns", shirt="#8E6BE8", trim="#FFE27A", shorts="#3B2F66", shoes="#FFFFFF", num="11"),
    dict(skin=1, hair="#1E1A18", style="mohawk", shirt="#E8472B", trim="#FFC93C", shorts="#1E2740", shoes="#FFC93C", num="23"),
    dict(skin=4, hair="#3A2418", style="ponytail", shirt="#3DBE7A", trim="#FFFFFF", shorts="#25864F", shoes="#2EC4B6", num="5"),
    dict(skin=2, hair="#141414", style="band", shirt="#3B8BEB", trim="#FFC93C", shorts="#FFC93C", shoes="#FFFFFF", num="1"),
    dict(skin=0, hair="#D99A12", style="short", shirt="#FF6F91", trim="#FFFFFF", shorts="#5E43A8", shoes="#2E3A59", num=""),
    dict(skin=2, hair="#1E1A18", style="buns", shirt="#2EC4B6", trim="#FFFFFF", shorts="#2E3A59", shoes="#E8472B", num=""),
    dict(skin=3, hair="#8D5A3B", style="cap", shirt="#FFC93C", trim="#E8472B", shorts="#3B8BEB", shoes="#FFFFFF", num=""),
]

# Part sizes in points: head, torso, arm, leg.
HEAD = (72, 76)
TORSO = (60, 86)
ARM = (22, 84)
LEG = (28, 100)


def head(look, s, cx=36, cy=40):
    skin = SKIN[look["skin"]]
    hair = look["hair"]
    st = look["style"]
    if st == "buns":
        s.circle(cx - 24, cy - 26, 11, fill=hair, stroke=NAVY_DARK, sw=3)
        s.circle(cx + 24, cy - 26, 11, fill=hair, stroke=NAVY_DARK, sw=3)
    if st == "ponytail":
        s.path(f"M{cx - 24},{cy - 10} q-14,10 -8,32", stroke=NAVY_DARK, sw=14)
        s.path(f"M{cx - 24},{cy - 10} q-14,10 -8,32", stroke=hair, sw=9)
    s.circle(cx, cy, 28, fill=skin, stroke=NAVY_DARK, sw=3.5)
    s.circle(cx - 27, cy + 3, 6, fill=skin, stroke=NAVY_DARK, sw=3)
    if st == "mohawk":
        s.path(f"M{cx - 8},{cy - 24} L{cx - 4},{cy - 40} L{cx + 2},{cy - 30} L{cx + 6},{cy - 42} L{cx + 10},{cy - 26} Z",
               fill=hair, stroke=NAVY_DARK, sw=3)
    elif st == "cap":
        s.path(f"M{cx - 28},{cy - 6} Q{cx - 26},{cy - 32} {cx},{cy - 32} Q{cx + 26},{cy - 32} {cx + 28},{cy - 8} Z",
               fill=look["shirt"], stroke=NAVY_DARK, sw=3)
        s.path(f"M{cx + 14},{cy - 10} L{cx + 40},{cy - 6} L{cx + 28},{cy - 14} Z", fill=look["trim"], stroke=NAVY_DARK, sw=3)
    else:
        s.path(f"M{cx - 28},{cy - 2} Q{cx - 30},{cy - 30} {cx},{cy - 31} Q{cx + 28},{cy - 30} {cx + 28},{cy - 8} "
               f"Q{cx + 10},{cy - 20} {cx - 6},{cy - 14} Q{cx - 18},{cy - 10} {cx - 28},{cy - 2} Z",
               fill=hair, stroke=NAVY_DARK, sw=3)
    if st == "band":
        s.rect(cx - 29, cy - 16, 58, 9, rx=4, fill=look["trim"], stroke=NAVY_DARK, sw=2.5)
    # Face turned toward the right, where the boards are.
    s.ellipse(cx + 6, cy + 2, 4, 5.5, fill=NAVY_DARK)
    s.ellipse(cx + 20, cy + 2, 4, 5.5, fill=NAVY_DARK)
    s.circle(cx + 7, cy, 1.4, fill=WHITE)
    s.circle(cx + 21, cy, 1.4, fill=WHITE)
    s.path(f"M{cx + 6},{cy + 14} Q{cx + 14},{cy + 21} {cx + 22},{cy + 13}", stroke=NAVY_DARK, sw=3)
    s.circle(cx - 2, cy + 12, 5, fill="#FF8A7A", opacity=0.45)


def torso(look, s):
    w, h = TORSO
    s.path(f"M8,10 Q{w / 2},2 {w - 8},10 L{w - 4},{h - 26} L4,{h - 26} Z", fill=look["shirt"], stroke=NAVY_DARK, sw=3.5)
    s.path(f"M20,8 Q{w / 2},20 {w - 20},8", stroke=look["trim"], sw=4)
    s.rect(3, h - 30, w - 6, 28, rx=6, fill=look["shorts"], stroke=NAVY_DARK, sw=3.5)
    s.line(w / 2, h - 22, w / 2, h - 4, NAVY_DARK, 2)
    if look["num"]:
        s.text(w / 2, 46, look["num"], 24, fill=look["trim"], stroke=NAVY_DARK, sw=3)


def arm(look, s):
    w, h = ARM
    skin = SKIN[look["skin"]]
    # Shoulder at the top, hand at the bottom.
    s.rect(3, 2, w - 6, h - 16, rx=(w - 6) / 2, fill=skin, stroke=NAVY_DARK, sw=3)
    s.rect(2, 2, w - 4, 24, rx=9, fill=look["shirt"], stroke=NAVY_DARK, sw=3)
    s.circle(w / 2, h - 12, 10, fill=skin, stroke=NAVY_DARK, sw=3)


def leg(look, s):
    w, h = LEG
    skin = SKIN[look["skin"]]
    s.rect(6, 2, w - 12, h - 22, rx=7, fill=skin, stroke=NAVY_DARK, sw=3)
    s.rect(5, h - 46, w - 10, 10, rx=3, fill=WHITE, stroke=NAVY_DARK, sw=2)
    s.path(f"M3,{h - 24} L{w - 4},{h - 24} Q{w + 0},{h - 2} {w - 2},{h - 2} L3,{h - 2} Z",
           fill=look["shoes"], stroke=NAVY_DARK, sw=3)


def held_ball(s):
    ball(s, 24, 24, 22)


def icon(look, s):
    s.circle(90, 90, 86, fill=look["shirt"], stroke=NAVY_DARK, sw=5)
    s.circle(90, 90, 74, fill=WHITE, opacity=0.25)
    s.open(clip=s.clip_circle(90, 90, 84))
    s.open(transform="translate(60,104) scale(1.0)")
    torso(look, s)
    s.close()
    s.open(transform="translate(37,12) scale(1.45)")
    head(look, s, 36, 40)
    s.close()
    s.close()
    s.circle(90, 90, 86, stroke=NAVY_DARK, sw=5)


# ---- pets: side view facing left ----
PETS = {
    "dog": dict(body="#D9A066", dark="#A86E3A", ear="#8D5A3B"),
    "cat": dict(body="#9AA5B8", dark="#667089", ear="#4E566B"),
}
PET_BODY = (96, 54)
PET_HEAD = (64, 62)
PET_LEG = (16, 34)
PET_TAIL = (40, 40)


def pet_body(kind, s):
    c = PETS[kind]
    s.ellipse(48, 28, 44, 24, fill=c["body"], stroke=NAVY_DARK, sw=3.5)
    s.ellipse(40, 36, 24, 12, fill=WHITE, opacity=0.35)


def pet_head(kind, s, cx=32, cy=34):
    c = PETS[kind]
    if kind == "dog":
        s.ellipse(cx + 18, cy - 4, 10, 18, fill=c["ear"], stroke=NAVY_DARK, sw=3)
    else:
        s.poly([(cx + 6, cy - 18), (cx + 14, cy - 32), (cx + 22, cy - 14)], fill=c["body"], stroke=NAVY_DARK, sw=3)
        s.poly([(cx - 14, cy - 16), (cx - 10, cy - 32), (cx + 2, cy - 20)], fill=c["body"], stroke=NAVY_DARK, sw=3)
    s.circle(cx, cy, 24, fill=c["body"], stroke=NAVY_DARK, sw=3.5)
    s.ellipse(cx - 16, cy + 8, 14, 10, fill=WHITE, stroke=NAVY_DARK, sw=3)
    s.circle(cx - 27, cy + 4, 4.5, fill=NAVY_DARK)
    s.circle(cx - 6, cy - 4, 4, fill=NAVY_DARK)
    s.circle(cx - 5, cy - 5.5, 1.3, fill=WHITE)
    if kind == "cat":
        for dy in (-2, 4):
            s.line(cx - 22, cy + 8 + dy, cx - 38, cy + 6 + dy * 1.6, NAVY_DARK, 1.5)
    s.path(f"M{cx - 22},{cy + 14} q4,4 8,0", stroke=NAVY_DARK, sw=2.5)


def pet_leg(kind, s):
    c = PETS[kind]
    s.rect(2, 2, 12, 30, rx=6, fill=c["dark"], stroke=NAVY_DARK, sw=3)


def pet_tail(kind, s):
    c = PETS[kind]
    s.path("M6,34 Q6,8 34,6", stroke=NAVY_DARK, sw=13)
    s.path("M6,34 Q6,8 34,6", stroke=c["body"], sw=8)


def pet_panel(kind, s):
    # Head and paws peeping over a backboard.
    pet_head(kind, s, 44, 40)
    c = PETS[kind]
    for x in (22, 62):
        s.ellipse(x, 74, 12, 8, fill=c["dark"], stroke=NAVY_DARK, sw=3)
