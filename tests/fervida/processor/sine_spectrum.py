"""Writes a stereo sine test file, or measures the largest component of a rendered sine
that is neither the fundamental, one of its harmonics nor DC, relative to the
fundamental: what a clipper's aliasing leaves in its output.

    sine_spectrum.py write <file.wav> <rate> <frequency Hz> <level dBFS> <length>
    sine_spectrum.py non-harmonic <file.wav> <frequency Hz> <skip samples>

The measurement uses 65536 samples after the skip, a 4-term Blackman-Harris window
(side lobes near -92 dB) and a guard of six bins around every harmonic; it prints
the level in dBc.
"""
import struct
import sys

import numpy

from impulse_delay import read_chunks

SEGMENT = 65536
GUARD = 6


def write(path, rate, frequency, level_db, length):
    n = numpy.arange(length)
    sine = (10.0 ** (level_db / 20.0)) * numpy.sin(2.0 * numpy.pi * frequency * n / rate)
    frames = numpy.repeat(sine.astype("<f4"), 2).tobytes()
    fmt = struct.pack("<HHIIHH", 3, 2, rate, rate * 8, 8, 32)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + 8 + len(fmt) + 8 + len(frames)) + b"WAVE")
        f.write(b"fmt " + struct.pack("<I", len(fmt)) + fmt)
        f.write(b"data" + struct.pack("<I", len(frames)) + frames)


def first_channel(path):
    """The first channel's samples and the sample rate."""
    (tag, channels, bits, rate), data = read_chunks(path)
    if tag == 3 and bits == 32:
        samples = numpy.frombuffer(data, dtype="<f4")
    elif tag == 1 and bits in (16, 32):
        samples = numpy.frombuffer(data, dtype="<i%d" % (bits // 8)).astype(float)
    else:
        raise SystemExit("unsupported sample format %d/%d" % (tag, bits))
    return samples[0::channels].astype(float), rate


def non_harmonic_dbc(path, frequency, skip):
    x, rate = first_channel(path)
    x = x[skip:skip + SEGMENT]
    if len(x) < SEGMENT:
        raise SystemExit("the file holds fewer than %d samples after the skip" % SEGMENT)
    p = 2.0 * numpy.pi * numpy.arange(SEGMENT) / (SEGMENT - 1)
    window = 0.35875 - 0.48829 * numpy.cos(p) + 0.14128 * numpy.cos(2 * p) - 0.01168 * numpy.cos(3 * p)
    magnitude = numpy.abs(numpy.fft.rfft(x * window))

    bin_width = rate / SEGMENT
    harmonic = numpy.zeros(len(magnitude), dtype=bool)
    harmonic[:GUARD + 1] = True
    k = 1
    while k * frequency < rate / 2:
        centre = int(round(k * frequency / bin_width))
        harmonic[max(0, centre - GUARD):centre + GUARD + 1] = True
        k += 1
    centre = int(round(frequency / bin_width))
    fundamental = magnitude[centre - GUARD:centre + GUARD + 1].max()
    return 20.0 * numpy.log10(magnitude[~harmonic].max() / fundamental)


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], int(sys.argv[3]), float(sys.argv[4]), float(sys.argv[5]), int(sys.argv[6]))
    else:
        print("%.1f" % non_harmonic_dbc(sys.argv[2], float(sys.argv[3]), int(sys.argv[4])))
