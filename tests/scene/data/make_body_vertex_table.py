#!/usr/bin/python3
"""Writes body_vertex_cartconvert.csv: geocentric points of geodetic positions on the WGS84
ellipsoid from GeographicLib's CartConvert (Debian geographiclib-tools, its default ellipsoid).

CartConvert's X, Y, Z become the program's body-fixed x = -Y, y = X, z = Z (longitude 0 along
+y, east along -x).
Rows: latitude_deg,longitude_deg,height_m,x,y,z
Run: /usr/bin/python3 make_body_vertex_table.py > body_vertex_cartconvert.csv
"""
import subprocess

POINTS = [
    (0, 0, 0), (0, 90, 0), (0, -90, 0), (0, 180, 0), (90, 0, 0), (-90, 0, 0),
    (51.4779, -0.0015, 45), (-33.8568, 151.2153, 5), (28.5729, -80.649, 3),
    (45, 45, 1000), (-60, 120, 400000), (10, -170, 35786000), (89.99, 10, -2000),
    (-12.5, 77.25, -10000),
]

lines = ["%r %r %r" % p for p in POINTS]
out = subprocess.run(["CartConvert", "-p", "6"], input="\n".join(lines) + "\n",
                     capture_output=True, text=True, check=True).stdout
print("latitude_deg,longitude_deg,height_m,x,y,z")
for (lat, lon, h), row in zip(POINTS, out.splitlines()):
    X, Y, Z = map(float, row.split())
    print("%r,%r,%r,%.6f,%.6f,%.6f" % (lat, lon, h, -Y, X, Z))
