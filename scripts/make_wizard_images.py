#!/usr/bin/env python3
"""Draws the wizard's pictures as BMP files (1x and 2x): the left strip, the
small page picture and the button pictures. Plain Python, no libraries.
Usage: scripts/make_wizard_images.py [output folder]"""
import math
import os
import struct
import sys

MASK = (255, 0, 255)  # transparent in the button pictures


def write_bmp(path, width, height, pixel):
    row_pad = (4 - (width * 3) % 4) % 4
    data = bytearray()
    for y in range(height - 1, -1, -1):
        for x in range(width):
            r, g, b = pixel(x, y)
            data += bytes((b, g, r))
        data += b"\0" * row_pad
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def clamp(c):
    return tuple(int(max(0, min(255, round(v)))) for v in c)


def left_strip(top, bottom, accent):
    """A calm vertical gradient with soft rings and a few rising squares."""
    def pixel_at(u, v):  # u, v in 0..1
        c = mix(top, bottom, v)
        # soft concentric rings from the lower left
        d = math.hypot(u + 0.15, (v - 0.95) * 0.6)
        ring = 0.5 + 0.5 * math.cos(d * 26.0)
        c = mix(c, (255, 255, 255), 0.06 * ring * (1.0 - v * 0.4))
        # a glow near the top
        g = math.exp(-((u - 0.7) ** 2 + (v - 0.18) ** 2) * 14.0)
        c = mix(c, accent, 0.45 * g)
        # translucent squares rising up the strip
        for i, (cx, cy, s) in enumerate(((0.28, 0.62, 0.16), (0.58, 0.45, 0.11),
                                         (0.40, 0.30, 0.07), (0.70, 0.74, 0.09))):
            if abs(u - cx) < s and abs(v - cy) < s * 0.55:
                c = mix(c, (255, 255, 255), 0.10 + 0.03 * i)
        return c
    return pixel_at


def supersampled(width, height, f, n=3):
    def pixel(x, y):
        acc = [0.0, 0.0, 0.0]
        for i in range(n):
            for j in range(n):
                c = f((x + (i + 0.5) / n) / width, (y + (j + 0.5) / n) / height)
                for k in range(3):
                    acc[k] += c[k]
        return clamp(tuple(a / (n * n) for a in acc))
    return pixel


def small_picture(body, lid):
    """An open box with a disc going in: the product being installed."""
    def f(u, v):
        c = (255, 255, 255)
        # disc
        d = math.hypot(u - 0.5, v - 0.30)
        if d < 0.22:
            c = mix((225, 230, 240), (170, 185, 210), d / 0.22)
            if d < 0.05:
                c = (255, 255, 255)
        # box body
        if 0.18 < u < 0.82 and 0.45 < v < 0.88:
            c = mix(body, mix(body, (0, 0, 0), 0.35), (v - 0.45) / 0.43)
        # lid flaps
        if 0.45 < v < 0.55 and (0.08 < u < 0.18 or 0.82 < u < 0.92):
            c = lid
        if 0.18 < u < 0.82 and 0.44 < v < 0.49:
            c = lid
        return c
    return f


def glyph(kind, colour):
    """Button pictures on the mask colour: arrows, a cross and a check mark."""
    def near_segment(px, py, ax, ay, bx, by, w):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - ax - t * dx, py - ay - t * dy) < w

    def f(u, v):
        w = 0.09
        if kind == "next":
            hit = (near_segment(u, v, 0.15, 0.5, 0.8, 0.5, w) or
                   near_segment(u, v, 0.5, 0.2, 0.82, 0.5, w) or
                   near_segment(u, v, 0.5, 0.8, 0.82, 0.5, w))
        elif kind == "back":
            hit = (near_segment(u, v, 0.85, 0.5, 0.2, 0.5, w) or
                   near_segment(u, v, 0.5, 0.2, 0.18, 0.5, w) or
                   near_segment(u, v, 0.5, 0.8, 0.18, 0.5, w))
        elif kind == "cancel":
            hit = (near_segment(u, v, 0.22, 0.22, 0.78, 0.78, w) or
                   near_segment(u, v, 0.78, 0.22, 0.22, 0.78, w))
        else:  # ok
            hit = (near_segment(u, v, 0.15, 0.52, 0.4, 0.78, w) or
                   near_segment(u, v, 0.4, 0.78, 0.86, 0.22, w))
        return colour if hit else None
    return f


def glyph_pixels(width, height, f, n=4):
    # Hard edges: the mask colour must stay exact for transparency.
    def pixel(x, y):
        hits = 0
        for i in range(n):
            for j in range(n):
                if f((x + (i + 0.5) / n) / width, (y + (j + 0.5) / n) / height) is not None:
                    hits += 1
        if hits * 2 < n * n:
            return MASK
        return f((x + 0.5) / width, (y + 0.5) / height) or clamp(f(0.5, 0.5) or (0, 0, 0))
    return pixel


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "setup/ui/resources/wizard"
    os.makedirs(out, exist_ok=True)
    strips = {
        "modern05": ((22, 56, 110), (38, 120, 160), (120, 200, 240), 164, 313),
        "wizard2image": ((30, 84, 60), (120, 168, 110), (240, 230, 150), 164, 314),
    }
    for name, (top, bottom, accent, w, h) in strips.items():
        for scale in (1, 2):
            write_bmp(os.path.join(out, f"{name}_{scale}x.bmp"), w * scale, h * scale,
                      supersampled(w * scale, h * scale, left_strip(top, bottom, accent), 2))
    smalls = {"modernsmall25": ((60, 110, 180), (90, 145, 210)),
              "modernsmall16": ((70, 140, 90), (110, 180, 120))}
    for name, (body, lid) in smalls.items():
        for scale in (1, 2):
            s = 55 * scale
            write_bmp(os.path.join(out, f"{name}_{scale}x.bmp"), s, s,
                      supersampled(s, s, small_picture(body, lid)))
    colours = {"next": (20, 110, 40), "back": (20, 80, 160), "cancel": (180, 30, 30),
               "ok": (20, 110, 40)}
    for kind, colour in colours.items():
        for scale in (1, 2):
            s = 16 * scale
            write_bmp(os.path.join(out, f"button_{kind}_{scale}x.bmp"), s, s,
                      glyph_pixels(s, s, glyph(kind, colour)))


if __name__ == "__main__":
    main()
