#!/usr/bin/env python3
"""Checks the widget kit's CIE LCh conversions and derived accents against an
independent double-precision implementation of the CIE formulas (sRGB, D65,
CIE 1976 L*a*b*). Usage: lch_reference.py <orvane_gui_dump>"""
import math
import subprocess
import sys

WHITE = (0.95047, 1.0, 1.08883)
EPS = 216.0 / 24389.0
KAPPA = 24389.0 / 27.0


def srgb_to_linear(c):
    c /= 255.0
    return ((c + 0.055) / 1.055) ** 2.4 if c > 0.04045 else c / 12.92


def linear_to_srgb(v):
    v = 1.055 * v ** (1 / 2.4) - 0.055 if v > 0.0031308 else 12.92 * v
    return min(1.0, max(0.0, v))


def to_lch(r, g, b):
    rl, gl, bl = (srgb_to_linear(x) for x in (r, g, b))
    x = 0.4124564 * rl + 0.3575761 * gl + 0.1804375 * bl
    y = 0.2126729 * rl + 0.7151522 * gl + 0.0721750 * bl
    z = 0.0193339 * rl + 0.1191920 * gl + 0.9503041 * bl

    def f(t):
        return t ** (1 / 3) if t > EPS else (KAPPA * t + 16) / 116

    fx, fy, fz = f(x / WHITE[0]), f(y / WHITE[1]), f(z / WHITE[2])
    L, a, bb = 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)
    h = math.degrees(math.atan2(bb, a))
    return L, math.hypot(a, bb), h + 360 if h < 0 else h


def from_lch(L, C, h):
    a, b = C * math.cos(math.radians(h)), C * math.sin(math.radians(h))
    fy = (L + 16) / 116
    fx, fz = fy + a / 500, fy - b / 200

    def finv(f):
        return f ** 3 if f ** 3 > EPS else (116 * f - 16) / KAPPA

    x, y, z = WHITE[0] * finv(fx), finv(fy), WHITE[2] * finv(fz)
    rgb = (3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
           -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
           0.0556434 * x - 0.2040259 * y + 1.0572252 * z)
    return tuple(round(linear_to_srgb(v) * 255) for v in rgb)


def derive(accents):
    stops = sorted(((to_lch(*c)[2], to_lch(*c)[0], to_lch(*c)[1]) for c in accents), key=lambda s: s[0])
    out = []
    for hue in (140.0, 70.0, 40.0):
        x = hue
        if x < stops[0][0]:
            x += 360
        sample = None
        for i, s in enumerate(stops):
            n = stops[(i + 1) % len(stops)]
            nh = n[0] + 360 if i + 1 == len(stops) else n[0]
            if s[0] <= x <= nh:
                d = (x - s[0]) / (nh - s[0]) if nh > s[0] else 0.0
                sample = from_lch(s[1] + d * (n[1] - s[1]), s[2] + d * (n[2] - s[2]), x % 360)
                break
        if sample is None:
            last = stops[-1]
            sample = from_lch(last[1], last[2], last[0] % 360)
        L, C, _ = to_lch(*sample)
        out.append(from_lch(min(62.0, max(35.0, L)), C if C > 50 else 50.0, hue))
    return out


def rgb(argb):
    v = int(argb, 16)
    return ((v >> 16) & 255, (v >> 8) & 255, v & 255)


def main():
    lines = subprocess.run([sys.argv[1], "colours"], check=True, capture_output=True, text=True).stdout.splitlines()
    failures = []
    for line in lines:
        p = line.split()
        if p[0] == "to":
            r, g, b = map(int, p[1:4])
            L, C, h = map(float, p[4:7])
            eL, eC, eh = to_lch(r, g, b)
            dh = abs((h - eh + 180) % 360 - 180)
            if abs(L - eL) > 0.02 or abs(C - eC) > 0.03 or (eC > 1.0 and dh > 0.05):
                failures.append("to_lch %s: got %.4f %.4f %.4f want %.4f %.4f %.4f" % (p[1:4], L, C, h, eL, eC, eh))
        elif p[0] == "from":
            L, C, h = map(float, p[1:4])
            got = tuple(map(int, p[4:7]))
            want = from_lch(L, C, h)
            if max(abs(a - b) for a, b in zip(got, want)) > 1:
                failures.append("from_lch %s: got %s want %s" % (p[1:4], got, want))
        elif p[0] == "scheme":
            accents = [rgb(x) for x in p[2:5]]
            got = [rgb(x) for x in p[5:8]]
            want = derive(accents)
            for k in range(3):
                if max(abs(a - b) for a, b in zip(got[k], want[k])) > 1:
                    failures.append("scheme %s accent %d: got %s want %s" % (p[1], k, got[k], want[k]))
    for f in failures[:20]:
        print(f)
    print("%d lines checked, %d failures" % (len(lines), len(failures)))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
