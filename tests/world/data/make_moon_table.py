#!/usr/bin/python3
"""Writes moon_erfa.csv: the Moon's geocentric position from ERFA's lunar theory (erfa.moon98,
Meeus 1998; Debian python3-erfa) every 73.0517 days from 1900 to 2100, a step that samples the
Moon's phases and anomalies evenly. Turned from the J2000 mean equator into the J2000 ecliptic
(obliquity 84381.448 arcsec), the axes of the program's scene frame. Times are seconds since
J2000 taken as TT (ΔT moves the Moon by well under 0.1 degree here).
Rows: seconds,x_au,y_au,z_au
Run: /usr/bin/python3 make_moon_table.py > moon_erfa.csv
"""
import math

import erfa

EPS = math.radians(84381.448 / 3600)
FIRST, LAST, STEP = -36524.5, 36524.5, 73.0517


def ecliptic(p):
    x, y, z = p
    c, s = math.cos(EPS), math.sin(EPS)
    return x, c * y + s * z, -s * y + c * z


print("seconds,x_au,y_au,z_au")
n = 0
while FIRST + n * STEP <= LAST:
    d = FIRST + n * STEP
    pv = erfa.moon98(2451545.0, d)
    print("%r,%.12f,%.12f,%.12f" % (round(d * 86400, 3), *ecliptic(pv[0])))
    n += 1
