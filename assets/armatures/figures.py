"""Armatures of the players (player0..4), the spectator kids (animal2..4) and the pets (animal0
night cat, animal1 day dog). Points, y up, rotations clockwise; an arm or leg at rotation 0
hangs straight down from its joint. A player stands with its feet on its origin (the game puts it
on the floor line); spectators walk 80 points above the floor line, so their feet hang that far
below their origin."""

SPECTATOR_FLOOR = -80

PLAYERS = 5
FPS = 60


def bone(name, parent, x, y, z=0, frame=None, dx=0, dy=0, rotation=0, display=0):
    b = {"name": name, "parent": parent, "x": x, "y": y, "rotation": rotation, "z": z,
         "display": display if frame else -1}
    b["displays"] = [{"frame": frame, "x": dx, "y": dy}] if frame else []
    return b


def movement(name, duration, frames, loop=True, blend=6):
    """A movement from (frame, {bone: {values}}) poses, eased in and out between them."""
    by_bone = {}
    for f, values in frames:
        for b, v in values.items():
            by_bone.setdefault(b, []).append(dict({"frame": f, "tween": "easeInOut"}, **v))
    return {"name": name, "duration": duration, "loop": loop, "speed": 1, "blend": blend, "bones": by_bone}


def person_bones(prefix, with_ball, root=None):
    bones = [
        bone("hip", root or "", 0, 98),
        bone("legB", "hip", -9, 4, -2, f"{prefix}_leg.png", 0, -48, rotation=4),
        bone("legF", "hip", 9, 4, -1, f"{prefix}_leg.png", 0, -48, rotation=-4),
        bone("torso", "hip", 0, 0, 0, f"{prefix}_torso.png", 0, 40),
        bone("armB", "torso", -18, 72, -1, f"{prefix}_arm.png", 0, -36, rotation=8),
        bone("head", "torso", 0, 82, 1, f"{prefix}_head.png", 2, 30),
        bone("armF", "torso", 18, 72, 3, f"{prefix}_arm.png", 0, -36, rotation=-8),
    ]
    if with_ball:
        bones.append(bone("ball", "", 6, 262, 10, f"{prefix}_ball.png", display=-1))
    return bones


def player(p):
    def pose(frame, hip, ball_y, arm_b, arm_f, leg=4, ball_shown=True, head=0):
        return frame, {"hip": {"y": hip}, "legB": {"rotation": leg}, "legF": {"rotation": -leg},
                       "armB": {"rotation": arm_b}, "armF": {"rotation": arm_f},
                       "ball": {"y": ball_y, "display": 0 if ball_shown else -1},
                       "head": {"rotation": head}}


    anims = [
        # 0: a ball is handed out: holds it overhead, bobbing.
        movement("hold", 60, [pose(0, 98, 262, 172, 188), pose(30, 95, 259, 170, 190),
                                    pose(60, 98, 262, 172, 188)]),
        # 1: aiming a ball: knees bent, ball ready.
        movement("aim", 40, [pose(0, 90, 254, 168, 192, leg=12), pose(20, 88, 252, 166, 194, leg=14),
                                   pose(40, 90, 254, 168, 192, leg=12)]),
        # 2: shooting: dip, spring up, the ball leaves at 0.42 s, follow through and settle.
        movement("shoot", 80, [pose(0, 90, 254, 168, 192, leg=12), pose(10, 84, 248, 160, 200, leg=18),
                                      pose(24, 104, 268, 182, 178, leg=0), pose(25, 104, 268, 188, 172, 0, False),
                                      pose(44, 100, 268, 205, 200, 2, False, head=-6),
                                      pose(80, 98, 262, 8, -8, 4, False)], loop=False, blend=4),
        # 3: a hoop is handed out or aimed: arms forward around it.
        movement("carry", 60, [pose(0, 98, 262, -30, -40, ball_shown=False),
                                     pose(30, 95, 262, -26, -44, ball_shown=False),
                                     pose(60, 98, 262, -30, -40, ball_shown=False)]),
        # 4: throwing a hoop: a quick upward swing.
        movement("toss", 50, [pose(0, 96, 262, -30, -40, leg=8, ball_shown=False),
                                     pose(10, 102, 262, -150, -160, leg=0, ball_shown=False),
                                     pose(50, 98, 262, 8, -8, ball_shown=False)], loop=False, blend=2),
    ]
    prefix = f"player{p}"
    return f"res/player/{prefix}.ExportJson", {
        "name": prefix, "frameRate": FPS, "sheets": [f"{prefix}.plist"],
        "bones": person_bones(prefix, True), "animations": anims}


def kid(a):
    prefix = f"animal{a}"

    def walk(f, swing, hip):
        return f, {"legB": {"rotation": swing}, "legF": {"rotation": -swing}, "armB": {"rotation": -swing},
                   "armF": {"rotation": swing}, "hip": {"y": hip}}

    def clap(f, arm, hip=98):
        return f, {"armB": {"rotation": -arm}, "armF": {"rotation": -arm - 12}, "hip": {"y": hip}}

    def jump(f, hip, arm):
        return f, {"hip": {"y": hip}, "armB": {"rotation": 180 - arm}, "armF": {"rotation": 180 + arm},
                   "legB": {"rotation": 6}, "legF": {"rotation": -6}}


    anims = [
        movement("walk", 40, [walk(0, 24, 98), walk(10, 0, 102), walk(20, -24, 98), walk(30, 0, 102), walk(40, 24, 98)]),
        movement("clap", 30, [clap(0, 60), clap(8, 95, 100), clap(16, 60), clap(30, 60)]),
        movement("cheer", 40, [jump(0, 98, 20), jump(12, 118, 5), jump(24, 98, 20), jump(40, 98, 20)]),
    ]
    return f"res/animal/{prefix}.ExportJson", {
        "name": prefix, "frameRate": FPS, "sheets": [f"{prefix}.plist"],
        "bones": [dict(bone("root", "", 0, SPECTATOR_FLOOR), scaleX=0.85, scaleY=0.85)]
        + person_bones(prefix, False, "root"), "animations": anims}


def pet(a):
    prefix = f"animal{a}"
    bones = [
        bone("root", "", 0, SPECTATOR_FLOOR),
        bone("body", "root", 0, 48, 0, f"{prefix}_body.png"),
        bone("legB", "body", 26, -10, -1, f"{prefix}_leg.png", 0, -14),
        bone("legB2", "body", 18, -12, 1, f"{prefix}_leg.png", 0, -14),
        bone("legF", "body", -24, -10, -1, f"{prefix}_leg.png", 0, -14),
        bone("legF2", "body", -32, -12, 1, f"{prefix}_leg.png", 0, -14),
        bone("tail", "body", 40, 10, -2, f"{prefix}_tail.png", 14, 14),
        bone("head", "body", -40, 22, 2, f"{prefix}_head.png", 0, 4),
    ]


    def trot(f, s, y):
        return f, {"legB": {"rotation": s}, "legF2": {"rotation": s}, "legB2": {"rotation": -s},
                   "legF": {"rotation": -s}, "body": {"y": y}, "tail": {"rotation": s * 0.6}}

    def wag(f, t, y, h):
        return f, {"tail": {"rotation": t}, "body": {"y": y}, "head": {"rotation": h}}

    anims = [
        movement("walk", 24, [trot(0, 22, 48), trot(6, 0, 52), trot(12, -22, 48), trot(18, 0, 52), trot(24, 22, 48)]),
        movement("happy", 30, [wag(0, -20, 48, 0), wag(8, 20, 60, -8), wag(15, -20, 48, 0), wag(22, 20, 48, 4),
                               wag(30, -20, 48, 0)]),
        movement("look", 60, [wag(0, 0, 48, 0), wag(20, 10, 47, -14), wag(40, -6, 48, 10), wag(60, 0, 48, 0)]),
    ]
    return f"res/animal/{prefix}.ExportJson", {
        "name": prefix, "frameRate": FPS, "sheets": [f"{prefix}.plist"], "bones": bones, "animations": anims}


ARMATURES = dict([player(p) for p in range(PLAYERS)] + [kid(a) for a in (2, 3, 4)] + [pet(a) for a in (0, 1)])
