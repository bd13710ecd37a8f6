"""Independent model of the equaliser for its engine tests.

  response IR RATE LATENCY centre:gain ...   |H| at each centre equals the gain (0.3 dB),
                                             and the response is symmetric about LATENCY
  shape SRC DST RATE                         DST = SRC through a smooth +-6 dB firwin2 curve
  ratios MAIN REF RATIOS RATE TOL centre ... engine ratios = normalised band-energy ratios (dB)
  follows OUT REF RATE TOL centre ...        normalised band energies of OUT and REF agree (dB)

Band energies weight a Welch spectrum with complementary triangles between neighbouring
centres (flat below the lowest centre and above the highest). Exit code 0 on agreement."""

import sys

import numpy as np
from scipy import signal


def load(path):
    return np.fromfile(path, dtype=np.float32).astype(np.float64)


def band_weights(freqs, centres):
    weights = np.zeros((len(centres), len(freqs)))
    for k, c in enumerate(centres):
        w = np.zeros(len(freqs))
        lower = centres[k - 1] if k > 0 else None
        upper = centres[k + 1] if k + 1 < len(centres) else None
        rising = (freqs >= lower) & (freqs <= c) if lower is not None else freqs <= c
        if lower is not None:
            w[rising] = (freqs[rising] - lower) / (c - lower)
        else:
            w[rising] = 1.0
        falling = (freqs > c) & (freqs <= upper) if upper is not None else freqs > c
        if upper is not None:
            w[falling] = (upper - freqs[falling]) / (upper - c)
        else:
            w[falling] = 1.0
        weights[k] = w
    return weights


def band_levels(x, rate, centres):
    freqs, psd = signal.welch(x, fs=rate, nperseg=8192)
    energies = (band_weights(freqs, centres) ** 2) @ psd
    return np.sqrt(energies / np.sum(psd))


def report(name, errors_db, tolerance):
    worst = np.max(np.abs(errors_db))
    print(f"{name}: band errors dB {np.round(errors_db, 3).tolist()} worst {worst:.3f}")
    return 0 if worst <= tolerance else 1


def response(args):
    ir, rate, latency = load(args[0]), float(args[1]), int(args[2])
    pairs = [tuple(map(float, a.split(":"))) for a in args[3:]]
    span = min(latency, len(ir) - latency - 1)
    asymmetry = np.max(np.abs(ir[latency - span:latency] - ir[latency + span:latency:-1]))
    n = 1 << 16
    spectrum = np.abs(np.fft.rfft(ir, n))
    freqs = np.fft.rfftfreq(n, 1.0 / rate)
    errors = [20 * np.log10(np.interp(c, freqs, spectrum) / g) for c, g in pairs]
    status = report("response", np.array(errors), 0.3)
    print(f"asymmetry {asymmetry:.2e}")
    return status if asymmetry < 1e-4 else 1


def shape(args):
    x, rate = load(args[0]), float(args[2])
    freqs = np.linspace(0, rate / 2, 33)
    gains_db = 6.0 * np.sin(2 * np.pi * np.log2(1 + freqs / 200.0) / 5.0)
    taps = signal.firwin2(2047, freqs, 10 ** (gains_db / 20), fs=rate)
    y = signal.lfilter(taps, 1.0, x)
    y.astype(np.float32).tofile(args[1])
    return 0


def ratios(args):
    main, ref, measured = load(args[0]), load(args[1]), load(args[2])
    rate, tolerance = float(args[3]), float(args[4])
    centres = np.array([float(c) for c in args[5:]])
    expected = band_levels(ref, rate, centres) / band_levels(main, rate, centres)
    return report("ratios", 20 * np.log10(measured / expected), tolerance)


def follows(args):
    out, ref = load(args[0]), load(args[1])
    rate, tolerance = float(args[2]), float(args[3])
    centres = np.array([float(c) for c in args[4:]])
    return report("follows", 20 * np.log10(band_levels(out, rate, centres) / band_levels(ref, rate, centres)),
                  tolerance)


if __name__ == "__main__":
    commands = {"response": response, "shape": shape, "ratios": ratios, "follows": follows}
    sys.exit(commands[sys.argv[1]](sys.argv[2:]))
