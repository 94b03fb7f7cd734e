#!/usr/bin/python3
"""Writes hsl_boxes_colorsys.csv: what the colour selector's other set of component boxes shows
after one set was typed, from Python's colorsys (HLS order there, HSL here).

rgb rows: red,green,blue (0-255) in; hue (degrees, wrapped into 0-359), saturation and
lightness (percent) out, each rounded half up.
hsl rows: hue (degrees), saturation, lightness (percent) in; red, green, blue (0-255) out,
rounded half up.
Run: /usr/bin/python3 make_hsl_boxes_table.py > hsl_boxes_colorsys.csv
"""
import colorsys
import math


def half_up(x):
    return int(math.floor(x + 0.5))


RGB = [
    (0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 255, 0), (0, 0, 255), (32, 32, 32),
    (255, 255, 0), (0, 255, 255), (255, 0, 255), (128, 64, 0), (12, 200, 99), (250, 10, 130),
    (1, 2, 3), (200, 180, 190), (77, 0, 200), (255, 128, 64), (100, 100, 101), (9, 240, 241),
]
HSL = [
    (0, 0, 13), (0, 100, 50), (120, 100, 50), (240, 100, 50), (60, 100, 30), (180, 50, 50),
    (300, 20, 80), (359, 100, 50), (30, 75, 40), (210, 10, 90), (90, 100, 100), (45, 60, 0),
    (330, 33, 66), (15, 85, 12), (275, 45, 55),
]

print("form,in1,in2,in3,out1,out2,out3")
for r, g, b in RGB:
    h, l, s = colorsys.rgb_to_hls(r / 255, g / 255, b / 255)
    hue = half_up(h * 360) % 360
    print("rgb,%d,%d,%d,%d,%d,%d" % (r, g, b, hue, half_up(s * 100), half_up(l * 100)))
for h, s, l in HSL:
    r, g, b = colorsys.hls_to_rgb(h / 360, l / 100, s / 100)
    print("hsl,%d,%d,%d,%d,%d,%d" % (h, s, l, half_up(r * 255), half_up(g * 255),
                                     half_up(b * 255)))
