#!/usr/bin/env python3
"""Generate the game's four sound effects as 16-bit mono PCM WAV files.

    python3 make_sounds.py [OUTPUT_FOLDER]

OUTPUT_FOLDER defaults to the folder this script lives in.

Files written:
    Nwin2.WAV  wrong guess: a soft, low "bonk" that drops in pitch
    Ywin1.WAV  win: a bright rising arpeggio C-E-G-C
    Ywin2.WAV  win: a short fanfare (quick pickup, held chord, sparkle)
    End.WAV    lost game: a descending "wah-wah-wah-waaah"

Only the standard library is used. The output is deterministic: the one
random source has a fixed seed, and every run writes the same bytes.

Every note has a short attack and release so nothing clicks, each sound has
its DC offset removed, fades in and out at its edges, and is scaled to a
peak of about -6 dBFS.
"""

import math
import os
import random
import struct
import sys
import wave

RATE = 44100
PEAK = 0.5  # -6 dBFS
EDGE_FADE_IN = 0.002  # seconds
EDGE_FADE_OUT = 0.030  # seconds


def note_hz(name):
    """Frequency of a note such as "C5" or "F#4" (equal temperament, A4 = 440 Hz)."""
    semitone = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    letter, rest = name[0], name[1:]
    offset = semitone[letter]
    while rest and rest[0] in "#b":
        offset += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((offset + 12 * (octave - 4)) / 12.0)


def envelope(t, length, attack, release, decay):
    """Attack ramp, exponential decay, and a release ramp over the note's last seconds."""
    if t < 0.0 or t >= length:
        return 0.0
    if t < attack:
        gain = 0.5 - 0.5 * math.cos(math.pi * t / attack)
    else:
        gain = 1.0
    if decay > 0.0:
        gain *= math.exp(-t / decay)
    left = length - t
    if left < release:
        gain *= 0.5 - 0.5 * math.cos(math.pi * left / release)
    return gain


def tone(buf, start, length, freq, harmonics, attack=0.005, release=0.020,
         decay=0.0, glide=None, vibrato=None, brightness=None, gain=1.0):
    """Add one note to buf.

    harmonics:  list of (multiple, amplitude, decay seconds or 0 for none)
    glide:      (end frequency, time constant in seconds): exponential pitch slide
    vibrato:    (rate Hz, depth as a frequency ratio, onset delay seconds)
    brightness: function of (t, length) returning a factor 0..1 applied to
                the overtones as factor ** (multiple - 1), for a "wah" sweep
    """
    first = int(round(start * RATE))
    count = int(round(length * RATE))
    phase = 0.0
    for i in range(count):
        t = i / RATE
        env = envelope(t, length, attack, release, decay)
        f = freq
        if glide is not None:
            end_freq, tau = glide
            f = end_freq + (freq - end_freq) * math.exp(-t / tau)
        if vibrato is not None:
            rate, depth, delay = vibrato
            if t > delay:
                ramp = min(1.0, (t - delay) / 0.15)
                f *= 1.0 + depth * ramp * math.sin(2.0 * math.pi * rate * (t - delay))
        bright = brightness(t, length) if brightness is not None else 1.0
        sample = 0.0
        for multiple, amp, hdecay in harmonics:
            if multiple * f >= RATE / 2 * 0.9:
                continue
            a = amp
            if hdecay > 0.0:
                a *= math.exp(-t / hdecay)
            if multiple > 1 and brightness is not None:
                a *= bright ** (multiple - 1)
            sample += a * math.sin(multiple * phase)
        phase += 2.0 * math.pi * f / RATE
        if phase > 2.0 * math.pi * 1000.0:
            phase -= 2.0 * math.pi * 1000.0
        buf[first + i] += gain * env * sample


def finish(buf):
    """Remove DC, fade the edges, and scale to the target peak."""
    mean = sum(buf) / len(buf)
    out = [s - mean for s in buf]
    fade_in = int(EDGE_FADE_IN * RATE)
    fade_out = int(EDGE_FADE_OUT * RATE)
    n = len(out)
    for i in range(fade_in):
        out[i] *= i / fade_in
    for i in range(fade_out):
        out[n - 1 - i] *= i / fade_out
    # The fades shift the mean a little; take what is left out with a smooth
    # bump that is zero at both ends, so the edges stay silent.
    bump = [math.sin(math.pi * i / (n - 1)) ** 2 for i in range(n)]
    residue = sum(out) / sum(bump)
    out = [s - residue * b for s, b in zip(out, bump)]
    peak = max(abs(s) for s in out)
    scale = PEAK / peak if peak > 0.0 else 0.0
    return [s * scale for s in out]


def write_wav(path, samples):
    frames = bytearray()
    for s in samples:
        v = int(round(s * 32767.0))
        v = max(-32767, min(32767, v))
        frames += struct.pack("<h", v)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def blank(seconds):
    return [0.0] * int(round(seconds * RATE))


# Soft, mostly-sine timbres: the overtones fade faster than the fundamental.
SOFT_BELL = [(1, 1.0, 0.0), (2, 0.30, 0.12), (3, 0.10, 0.07), (4, 0.04, 0.05)]
BRASSY = [(1, 1.0, 0.0), (2, 0.45, 0.35), (3, 0.22, 0.25), (4, 0.10, 0.18),
          (5, 0.05, 0.12)]
WAH = [(1, 1.0, 0.0), (2, 0.55, 0.0), (3, 0.35, 0.0), (4, 0.20, 0.0),
       (5, 0.12, 0.0), (6, 0.06, 0.0)]


def wrong_guess():
    """A low, muted bonk with a quick downward pitch drop, 0.22 s."""
    buf = blank(0.22)
    tone(buf, 0.0, 0.22, 240.0, [(1, 1.0, 0.0), (2, 0.22, 0.03), (3, 0.06, 0.02)],
         attack=0.004, release=0.030, decay=0.07, glide=(150.0, 0.04))
    return finish(buf)


def win_arpeggio():
    """C5-E5-G5-C6 rising, each note ringing on under the next, 1.0 s."""
    buf = blank(1.0)
    notes = ["C5", "E5", "G5", "C6"]
    step = 0.11
    for k, name in enumerate(notes):
        start = k * step
        last = k == len(notes) - 1
        length = 1.0 - start if last else 0.45
        tone(buf, start, length, note_hz(name), SOFT_BELL, attack=0.005,
             release=0.25 if last else 0.12, decay=0.35 if last else 0.22,
             gain=1.0 if last else 0.8)
    # A quiet fifth above the last note to make the ending shine.
    tone(buf, 3 * step + 0.02, 1.0 - 3 * step - 0.02, note_hz("G6"), SOFT_BELL,
         attack=0.008, release=0.25, decay=0.25, gain=0.25)
    return finish(buf)


def win_fanfare():
    """Quick G4-G4 pickup, C5 then a held C-major chord with a sparkle, 1.1 s."""
    total = 1.1
    buf = blank(total)
    # Pickup: two short notes, then a slightly longer one, then the held chord.
    pickup = [("G4", 0.00, 0.09), ("G4", 0.11, 0.09), ("C5", 0.22, 0.14)]
    for name, start, length in pickup:
        tone(buf, start, length, note_hz(name), BRASSY, attack=0.006,
             release=0.030, decay=0.25, gain=0.7)
    chord_start = 0.38
    chord_len = total - chord_start
    for name, g in (("E5", 0.55), ("G5", 0.5), ("C6", 0.45)):
        tone(buf, chord_start, chord_len, note_hz(name), BRASSY, attack=0.010,
             release=0.30, decay=0.6, vibrato=(5.5, 0.004, 0.20), gain=g)
    # Sparkle: a few quiet, very short high pings scattered over the chord.
    rng = random.Random(20240517)
    for _ in range(9):
        start = chord_start + 0.04 + rng.random() * 0.45
        freq = note_hz(rng.choice(["C7", "E7", "G7", "C8"]))
        tone(buf, start, 0.12, freq, [(1, 1.0, 0.0)], attack=0.002,
             release=0.06, decay=0.03, gain=0.08 + 0.06 * rng.random())
    return finish(buf)


def lost_game():
    """Descending "wah wah wah waaah" on Eb4-D4-Db4-C4, the last note held, 1.35 s."""
    total = 1.35

    def wah(t, length):
        # The overtones open up and close again within each note, like a mute
        # being pulled away from the bell and put back.
        x = min(1.0, t / max(length, 1e-9))
        return 0.25 + 0.55 * math.sin(math.pi * min(1.0, x * 1.4)) ** 2

    buf = blank(total)
    notes = [("Eb4", 0.00, 0.26), ("D4", 0.27, 0.26), ("Db4", 0.54, 0.26),
             ("C4", 0.81, total - 0.81)]
    for k, (name, start, length) in enumerate(notes):
        last = k == len(notes) - 1
        tone(buf, start, length, note_hz(name), WAH, attack=0.015,
             release=0.25 if last else 0.05, decay=0.6 if last else 0.3,
             vibrato=(5.0, 0.010, 0.12) if last else None, brightness=wah)
    return finish(buf)


SOUNDS = [
    ("Nwin2.WAV", wrong_guess),
    ("Ywin1.WAV", win_arpeggio),
    ("Ywin2.WAV", win_fanfare),
    ("End.WAV", lost_game),
]


def main(argv):
    out_dir = argv[1] if len(argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    os.makedirs(out_dir, exist_ok=True)
    for name, make in SOUNDS:
        path = os.path.join(out_dir, name)
        write_wav(path, make())
        print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
