"""Reference model of the transient shaper's signal path for one band.

With one band the filter bank is a pure delay of L samples, so the band signal is the
input delayed by L. The model follows each band sample with a fast and a slow peak
follower, turns their ratio into the band gain and writes the wet signal (mix 100 %,
0 dB gains), all in double precision with the library exponential.

usage: transient_model.py input.f32 output.f32 rate latency length_ms band_db emphasis_percent
"""
import sys

import numpy as np


def coefficient(seconds, rate):
    """exp(-2.2 / max(t fs, 1)) evaluated as the plug-in specifies it, in single
    precision: 2^(127 - 3.17392921 / x) split into exponent and fraction, with a
    fifth-degree polynomial for the fraction. Near 1 the rounding of 127 + y to single
    precision moves the coefficient by a few parts in a million, which over a release of
    0.2 s is a few per cent of the time constant: the model must round the same way."""
    f32 = np.float32
    x = max(f32(seconds) * f32(rate), f32(1.0))
    y = f32(127.0) - f32(3.17392921) * (f32(1.0) / x)
    e = int(y)
    f = y - f32(e)
    p = f32(1.0) + f * (f32(0.693151712) + f * (f32(0.240159601) + f * (f32(0.0558179095)
        + f * (f32(0.0089916978) + f * f32(0.00187910069)))))
    return float(p) * 2.0 ** (e - 127)


def main():
    in_path, out_path = sys.argv[1], sys.argv[2]
    rate, latency = float(sys.argv[3]), int(sys.argv[4])
    length = min(max(float(sys.argv[5]) * 0.001, 0.005), 0.8)
    band_db, percent = float(sys.argv[6]), float(sys.argv[7])

    x = np.fromfile(in_path, dtype=np.float32).astype(np.float64)
    band = np.concatenate([np.zeros(latency), x])[: len(x)]

    emphasis = 10.0 ** (band_db * percent / 2000.0) - 1.0
    limit = 4.0
    f32 = np.float32
    fast_attack = coefficient(f32(1e-4), rate)
    fast_release = coefficient(f32(max(length, 0.2)), rate)
    slow_attack = coefficient(f32(length + 1e-4), rate)
    slow_release = coefficient(f32(max(length, 0.2)), rate)

    out = np.zeros_like(band)
    fast_peak = fast = slow_peak = slow = 0.0
    for n, v in enumerate(band):
        level = abs(v)
        fast_peak = max(fast_peak * fast_release, level)
        fast = fast_peak + (fast - fast_peak) * fast_attack
        slow_peak = max(slow_peak * slow_release, level)
        slow = slow_peak + (slow - slow_peak) * slow_attack
        ratio = min(max(0.7943282 * fast / (slow + 1e-6), 1.0), 1.0 + limit)
        gain = min(max(1.0 + (ratio - 1.0) * emphasis, 1.0 / limit), limit)
        out[n] = v * gain

    out.astype(np.float32).tofile(out_path)


if __name__ == "__main__":
    main()
