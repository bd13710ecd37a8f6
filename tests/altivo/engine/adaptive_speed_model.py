#!/usr/bin/env python3
"""An independent model of the limiter's gain path for one band that carries a
steady tone on both channels: the broadband soft knee on the instantaneous peak,
the per-band knee within the adaptive range, the band-sum limit and the per-band
look-ahead gain computer whose window length and time constant follow the speed
and the adaptive speed. Prints the tone's harmonics of the limited band as
"thd h3 h5" in dBc.

Usage: adaptive_speed_model.py rate freq levelDb ceilingDb gainDb speedMs adaptiveSpeed centreHz
"""
import sys

import numpy as np


def db_to_gain(db):
    return np.exp2(db * 0.1660964)


def knee_gain(x, s):
    """The static limiting curve for peaks x (relative to the ceiling) and a drive s
    between 1 and 1.5, where the shapes are K = 1 + 1/(2m) - y^m / (2m), y = x^2, with
    small-signal gain 1 + 1/(2m); the drive falls between two of them and the curve
    blends them linearly. Above 1 the gain is 1/x."""
    ms = np.arange(13, 0, -1)  # shapes 1..13
    breaks = 1.0 + 1.0 / (2.0 * ms)
    if s <= 1.0:
        return np.where(x > 1.0, 1.0 / np.maximum(x, 1e-30), 1.0)
    j = np.searchsorted(breaks, s) - 1
    assert 0 <= j < len(ms) - 1, "the model covers drives up to 1.5"
    f = (s - breaks[j]) / (breaks[j + 1] - breaks[j])
    y = x * x
    low = 1.0 + 1.0 / (2 * ms[j]) - y ** ms[j] / (2 * ms[j])
    high = 1.0 + 1.0 / (2 * ms[j + 1]) - y ** ms[j + 1] / (2 * ms[j + 1])
    return np.where(x > 1.0, 1.0 / np.maximum(x, 1e-30), (1 - f) * low + f * high)


def main():
    rate, freq, level_db, ceiling_db, gain_db, speed_ms, adaptive, centre = map(float, sys.argv[1:9])
    length = int(rate)  # one second: the gain computer settles within 10 ms
    n = np.arange(length)
    ceiling = db_to_gain(ceiling_db)
    drive = db_to_gain(gain_db)

    v = db_to_gain(level_db) * np.sin(2 * np.pi * freq * n / rate) / (ceiling + 1e-7)
    band = v * drive
    level = np.abs(band)

    broadband = knee_gain(np.abs(v), drive) / drive
    own = knee_gain(level / drive, drive) / drive
    adaptive_range = db_to_gain(6.0)
    g = np.clip(own, broadband / adaptive_range, broadband * adaptive_range)
    total = np.abs(band * g)
    g = np.where(total > 1.0, g / np.maximum(total, 1e-30), g)

    # Band time constant and look-ahead from the speed; the window spans L + 1 gains.
    t = np.float32(speed_ms) * np.float32(0.2616256) / (
        np.float32(261.62558) + np.float32(adaptive) * (np.float32(max(centre, 100.0)) - np.float32(261.62558)))
    t = float(np.clip(t, 1e-5, 0.01))
    lookahead_max = int(np.ceil(np.float32(0.01) * np.float32(rate)))
    L = min(int(np.ceil(np.float32(t) * np.float32(rate))), lookahead_max)
    e = np.exp(-2.2 / (t * rate))
    a = 1.0 - e
    decay = e ** (L + 2)
    delay = lookahead_max - L

    y = 0.0
    window = []
    out = np.zeros(length)
    for i in range(length):
        delayed = g[i - delay] if i >= delay else 1.0
        att = 1.0 / (delayed + 1e-5)
        x = max((att - decay * y) / (1.0 - decay), att)
        window.append(x)
        if len(window) > L + 1:
            window.pop(0)
        y = y + a * (max(window) - y)
        source = i - (lookahead_max - 1)
        out[i] = (band[source] if source >= 0 else 0.0) / y

    # Whole periods of the steady end: the analysis falls on the harmonics' bins.
    size = length // 2
    while abs(size * freq / rate - round(size * freq / rate)) > 1e-6:
        size -= 1
    periods = int(round(size * freq / rate))
    segment = out[-size:]
    spectrum = np.abs(np.fft.rfft(segment))
    fundamental = spectrum[periods]
    harmonics = spectrum[2 * periods :: periods]
    thd = 20 * np.log10(np.sqrt(np.sum(harmonics ** 2)) / fundamental + 1e-30)
    h3 = 20 * np.log10(spectrum[3 * periods] / fundamental + 1e-30)
    h5 = 20 * np.log10(spectrum[5 * periods] / fundamental + 1e-30)
    print("%.3f %.3f %.3f" % (thd, h3, h5))


if __name__ == "__main__":
    main()
