"""Sound synthesis: oscillators, noise, envelopes and filters over plain float lists, loudness
normalising, seamless loops, and MP3 encoding through lame."""
import math
import os
import random
import struct
import subprocess
import tempfile
import wave

RATE = 44100


def n(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * n(seconds)


def tone(freq, seconds, shape="sine", phase=0.0):
    """freq: a number or a function of time in seconds giving Hz."""
    out = []
    f = freq if callable(freq) else (lambda t, v=freq: v)
    p = phase
    for i in range(n(seconds)):
        t = i / RATE
        x = p - math.floor(p)
        if shape == "sine":
            v = math.sin(2 * math.pi * x)
        elif shape == "square":
            v = 1.0 if x < 0.5 else -1.0
        elif shape == "saw":
            v = 2 * x - 1
        else:  # triangle
            v = 4 * abs(x - 0.5) - 1
        out.append(v)
        p += f(t) / RATE
    return out


def noise(seconds, seed):
    rnd = random.Random(seed)
    return [rnd.uniform(-1, 1) for _ in range(n(seconds))]


def env(samples, attack, decay_curve, release=0.0):
    """Attack ramp, then exponential decay with time constant decay_curve (seconds), then a
    release ramp at the very end so every sound ends at zero."""
    total = len(samples)
    a, r = n(attack), n(release)
    out = []
    for i, v in enumerate(samples):
        t = i / RATE
        g = min(1.0, i / a) if a else 1.0
        if decay_curve:
            g *= math.exp(-max(0.0, t - attack) / decay_curve)
        if r and i > total - r:
            g *= (total - i) / r
        out.append(v * g)
    return out


def lowpass(samples, cutoff):
    """One-pole low-pass; cutoff a number or a function of the sample index in Hz."""
    out, y = [], 0.0
    c = cutoff if callable(cutoff) else (lambda i, v=cutoff: v)
    for i, v in enumerate(samples):
        a = 1 - math.exp(-2 * math.pi * c(i) / RATE)
        y += a * (v - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [v - l for v, l in zip(samples, low)]


def bandpass(samples, centre, q=4.0):
    """Resonant band-pass (biquad, constant peak gain)."""
    w = 2 * math.pi * centre / RATE
    alpha = math.sin(w) / (2 * q)
    b0, b2 = alpha, -alpha
    a0, a1, a2 = 1 + alpha, -2 * math.cos(w), 1 - alpha
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for x in samples:
        y = (b0 * x + b2 * x2 - a1 * y1 - a2 * y2) / a0
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def mix(*parts):
    """Sum of (offset seconds, gain, samples) parts."""
    length = max(n(o) + len(s) for o, g, s in parts)
    out = [0.0] * length
    for o, g, s in parts:
        start = n(o)
        for i, v in enumerate(s):
            out[start + i] += g * v
    return out


def gain(samples, g):
    return [v * g for v in samples]


def seamless(samples, fade):
    """A loop of len(samples) - fade samples whose end flows into its start: the tail is
    cross-faded over the head."""
    f = n(fade)
    body = samples[:len(samples) - f]
    tail = samples[len(samples) - f:]
    for i in range(f):
        k = i / f
        body[i] = body[i] * k + tail[i] * (1 - k)
    return body


def normalise(samples, rms_target=0.16, peak=0.89):
    """Same loudness for every sound: scale to a target RMS over the part above -40 dB, then
    limit the peak."""
    top = max(abs(v) for v in samples) or 1.0
    active = [v for v in samples if abs(v) > top * 0.01] or samples
    rms = math.sqrt(sum(v * v for v in active) / len(active)) or 1.0
    g = rms_target / rms
    if top * g > peak:
        g = peak / top
    return [v * g for v in samples]


def encode(samples, bitrate=96):
    """MP3 bytes of mono samples; lame is given no tags that vary between runs."""
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "in.wav")
        mp3_path = os.path.join(tmp, "out.mp3")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in samples))
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "--cbr", "-b", str(bitrate), "-q", "2",
                        wav_path, mp3_path], check=True)
        with open(mp3_path, "rb") as f:
            return f.read()
