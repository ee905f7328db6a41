#!/usr/bin/env python3
"""Draws the program's icon (a sun, an orbit and a planet on a night-blue
disc) and writes it as a Windows .ico with PNG images of 16, 32, 48 and 256
pixels. Run once; its output is src/app/resources/orrerium-config-manager.ico.
    scripts/lib/make-icon.py OUTPUT.ico
"""
import math
import struct
import sys
import zlib


def pixel(x, y, n):
    """RGBA of the pixel centred at (x, y) of an n by n icon, supersampled."""
    total = [0.0, 0.0, 0.0, 0.0]
    samples = 4
    for sy in range(samples):
        for sx in range(samples):
            u = (x + (sx + 0.5) / samples) / n * 2 - 1
            v = (y + (sy + 0.5) / samples) / n * 2 - 1
            colour = shade(u, v)
            for i in range(4):
                total[i] += colour[i]
    return tuple(int(round(c / samples ** 2)) for c in total)


def shade(u, v):
    r = math.hypot(u, v)
    if r > 0.96:
        return (0, 0, 0, 0)
    # The orbit: an ellipse tilted a little, drawn as a thin ring.
    a, b, tilt = 0.74, 0.36, math.radians(-20)
    cu = u * math.cos(tilt) - v * math.sin(tilt)
    cv = u * math.sin(tilt) + v * math.cos(tilt)
    ring = abs(math.hypot(cu / a, cv / b) - 1.0)
    # The planet sits on the orbit, up and to the right of the sun.
    t = math.radians(-35)
    pu = a * math.cos(t) * math.cos(tilt) + b * math.sin(t) * math.sin(tilt)
    pv = -a * math.cos(t) * math.sin(tilt) + b * math.sin(t) * math.cos(tilt)
    planet = math.hypot(u - pu, v - pv)
    if r < 0.27:
        glow = 1 - r / 0.27
        return (255, int(190 + 60 * glow), int(40 + 80 * glow), 255)
    if planet < 0.13:
        return (90, 170, 255, 255)
    if ring < 0.045:
        return (230, 236, 255, 255)
    edge = 0.96 - r
    alpha = 255 if edge > 0.03 else int(255 * edge / 0.03)
    depth = int(40 * (1 - r))
    return (12 + depth // 2, 22 + depth, 64 + depth * 2, alpha)


def png(n):
    rows = b''.join(b'\0' + b''.join(struct.pack('4B', *pixel(x, y, n)) for x in range(n)) for y in range(n))

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)

    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', n, n, 8, 6, 0, 0, 0))
            + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def main():
    sizes = [16, 32, 48, 256]
    images = [png(n) for n in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(sys.argv[1], 'wb') as f:
        f.write(out + b''.join(images))


main()
