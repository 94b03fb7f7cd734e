#!/usr/bin/python3
"""Writes the overlay picture fixtures into the folder given (made at test time).

  w5_pil.bmp      5 x 3, 24 bits, by Pillow (rows of 15 bytes filled to 16)
  w5_bmp3.bmp     the same pixels by ImageMagick with -define bmp:format=bmp3 (40-byte header)
  w5_v5.bmp       the same pixels by ImageMagick's default writer (124-byte header)
  alpha32.bmp     4 x 2, 32 bits with alpha, by Pillow
  topdown.bmp     w5_pil.bmp with its height negated (top-down rows), to be refused

Pixel (x, y), y from the top: red 40x + 10, green 60y + 20, blue 100; alpha32 adds alpha 60x + 30.
Usage: /usr/bin/python3 make_image_fixtures.py FOLDER"""
import os
import struct
import subprocess
import sys

from PIL import Image


def colour(x, y):
    return (40 * x + 10, 60 * y + 20, 100)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    im = Image.new("RGB", (5, 3))
    for y in range(3):
        for x in range(5):
            im.putpixel((x, y), colour(x, y))
    pil = os.path.join(out, "w5_pil.bmp")
    im.save(pil)
    subprocess.run(["convert", pil, "-type", "TrueColor", "-define", "bmp:format=bmp3",
                    os.path.join(out, "w5_bmp3.bmp")], check=True)
    subprocess.run(["convert", pil, "-type", "TrueColor", os.path.join(out, "w5_v5.bmp")],
                   check=True)
    rgba = Image.new("RGBA", (4, 2))
    for y in range(2):
        for x in range(4):
            rgba.putpixel((x, y), colour(x, y) + (60 * x + 30,))
    rgba.save(os.path.join(out, "alpha32.bmp"))
    data = bytearray(open(pil, "rb").read())
    data[22:26] = struct.pack("<i", -3)
    open(os.path.join(out, "topdown.bmp"), "wb").write(bytes(data))


main()
