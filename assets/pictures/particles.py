"""Particle pictures, white so that the systems tint them."""
import math

from _palette import Pic, WHITE


def spark(s):
    s.circle(16, 16, 15, fill=s.radial(16, 16, 15, [(0, WHITE, 1), (0.35, WHITE, 0.8), (1, WHITE, 0)]))


def star(s):
    pts = []
    for i in range(8):
        a = -math.pi / 2 + i * math.pi / 4
        r = 15 if i % 2 == 0 else 4
        pts.append((16 + r * math.cos(a), 16 + r * math.sin(a)))
    s.circle(16, 16, 9, fill=s.radial(16, 16, 9, [(0, WHITE, 0.9), (1, WHITE, 0)]))
    s.poly(pts, fill=WHITE)


def flame(s):
    s.path("M16,2 Q26,14 24,22 Q22,30 16,30 Q10,30 8,22 Q6,14 16,2 Z",
           fill=s.radial(16, 22, 14, [(0, WHITE, 1), (0.6, WHITE, 0.7), (1, WHITE, 0)]))


def pictures():
    return [Pic("particle/spark.png", 32, 32, spark), Pic("particle/star.png", 32, 32, star),
            Pic("particle/flame.png", 32, 32, flame)]
