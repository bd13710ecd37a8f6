"""The oversampling converters against numpy's resampling of the same signal.

    converter_reference.py <orvane_converter_dump>

A periodic signal (4096 base-rate samples per period, seeded random phases) resampled
by zero-padding or truncating its whole spectrum is the exact band-limited resampling;
the streaming converters (polyphase filters whose pass band ends at 0.458 of the base
rate) must come close to it after their latency of 96 base-rate samples:
- up by 2, 4 and 8: content up to 18 kHz at 48 kHz;
- down by 2, 4 and 8: the same content plus content between 28 kHz and 0.45 of the
  high rate, which the reference removes and the converter must remove too.
Prints the worst error relative to the signal's peak for each case.
"""
import os
import subprocess
import sys
import tempfile

import numpy

RATE = 48000.0
PERIOD = 4096
PERIODS = 4
LATENCY = 96


def band_noise(length, rate, low, high, seed):
    """A periodic signal of `length` samples whose spectrum is flat between low and high
    (Hz) with random phases, scaled to an RMS of 0.1."""
    random = numpy.random.default_rng(seed)
    spectrum = numpy.zeros(length // 2 + 1, dtype=complex)
    bins = numpy.arange(len(spectrum)) * rate / length
    band = (bins >= low) & (bins <= high)
    spectrum[band] = numpy.exp(2j * numpy.pi * random.random(band.sum()))
    x = numpy.fft.irfft(spectrum, n=length)
    return x * (0.1 / numpy.sqrt(numpy.mean(x * x)))


def resample(x, length):
    """Band-limited resampling of one period to `length` samples by the whole spectrum."""
    spectrum = numpy.fft.rfft(x)
    target = numpy.zeros(length // 2 + 1, dtype=complex)
    keep = min(len(spectrum), len(target))
    target[:keep] = spectrum[:keep]
    if length < len(x):
        target[-1] = target[-1].real  # the new Nyquist bin of a real signal
    return numpy.fft.irfft(target, n=length) * (length / len(x))


def run(tool, direction, factor, x):
    with tempfile.TemporaryDirectory() as folder:
        source, result = os.path.join(folder, "in.f32"), os.path.join(folder, "out.f32")
        numpy.tile(x, PERIODS).astype("<f4").tofile(source)
        subprocess.run([tool, direction, str(factor), source, result], check=True)
        return numpy.fromfile(result, dtype="<f4").astype(float)


def worst_error(output, reference, delay):
    """Worst difference over the last two periods, where the stream has settled."""
    n = len(reference)
    start = (PERIODS - 2) * n
    got = output[start:start + n]
    expected = numpy.roll(reference, delay)
    return numpy.max(numpy.abs(got - expected)) / numpy.max(numpy.abs(reference))


def main(tool):
    failures = []
    in_band = band_noise(PERIOD, RATE, 20.0, 18000.0, 1)
    for factor in (2, 4, 8):
        high_rate = RATE * factor
        up = run(tool, "up", factor, in_band)
        up_error = worst_error(up, resample(in_band, PERIOD * factor), LATENCY * factor)

        mixed = resample(in_band, PERIOD * factor) + band_noise(PERIOD * factor, high_rate, 28000.0,
                                                                0.45 * high_rate, 2)
        down = run(tool, "down", factor, mixed)
        down_error = worst_error(down, resample(mixed, PERIOD), LATENCY)

        print("x%d: up %.1f dB, down %.1f dB worst error below the peak"
              % (factor, 20 * numpy.log10(up_error), 20 * numpy.log10(down_error)))
        if up_error > 10 ** (-90 / 20):
            failures.append("up x%d" % factor)
        if down_error > 10 ** (-90 / 20):
            failures.append("down x%d" % factor)
    if failures:
        sys.exit("differs from the numpy resampling: " + ", ".join(failures))


if __name__ == "__main__":
    main(sys.argv[1])
