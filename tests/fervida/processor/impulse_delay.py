"""Writes a 16-bit stereo impulse file, or reads a rendered file (integer or floating-point
samples) and prints the position of its largest sample in the first channel.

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


def read_chunks(path):
    """The fmt fields (format tag, channels, bits, rate) and the data bytes of a RIFF WAVE file."""
    with open(path, "rb") as f:
        blob = f.read()
    if blob[:4] != b"RIFF" or blob[8:12] != b"WAVE":
        raise SystemExit("not a WAVE file")
    position, fmt, data = 12, None, None
    while position + 8 <= len(blob):
        name = blob[position:position + 4]
        size = struct.unpack("<I", blob[position + 4:position + 8])[0]
        body = blob[position + 8:position + 8 + size]
        if name == b"fmt ":
            tag, channels, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
            if tag == 0xFFFE:  # extensible: the real tag opens the sub-format
                tag = struct.unpack("<H", body[24:26])[0]
            fmt = (tag, channels, bits, rate)
        elif name == b"data":
            data = body
        position += 8 + size + (size & 1)
    return fmt, data


def peak(path):
    (tag, channels, bits, _), data = read_chunks(path)
    width = bits // 8
    step = width * channels
    best, best_index = 0.0, -1
    for index in range(len(data) // step):
        raw = data[index * step:index * step + width]
        if tag == 3:
            value = abs(struct.unpack("<f", raw)[0])
        else:
            value = abs(int.from_bytes(raw, "little", signed=True))
        if value > best:
            best, best_index = value, index
    print(best_index)


if __name__ == "__main__":
    if sys.argv[1] == "write":
        write(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]))
    else:
        peak(sys.argv[2])
