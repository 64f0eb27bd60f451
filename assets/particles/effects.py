"""Particle systems: the ball tail of each player, the powered-up board, the night sky and the
over-the-top mark on the aiming dots. Colours are (r, g, b, a) from 0 to 1."""

TAILS = [
    # Max: warm sparks.
    dict(start=(1.0, 0.62, 0.2, 0.95), end=(1.0, 0.25, 0.1, 0.0), texture="spark.png"),
    # Luna: starry violet.
    dict(start=(0.75, 0.6, 1.0, 1.0), end=(0.35, 0.5, 1.0, 0.0), texture="star.png"),
    # Rocco: fire.
    dict(start=(1.0, 0.85, 0.3, 1.0), end=(0.9, 0.15, 0.05, 0.0), texture="flame.png"),
    # Kiko: green breeze.
    dict(start=(0.6, 1.0, 0.75, 0.9), end=(0.2, 0.8, 0.6, 0.0), texture="spark.png"),
    # Bolt: electric.
    dict(start=(1.0, 1.0, 0.6, 1.0), end=(0.3, 0.7, 1.0, 0.0), texture="star.png"),
]


def tail(t):
    return {
        "emitterMode": 0, "totalParticles": 60, "emissionRate": 70, "duration": -1,
        "life": 0.6, "lifeVariance": 0.2,
        "startSize": 30, "startSizeVariance": 8, "endSize": 6, "endSizeVariance": 2,
        "startColor": t["start"], "startColorVariance": (0.05, 0.05, 0.05, 0.0), "endColor": t["end"],
        "startSpin": 0, "startSpinVariance": 180, "endSpin": 0, "endSpinVariance": 360,
        "angle": 270, "angleVariance": 180, "speed": 30, "speedVariance": 15,
        "gravity": (0, 0), "positionVariance": (6, 6),
        "textureFileName": t["texture"], "blendAdditive": True,
    }


PANELPOW = {
    "emitterMode": 1, "totalParticles": 40, "emissionRate": 26, "duration": -1,
    "life": 1.4, "lifeVariance": 0.4,
    "startSize": 22, "startSizeVariance": 8, "endSize": 4,
    "startColor": (1.0, 0.9, 0.4, 1.0), "endColor": (1.0, 0.45, 0.6, 0.0),
    "startColorVariance": (0.0, 0.1, 0.1, 0.0),
    "angle": 0, "angleVariance": 180,
    "startRadius": 70, "startRadiusVariance": 14, "endRadius": 104, "endRadiusVariance": 10,
    "rotatePerSecond": 60, "rotatePerSecondVariance": 20,
    "textureFileName": "star.png", "blendAdditive": True,
}

STARSKY = {
    "emitterMode": 0, "totalParticles": 70, "emissionRate": 22, "duration": -1,
    "life": 3.2, "lifeVariance": 1.2,
    "startSize": 14, "startSizeVariance": 7, "endSize": 4, "endSizeVariance": 2,
    "startColor": (1.0, 1.0, 0.95, 1.0), "startColorVariance": (0.0, 0.0, 0.1, 0.2),
    "endColor": (0.8, 0.85, 1.0, 0.0),
    "startSpin": 0, "startSpinVariance": 45,
    "angle": 90, "angleVariance": 180, "speed": 2, "speedVariance": 2,
    "positionVariance": (380, 330),
    "textureFileName": "star.png", "blendAdditive": True,
}

LINEOVER = {
    "emitterMode": 0, "totalParticles": 8, "emissionRate": 10, "duration": -1,
    "life": 0.7, "lifeVariance": 0.2,
    "startSize": 16, "startSizeVariance": 4, "endSize": 2,
    "startColor": (1.0, 0.85, 0.3, 1.0), "endColor": (1.0, 0.4, 0.2, 0.0),
    "angle": 90, "angleVariance": 40, "speed": 28, "speedVariance": 10, "gravity": (0, -30),
    "positionVariance": (4, 4),
    "textureFileName": "spark.png", "blendAdditive": True,
}

PARTICLES = {f"res/particle/balltail{p}.plist": tail(t) for p, t in enumerate(TAILS)}
PARTICLES.update({
    "res/particle/panelpow.plist": PANELPOW,
    "res/particle/starsky.plist": STARSKY,
    "res/particle/lineover.plist": LINEOVER,
})
