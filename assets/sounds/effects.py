"""Recipes of the sound effects. Each returns mono samples; the build normalises their loudness."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from content.audio import (RATE, bandpass, env, highpass, lowpass, mix, noise, seamless, silence,  # noqa: E402
                           tone, gain)


def basketnet():
    # Swish: bright noise falling in pitch as the ball drops through the cords.
    body = noise(0.42, 11)
    swish = bandpass(body, 3800, 1.2)
    swish = lowpass(swish, lambda i: 9000 - 14000 * i / len(body) if i < len(body) * 0.6 else 600)
    return env(mix((0, 1.0, swish), (0.02, 0.4, bandpass(noise(0.3, 12), 1800, 2))), 0.015, 0.12, 0.05)


def basketbound():
    # Rim clang: inharmonic metal partials over a short knock.
    partials = [(523, 1.0, 0.25), (1247, 0.6, 0.16), (2011, 0.35, 0.1), (3170, 0.2, 0.06)]
    parts = [(0, a, env(tone(f, 0.6), 0.002, d, 0.05)) for f, a, d in partials]
    knock = env(lowpass(noise(0.05, 21), 2500), 0.001, 0.015)
    return mix(*parts, (0, 0.8, knock))


def ballover():
    # Ball on the floor: a falling thump with a slap on top.
    thump = env(tone(lambda t: 150 - 900 * t if t < 0.1 else 60, 0.22), 0.002, 0.07, 0.03)
    slap = env(bandpass(noise(0.06, 31), 1200, 1.5), 0.001, 0.012)
    return mix((0, 1.0, thump), (0, 0.5, slap))


def ballovershoot():
    # Looping rush of air while the ball flies above the screen.
    length = 1.6
    air = bandpass(noise(length + 0.3, 41), 900, 0.8)
    wobble = [v * (0.7 + 0.3 * math.sin(2 * math.pi * 2.5 * i / RATE)) for i, v in enumerate(air)]
    whistle = gain(tone(lambda t: 1400 + 120 * math.sin(2 * math.pi * 1.25 * t), length + 0.3), 0.08)
    return seamless(mix((0, 1.0, wobble), (0, 1.0, whistle)), 0.3)


def wait():
    # Looping soft tick-tock while a ball waits in hand: two wooden knocks a second.
    beat = 0.5
    parts = []
    for k, f in enumerate((880, 660, 880, 660)):
        knock = env(tone(f, 0.12, "triangle"), 0.002, 0.03, 0.02)
        parts.append((k * beat, 1.0, knock))
    loop = mix(*parts, (0, 0.0, silence(4 * beat)))
    return loop[:int(4 * beat * RATE)]


def button():
    blip = env(tone(lambda t: 700 + 5000 * t, 0.09, "sine"), 0.002, 0.03, 0.02)
    return mix((0, 1.0, blip), (0, 0.3, env(tone(1760, 0.05), 0.001, 0.01)))


def bark(seed, pitch):
    voice = tone(lambda t: pitch * (1.2 - 1.4 * t), 0.16, "saw")
    voice = bandpass(voice, pitch * 2.4, 2.0)
    grit = bandpass(noise(0.16, seed), pitch * 3, 3)
    return env(mix((0, 1.0, voice), (0, 0.3, grit)), 0.008, 0.05, 0.03)


def animal_d():
    # The day animal, a dog: woof woof.
    return mix((0, 1.0, bark(51, 420)), (0.22, 0.9, bark(52, 460)))


def meow(pitch, seconds):
    glide = lambda t: pitch * (1 + 0.5 * math.sin(math.pi * min(1.0, t / seconds)))  # noqa: E731
    voice = tone(glide, seconds, "saw")
    formant = mix((0, 1.0, bandpass(voice, 1100, 3)), (0, 0.6, bandpass(voice, 2600, 4)))
    return env(formant, 0.05, 0.0, 0.12)


def animal_n():
    # The night animal, a cat: meow.
    return meow(520, 0.55)


def crowd(seed, bright, seconds=1.3):
    voices = []
    for k in range(6):
        f = (650 if bright else 480) + 90 * k
        v = bandpass(noise(seconds, seed + k), f, 6)
        voices.append((0.03 * k, 1.0, v))
    body = mix(*voices)
    swell = [v * math.sin(math.pi * min(1.0, i / len(body))) for i, v in enumerate(body)]
    return swell


def chimes(notes, step, shape="sine"):
    return mix(*[(i * step, 1.0, env(tone(f, 0.5, shape), 0.003, 0.18, 0.05)) for i, f in enumerate(notes)])


def cheer_d():
    return mix((0, 1.0, crowd(61, True)), (0.05, 0.35, chimes([1047, 1319, 1568, 2093], 0.08)),
               (0.1, 0.5, bark(62, 520)))


def cheer_n():
    return mix((0, 0.9, crowd(71, False)), (0.05, 0.35, chimes([784, 988, 1175, 1568], 0.1, "triangle")),
               (0.15, 0.6, meow(640, 0.4)))


def sad_slide(start, seconds, shape):
    return env(tone(lambda t: start * (1 - 0.35 * t / seconds), seconds, shape), 0.02, 0.0, 0.15)


def miss_d():
    return mix((0, 0.7, lowpass(sad_slide(392, 0.32, "square"), 1800)),
               (0.34, 0.8, lowpass(sad_slide(330, 0.6, "square"), 1500)), (0, 0.3, crowd(81, True, 0.9)))


def miss_n():
    return mix((0, 0.8, sad_slide(294, 0.36, "triangle")), (0.38, 0.9, sad_slide(247, 0.7, "triangle")),
               (0, 0.2, highpass(crowd(91, False, 1.0), 300)))


SOUNDS = {
    "basketnet": basketnet, "basketbound": basketbound, "ballover": ballover, "ballovershoot": ballovershoot,
    "wait": wait, "button": button, "animal_d": animal_d, "animal_n": animal_n, "cheer_d": cheer_d,
    "cheer_n": cheer_n, "miss_d": miss_d, "miss_n": miss_n,
}
