#!/usr/bin/env python3
"""How far the render tool's true peak is from the ideal reconstruction.

For each material and sample rate it writes a 32-bit float WAV, renders it through
a bypassed plug-in and reads the input's true peak the tool prints. The reference is
independent of the tool: the samples, with silence before and after them, upsampled
x32 by FFT (scipy's resample of overlapping chunks, each seeing 65536 samples on either
side), the largest magnitude of those points taken as the ideal.

    python3 tests/tools/render/true-peak-error.py --tool build/tools/orvane-render \
        --plugin build/products/altivo/Altivo_artefacts/Release/VST3/Altivo.vst3

Prints a table of materials x rates (the reading minus the ideal, in dB) and the
largest error. Needs python3-numpy and python3-scipy.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

import numpy as np
import scipy.io.wavfile
import scipy.signal

RATES = [44100, 48000, 96000, 192000]
SECONDS = 2.0
UPSAMPLING = 32
REACH = 65536
CHUNK = 65536


def faded(x, rate):
    """Raised-cosine fades of 0.1 s, so a steady tone's edges do not ring."""
    n = len(x)
    fade = int(0.1 * rate)
    ramp = 0.5 - 0.5 * np.cos(np.pi * np.arange(fade) / fade)
    g = np.ones(n)
    g[:fade] = ramp
    g[n - fade:] = ramp[::-1]
    return x * g


def materials(rate, rng):
    n = int(SECONDS * rate)
    t = np.arange(n) / rate
    out = {}
    out["white noise clipped at full scale"] = np.clip(rng.normal(0.0, 0.6, n), -1.0, 1.0)
    # A hot, bright master: everything above a quarter of the band, driven into the clip.
    white = rng.normal(0.0, 1.0, n)
    b, a = scipy.signal.butter(2, 0.3, "high")
    bright = scipy.signal.lfilter(b, a, white)
    out["hot bright noise"] = np.clip(2.0 * bright / np.abs(bright).max(), -1.0, 1.0)
    # A loud mix: low tones, a bright hi-hat-like noise and a square lead, limited hard.
    hats = scipy.signal.lfilter(*scipy.signal.butter(4, min(0.95, 8000.0 / (rate / 2)), "high"), rng.normal(0.0, 1.0, n))
    gate = (np.sin(2 * np.pi * 8.0 * t) > 0.3).astype(float)
    mix = 0.5 * np.sin(2 * np.pi * 55.0 * t) + 0.3 * np.sign(np.sin(2 * np.pi * 440.0 * t)) + 0.6 * hats * gate
    out["hot bright mix, clipped"] = np.clip(1.6 * mix / np.abs(mix).max(), -1.0, 1.0)
    out["square 1 kHz (aliased)"] = 0.8 * np.sign(np.sin(2 * np.pi * 1000.0 * t + 0.1))
    for fraction in (0.25, 0.45, 0.49):
        out["tone at %.2f fs" % fraction] = faded(0.5 * np.sin(2 * np.pi * fraction * np.arange(n) + 0.3), rate)
    return out


def ideal_peak(x):
    padded = np.concatenate([np.zeros(REACH), x, np.zeros(REACH + CHUNK)])
    peak = 0.0
    for start in range(0, len(x) + REACH, CHUNK):
        window = padded[start:start + CHUNK + 2 * REACH]
        if len(window) < CHUNK + 2 * REACH:
            window = np.concatenate([window, np.zeros(CHUNK + 2 * REACH - len(window))])
        up = scipy.signal.resample(window, len(window) * UPSAMPLING)
        peak = max(peak, float(np.abs(up[REACH * UPSAMPLING:(REACH + CHUNK) * UPSAMPLING]).max()))
    return peak


def tool_peak(tool, plugin, path, folder):
    result = subprocess.run([tool, "--plugin", plugin, path, "--out", os.path.join(folder, "out.wav"), "--set", "bypass=On"],
                            capture_output=True, text=True, env=dict(os.environ, DISPLAY=":65535"))
    if result.returncode != 0:
        sys.exit("the render failed: " + result.stderr)
    m = re.search(r"true peak\s+(-?[0-9.]+) dBTP", result.stdout)
    return float(m.group(1))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tool", required=True)
    parser.add_argument("--plugin", required=True)
    args = parser.parse_args()

    rows = {}
    worst = 0.0
    with tempfile.TemporaryDirectory() as folder:
        for rate in RATES:
            for name, x in materials(rate, np.random.default_rng(rate)).items():
                path = os.path.join(folder, "in.wav")
                scipy.io.wavfile.write(path, rate, x.astype(np.float32))
                ideal = 20 * np.log10(ideal_peak(x.astype(np.float32).astype(np.float64)))
                error = tool_peak(args.tool, args.plugin, path, folder) - ideal
                rows.setdefault(name, {})[rate] = (ideal, error)
                worst = max(worst, abs(error))
    print("%-36s" % "reading - ideal (dB)" + "".join("%12s" % ("%g kHz" % (r / 1000)) for r in RATES))
    for name, by_rate in rows.items():
        print("%-36s" % name + "".join("%+12.3f" % by_rate[r][1] for r in RATES))
    print("ideal peaks (dBTP):")
    for name, by_rate in rows.items():
        print("%-36s" % name + "".join("%+12.2f" % by_rate[r][0] for r in RATES))
    print("largest error: %.3f dB" % worst)


if __name__ == "__main__":
    main()
