"""Writes a 16-bit stereo impulse file, or reads a rendered 24-bit file and prints the
position of its largest sample.

    impulse_delay.py write <file.wav> <rate> <impulse position> <length>
    impulse_delay.py peak <file.wav>
"""
import struct
import sys
import wave


def write(path, rate, position, length):
    frames = bytearray()
    for i in range(length):
        value = 16384 if i == position else 0
        frames += struct.pack("<hh", value, value)
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def peak(path):
    with wave.open(path, "rb") as r:
        width, channels = r.getsampwidth(), r.getnchannels()
        data = r.readframes(r.getnframes())
    if width != 3:
        raise SystemExit("expected 24-bit samples")
    best, best_index = 0, -1
    step = width * channels
    for index in range(len(data) // step):
        raw = data[index * step:index * step + 3]
        value = abs(int.from_bytes(raw, "little", signed=True))
        if value > best:
            best, best_index = value, index
    print(best_index)


if sys.argv[1] == "write":
    write(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]))
else:
    peak(sys.argv[2])
