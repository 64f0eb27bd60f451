"""Background music: a bright 16-bar loop (bass, chords, lead and drums) at 112 beats a minute."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from content.audio import RATE, bandpass, env, lowpass, noise, tone  # noqa: E402

BPM = 112
BEAT = 60.0 / BPM
BARS = 16
CHORDS = [(60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62)]  # C, Am, F, G
LEAD = [72, 74, 76, 79, 76, 74, 72, 67, 69, 72, 74, 72, 69, 67, 65, 67,
        72, 76, 79, 81, 79, 76, 74, 72, 71, 72, 74, 76, 74, 72, 71, 67]


def hz(note):
    return 440.0 * 2 ** ((note - 69) / 12)


def place(out, start, samples, g):
    s = int(start * RATE)
    for i, v in enumerate(samples):
        if s + i < len(out):
            out[s + i] += g * v


def bgmusic():
    total = int(BARS * 4 * BEAT * RATE)
    out = [0.0] * total
    for bar in range(BARS):
        chord = CHORDS[bar % 4]
        t0 = bar * 4 * BEAT
        for b in range(4):
            place(out, t0 + b * BEAT, env(tone(hz(chord[0] - 24), BEAT * 0.9, "triangle"), 0.005, 0.25, 0.05), 0.5)
        for k, note in enumerate(chord):
            pad = env(tone(hz(note), 4 * BEAT, "saw"), 0.08, 0.0, 0.3)
            place(out, t0, lowpass(pad, 1400), 0.07)
        for b in range(4):
            place(out, t0 + b * BEAT, env(tone(lambda t: 120 - 500 * t if t < 0.1 else 70, 0.18), 0.001, 0.05), 0.5)
            if b % 2 == 1:
                place(out, t0 + b * BEAT, env(bandpass(noise(0.15, 7 + bar * 4 + b), 2000, 1.0), 0.001, 0.05), 0.35)
            for h in (0, 0.5):
                place(out, t0 + (b + h) * BEAT, env(bandpass(noise(0.05, 100 + bar * 8 + b * 2 + int(h * 2)), 8000, 2),
                                                   0.001, 0.012), 0.12)
    for i, note in enumerate(LEAD * (BARS * 4 // len(LEAD) // 1 or 1)):
        start = i * 2 * BEAT
        if start >= BARS * 4 * BEAT:
            break
        lead = env(tone(hz(note), BEAT * 1.6, "square"), 0.01, 0.5, 0.1)
        place(out, start, lowpass(lead, 3000), 0.12)
    return out


SOUNDS = {"bgmusic": bgmusic}
