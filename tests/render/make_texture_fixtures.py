#!/usr/bin/python3
"""Writes the texture fixtures into fixtures/ beside this script.

A quadrant map (four colours by hemisphere, north-west red, north-east green, south-west blue,
south-east yellow, with a fine ramp so that the order inside a tile shows) in each form the
texture loader reads, plus the independent decodings the tests compare against:

  quadrant.jpg            66 x 34 JPEG; quadrant.jpg.ppm is djpeg's decoding of it
  quadrant.bmp            66 x 34, 24 bits, 40-byte header (rows padded by 2 bytes)
  quadrant_v5.bmp         the same pixels behind a 124-byte header and 4 gap bytes
  quadrant32.bmp          66 x 34, 32 bits with an alpha ramp, 40-byte header
  quadrant_dxt1.dds ...   64 x 32 DXT1, DXT3, DXT5 (a simple block encoder of our own);
                          quadrant_dxtN.rgba is Pillow's decoding, RGBA rows from the first
  bad_*.bmp, bad_*.dds    malformed files: each must be refused without harm

Run with Debian's interpreter and python3-pil: /usr/bin/python3 make_texture_fixtures.py"""
import io
import os
import struct
import subprocess

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "fixtures")

QUADRANTS = {
    (True, False): (200, 40, 40),  # north, west
    (True, True): (40, 200, 40),  # north, east
    (False, False): (40, 40, 200),  # south, west
    (False, True): (220, 200, 40),  # south, east
}


def quadrant_map(width, height, alpha=False):
    """RGB(A) rows from the top (north), x from the west edge."""
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            r, g, b = QUADRANTS[(y < height // 2, x >= width // 2)]
            r = min(255, r + (x % 8) * 6)
            g = min(255, g + (y % 8) * 6)
            px = [r, g, b]
            if alpha:
                px.append((x * 255) // (width - 1) if y % 2 == 0 else 255 - (y * 7) % 256)
            row.append(px)
        rows.append(row)
    return rows


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def bmp_bytes(rows, header_size=40, gap=0, bits=24, width=None, height=None, compression=0,
              pixel_offset=None, planes=1):
    h = len(rows)
    w = len(rows[0])
    bpp = bits // 8
    stride = (w * bpp + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(rows):  # bottom row first
        line = bytearray()
        for px in row:
            line += bytes([px[2], px[1], px[0]])
            if bpp == 4:
                line.append(px[3] if len(px) > 3 else 255)
        line += b"\0" * (stride - len(line))
        pixels += line
    offset = 14 + header_size + gap if pixel_offset is None else pixel_offset
    info = struct.pack("<IiiHHIIiiII", header_size, w if width is None else width,
                       h if height is None else height, planes, bits, compression, len(pixels),
                       2835, 2835, 0, 0)
    if header_size > 40:  # V4/V5: masks, colour space and the rest, unused by the reader
        extra = struct.pack("<IIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
        extra += b"BGRs" + b"\0" * (header_size - 40 - 20)
        info += extra
    head = b"BM" + struct.pack("<IHHI", 14 + header_size + gap + len(pixels), 0, 0, offset)
    return head + info + b"\xEE" * gap + bytes(pixels)


# --- DXT encoding: endpoints from the block's extremes, indices by the nearest palette entry.


def rgb565(c):
    return ((c[0] >> 3) << 11) | ((c[1] >> 2) << 5) | (c[2] >> 3)


def expand565(v):
    r, g, b = (v >> 11) & 31, (v >> 5) & 63, v & 31
    return ((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2))


def colour_block(block):
    lum = [px[0] * 3 + px[1] * 6 + px[2] for px in block]
    hi = block[lum.index(max(lum))]
    lo = block[lum.index(min(lum))]
    c0, c1 = rgb565(hi), rgb565(lo)
    if c0 < c1:
        c0, c1 = c1, c0
    if c0 == c1:
        return struct.pack("<HHI", c0, c1, 0)
    e0, e1 = expand565(c0), expand565(c1)
    palette = [e0, e1, tuple((2 * a + b) // 3 for a, b in zip(e0, e1)),
               tuple((a + 2 * b) // 3 for a, b in zip(e0, e1))]
    bits = 0
    for i, px in enumerate(block):
        d = [sum((px[k] - p[k]) ** 2 for k in range(3)) for p in palette]
        bits |= d.index(min(d)) << (2 * i)
    return struct.pack("<HHI", c0, c1, bits)


def alpha_dxt3(block):
    bits = 0
    for i, px in enumerate(block):
        bits |= (px[3] >> 4) << (4 * i)
    return struct.pack("<Q", bits)


def alpha_dxt5(block):
    alphas = [px[3] for px in block]
    a0, a1 = max(alphas), min(alphas)
    if a0 == a1:
        return struct.pack("<BB", a0, a1) + b"\0" * 6
    palette = [a0, a1] + [((7 - k) * a0 + k * a1) // 7 for k in range(1, 7)]
    bits = 0
    for i, a in enumerate(alphas):
        d = [abs(a - p) for p in palette]
        bits |= d.index(min(d)) << (3 * i)
    return struct.pack("<BB", a0, a1) + bits.to_bytes(6, "little")


def dds_bytes(rows, code, width=None, height=None, linear=None, truncate=None):
    h, w = len(rows), len(rows[0])
    data = bytearray()
    for by in range(0, h, 4):
        for bx in range(0, w, 4):
            block = [rows[by + j][bx + i] for j in range(4) for i in range(4)]
            if code == b"DXT3":
                data += alpha_dxt3(block)
            elif code == b"DXT5":
                data += alpha_dxt5(block)
            data += colour_block(block)
    header = struct.pack("<4sIIIIIII", b"DDS ", 124, 0x81007, h if height is None else height,
                         w if width is None else width, len(data) if linear is None else linear,
                         0, 1)
    header += b"\0" * 44
    header += struct.pack("<II4sIIIII", 32, 4, code, 0, 0, 0, 0, 0)
    header += struct.pack("<IIIII", 0x1000, 0, 0, 0, 0)
    out = header + bytes(data)
    return out if truncate is None else out[:truncate]


def rgba_bytes(img):
    return img.convert("RGBA").tobytes()


def main():
    os.makedirs(OUT, exist_ok=True)

    rgb = quadrant_map(66, 34)
    rgba = quadrant_map(66, 34, alpha=True)
    write("quadrant.bmp", bmp_bytes(rgb))
    write("quadrant_v5.bmp", bmp_bytes(rgb, header_size=124, gap=4))
    write("quadrant32.bmp", bmp_bytes(rgba, bits=32))

    img = Image.new("RGB", (66, 34))
    img.putdata([tuple(px) for row in rgb for px in row])
    buf = io.BytesIO()
    img.save(buf, "JPEG", quality=92)
    write("quadrant.jpg", buf.getvalue())
    ppm = subprocess.run(["djpeg", "-pnm", os.path.join(OUT, "quadrant.jpg")], check=True,
                         capture_output=True).stdout
    write("quadrant.jpg.ppm", ppm)

    dxt = quadrant_map(64, 32, alpha=True)
    for code in (b"DXT1", b"DXT3", b"DXT5"):
        name = "quadrant_" + code.decode().lower()
        rows = [[px[:3] + [255] for px in row] for row in dxt] if code == b"DXT1" else dxt
        write(name + ".dds", dds_bytes(rows, code))
        decoded = Image.open(os.path.join(OUT, name + ".dds"))
        decoded.load()
        write(name + ".rgba", rgba_bytes(decoded))

    # Malformed BMP files.
    small = quadrant_map(8, 4)
    write("bad_huge.bmp", bmp_bytes(small, width=1 << 30, height=1 << 30))
    write("bad_short.bmp", bmp_bytes(rgb)[: 54 + 10 * 200])
    write("bad_offset.bmp", bmp_bytes(small, pixel_offset=1 << 20))
    write("bad_topdown.bmp", bmp_bytes(small, height=-4))
    write("bad_16bit.bmp", bmp_bytes(small, bits=24)[:28] + struct.pack("<H", 16) +
          bmp_bytes(small)[30:])
    write("bad_header.bmp", bmp_bytes(small, header_size=12, gap=28))
    write("bad_rle.bmp", bmp_bytes(small, compression=1))

    # Malformed DDS files.
    tiny = [[px[:3] + [255] for px in row] for row in quadrant_map(16, 8)]
    write("bad_fourcc.dds", dds_bytes(tiny, b"DXT2"))
    write("bad_linear0.dds", dds_bytes(tiny, b"DXT1", linear=0))
    write("bad_linear_small.dds", dds_bytes(tiny, b"DXT1", linear=16))
    write("bad_blocks.dds", dds_bytes(tiny, b"DXT1", width=18))
    write("bad_huge.dds", dds_bytes(tiny, b"DXT5", width=1 << 30, height=1 << 30,
                                    linear=0x7FFFFFFF))
    write("bad_truncated.dds", dds_bytes(tiny, b"DXT1", truncate=100))


if __name__ == "__main__":
    main()
