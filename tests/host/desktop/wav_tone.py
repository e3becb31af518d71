#!/usr/bin/env python3
"""Whether a tone is heard in a 16-bit PCM WAV file.

    wav_tone.py FILE HERTZ [MIN_LEVEL]

Sums the channels to mono, cuts the file into windows of 4096 frames and measures, in each, the
level of the frequency (Goertzel, relative to full scale) against the window's own level. The
tone is heard when, in some window, its level is at least MIN_LEVEL (default 0.01) and a tenth
of the window's. Prints the best window's levels; exits 1 when the tone is not heard, 2 on a
file it cannot read.
"""
import math
import struct
import sys
import wave

WINDOW = 4096


def goertzel(samples, rate, hertz):
    k = 2.0 * math.cos(2.0 * math.pi * hertz / rate)
    s1 = s2 = 0.0
    for x in samples:
        s1, s2 = x + k * s1 - s2, s1
    power = s1 * s1 + s2 * s2 - k * s1 * s2
    # The amplitude of a full sine of that frequency is 1.0.
    return 2.0 * math.sqrt(max(power, 0.0)) / len(samples)


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    path, hertz = sys.argv[1], float(sys.argv[2])
    wanted = float(sys.argv[3]) if len(sys.argv) > 3 else 0.01
    try:
        with wave.open(path, "rb") as wav:
            if wav.getsampwidth() != 2:
                print(f"{path}: not 16-bit PCM", file=sys.stderr)
                return 2
            rate, channels = wav.getframerate(), wav.getnchannels()
            frames = wav.readframes(wav.getnframes())
    except (OSError, EOFError, wave.Error) as error:
        print(f"{path}: {error}", file=sys.stderr)
        return 2
    count = len(frames) // (2 * channels)
    values = struct.unpack(f"<{count * channels}h", frames[: count * channels * 2])
    best = (0.0, 0.0)
    for start in range(0, count - WINDOW + 1, WINDOW):
        window = [
            sum(values[(start + i) * channels + c] for c in range(channels)) / (32768.0 * channels)
            for i in range(WINDOW)
        ]
        rms = math.sqrt(sum(x * x for x in window) / WINDOW) * math.sqrt(2.0)
        level = goertzel(window, rate, hertz)
        if level > best[0]:
            best = (level, rms)
    level, rms = best
    print(f"{hertz:g} Hz: level {level:.4f} in a window of level {rms:.4f}")
    return 0 if level >= wanted and level >= 0.1 * rms else 1


if __name__ == "__main__":
    sys.exit(main())
