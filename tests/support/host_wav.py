"""The WAV files the host checks write and read: stereo 32-bit integer input, and the
render tool's 32-bit float output, read back as channel 0 scaled to +-1."""
import wave

import numpy as np


def write_stereo_pcm32(path, rate, x):
    """Writes the mono signal x (floats, clipped to +-1) to both channels of path."""
    pcm = np.round(np.clip(x, -1, 1) * 2147483647).astype("<i4")
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(4)
        w.setframerate(rate)
        w.writeframes(np.repeat(pcm, 2).tobytes())


def channel0(path, kind):
    """Channel 0 of a stereo WAV of "<i4" (scaled to +-1) or "<f4" samples."""
    data = open(path, "rb").read()
    i = data.find(b"data")
    size = int.from_bytes(data[i + 4:i + 8], "little")
    x = np.frombuffer(data[i + 8:i + 8 + size], dtype=kind)[0::2].astype(float)
    return x / 2147483647.0 if kind == "<i4" else x
