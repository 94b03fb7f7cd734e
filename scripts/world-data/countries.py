# Country.bin from Natural Earth's admin-0 countries as the npm package world-atlas holds them
# (TopoJSON, quantized degrees, one geometry a country with its ISO 3166-1 numeric id).
#
# Three blocks of zone records (radians, Singles, little-endian), each a 32-bit count and the
# records:
#   1  waters: the sea within 200 nautical miles of each country's coast (the outer limit of
#      an exclusive economic zone), from the 1:50 m data. The coast is every arc of the
#      topology that only one country uses (a land border is shared by two). Its buffer of
#      370.4 km is taken piece by piece in an azimuthal equidistant projection about each
#      piece, on a sphere of the mean Earth radius (within about 0.5 %), and all land of the
#      data is taken out of it. There are no median lines: where two countries' zones
#      overlap, the one first in the file is the one found. Antarctica has none (no state's
#      waters under the Antarctic Treaty).
#   2  land, normal detail: the 1:50 m outlines;
#   3  land, high detail: the 1:10 m outlines.
# A record is one closed ring named after its country, with longitudes within -180..180
# degrees: the topology runs rings on across the 180 degree meridian, and they are cut there.
# A polygon's holes are left out: the land holes are enclaves (Lesotho in South Africa, San
# Marino in Italy), which are records of their own, and the records go smallest first, so the
# test that takes the first record containing a point finds the enclave; a hole in the waters
# is an island, which the land test finds first, unless it is open sea enclosed by one
# country's zone (in the Sea of Okhotsk), where the zone is cut through the hole instead. A
# ring wider than 180 degrees of longitude (Antarctica) is cut at its middle meridian, since
# the point test takes longitudes within 180 degrees of the point; Antarctica's coast, a ring
# around the pole, is closed along the pole. The label is a point inside the ring; floor 0 and
# ceiling 30001.464 m, the band in which the territory events are tested; colour 0.
#
# Names: the ISO 3166-1 short name of the country's numeric code (names.py); Natural
# Earth's own name for the features without a code of their own (Kosovo, N. Cyprus, Baikonur,
# the Ashmore and Cartier Islands, which share Australia's).
#
# Needs Debian's python3 with python3-shapely and python3-numpy.
# Usage: countries.py COUNTRIES_50M COUNTRIES_10M ISO_3166_JSON OUT_BIN
import collections
import json
import math
import struct
import sys

import numpy as np
from shapely.geometry import LineString, Polygon, box
from shapely.ops import transform, unary_union

from names import Countries, cp1252

EARTH_RADIUS = 6371008.8  # m, the mean radius
WATERS = 370400.0  # m, 200 nautical miles
CEILING = 30001.464  # m, the top of the band of the territory events
CHUNK = 32  # vertices of a coast piece buffered in one projection
SIMPLIFY = 0.005  # degrees: the waters' outline is drawn to about half a kilometre
LEAST_AREA = 1e-4  # square degrees: smaller slivers of waters are left out
OPEN_SEA = 1e-3  # square degrees of a hole that no land fills: a hole worth keeping


class Topology:
    def __init__(self, path):
        t = json.load(open(path, encoding='utf-8'))
        (sx, sy), (tx, ty) = t['transform']['scale'], t['transform']['translate']
        self.arcs = []
        for arc in t['arcs']:
            x = y = 0
            points = []
            for dx, dy in arc:
                x += dx
                y += dy
                points.append((x * sx + tx, y * sy + ty))
            self.arcs.append(points)
        self.geometries = t['objects']['countries']['geometries']
        self.uses = collections.Counter(a for g in self.geometries for a in self.arc_ids(g))

    @staticmethod
    def polygons_of(g):
        return {'Polygon': [g.get('arcs')], 'MultiPolygon': g.get('arcs')}.get(g['type'], [])

    def arc_ids(self, g):
        return [a if a >= 0 else ~a for p in self.polygons_of(g) for r in p for a in r]

    def ring(self, ids):
        out = []
        for i in ids:
            points = self.arcs[i] if i >= 0 else self.arcs[~i][::-1]
            out.extend(points if not out else points[1:])
        if out and out[0] != out[-1]:
            out.append(out[0])
        return out

    def polygons(self, g):
        """The country's polygons, each a list of rings, the exterior first."""
        return [[self.ring(r) for r in p] for p in self.polygons_of(g)]

    def coast(self, g):
        """The arcs that only this country uses."""
        return [self.arcs[a] for a in sorted(set(self.arc_ids(g))) if self.uses[a] == 1]


def names_of(topology, countries):
    ids = collections.Counter(g.get('id') for g in topology.geometries)
    out = []
    for g in topology.geometries:
        code = g.get('id')
        name = countries.of_numeric(code) if code and ids[code] == 1 else None
        out.append(name or g['properties']['name'])
    return out


def azimuthal(lon0, lat0):
    """Forward and inverse azimuthal equidistant projection about (lon0, lat0) on the sphere;
    the inverse subdivides edges longer than 20 km and unwraps longitudes along a ring."""
    l0, p0 = math.radians(lon0), math.radians(lat0)
    s0, c0 = math.sin(p0), math.cos(p0)

    def forward(x, y, z=None):
        lam = np.radians(np.asarray(x, float)) - l0
        phi = np.radians(np.asarray(y, float))
        c = np.arccos(np.clip(s0 * np.sin(phi) + c0 * np.cos(phi) * np.cos(lam), -1, 1))
        k = np.where(c > 1e-12, c / np.sin(np.maximum(c, 1e-12)), 1.0)
        return (EARTH_RADIUS * k * np.cos(phi) * np.sin(lam),
                EARTH_RADIUS * k * (c0 * np.sin(phi) - s0 * np.cos(phi) * np.cos(lam)))

    def inverse(x, y, z=None):
        x, y = np.asarray(x, float), np.asarray(y, float)
        if len(x) > 1:
            n = np.maximum(1, np.ceil(np.hypot(np.diff(x), np.diff(y)) / 20000)).astype(int)
            t = np.concatenate([np.arange(k) / k for k in n])
            i = np.repeat(np.arange(len(n)), n)
            x = np.append(x[i] + t * (x[i + 1] - x[i]), x[-1])
            y = np.append(y[i] + t * (y[i + 1] - y[i]), y[-1])
        rho = np.hypot(x, y)
        c = rho / EARTH_RADIUS
        sc, cc = np.sin(c), np.cos(c)
        ratio = np.divide(y * sc * c0, rho, out=np.zeros_like(rho), where=rho > 0)
        phi = np.arcsin(np.clip(cc * s0 + ratio, -1, 1))
        lam = np.arctan2(x * sc, rho * c0 * cc - y * s0 * sc)
        return np.degrees(np.unwrap(l0 + lam)), np.degrees(phi)

    return forward, inverse


def coast_buffer(lines):
    """Everything within 200 nautical miles of the lines, in degrees (longitudes may run past
    180 degrees where the zone crosses that meridian)."""
    pieces = []
    todo = list(lines)
    while todo:
        line = todo.pop()
        for k in range(0, len(line) - 1, CHUNK - 1):
            chunk = unwrapped(line[k:k + CHUNK])
            if chunk[0] == chunk[-1]:  # GEOS buffers a closed line wrongly: two open halves
                todo.append(line[k + len(chunk) // 2:k + len(chunk)])
                chunk = chunk[:len(chunk) // 2 + 1]
            xs, ys = [p[0] for p in chunk], [p[1] for p in chunk]
            forward, inverse = azimuthal((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2)
            pieces.append(transform(inverse, transform(forward, LineString(chunk))
                                    .buffer(WATERS, 16)))
    return unary_union(pieces)


def unwrapped(points):
    """The points with longitudes made continuous (a line across the 180 degree meridian runs
    on past it)."""
    xs = np.degrees(np.unwrap(np.radians([p[0] for p in points])))
    return [(float(x), p[1]) for x, p in zip(xs, points)]


def cap(ring):
    """The polygon of a ring around a pole, closed along the pole."""
    pole = -90.0 if sum(y for _, y in ring) < 0 else 90.0
    return valid(Polygon(ring + [(ring[-1][0], pole), (ring[0][0], pole)]))


def parts(geometry):
    if geometry.is_empty:
        return []
    return list(geometry.geoms) if hasattr(geometry, 'geoms') else [geometry]


def wrapped(geometry):
    """The geometry within -180..180 degrees of longitude, parts beyond shifted by 360."""
    out = []
    for shift in (-360, 0, 360):
        piece = geometry.intersection(box(-180 - shift, -90, 180 - shift, 90))
        out += [transform(lambda x, y, z=None: (np.asarray(x) + shift, y), p)
                for p in parts(piece) if p.geom_type == 'Polygon']
    return out


def without_holes(polygon, land):
    """Polygons without holes covering the polygon: a hole of open sea is cut open by the
    meridian through it, the other holes are filled."""
    for hole in polygon.interiors:
        sea = Polygon(hole).difference(land).area
        if sea > OPEN_SEA:
            x = Polygon(hole).representative_point().x
            minx, miny, maxx, maxy = polygon.bounds
            halves = [polygon.intersection(box(minx - 1, miny - 1, x, maxy + 1)),
                      polygon.intersection(box(x, miny - 1, maxx + 1, maxy + 1))]
            return [q for h in halves for p in parts(h) if p.geom_type == 'Polygon'
                    for q in without_holes(p, land)]
    return [Polygon(polygon.exterior)]


def narrow(polygon):
    """Pieces no wider than 180 degrees of longitude."""
    minx, miny, maxx, maxy = polygon.bounds
    if maxx - minx <= 180:
        return [polygon]
    middle = (minx + maxx) / 2
    return [q for b in (box(minx - 1, miny - 1, middle, maxy + 1),
                        box(middle, miny - 1, maxx + 1, maxy + 1))
            for p in parts(polygon.intersection(b)) if p.geom_type == 'Polygon'
            for q in narrow(p)]


def valid(polygon):
    return polygon if polygon.is_valid else polygon.buffer(0)


def record(name, polygon):
    """The name and the serialised rest of the zone record of the polygon's outline."""
    ring = list(polygon.exterior.coords)
    if ring[0] != ring[-1]:
        ring.append(ring[0])
    xs = [p[0] for p in ring]
    ys = [p[1] for p in ring]
    label = valid(polygon).representative_point()
    rad = math.radians
    minx, maxx, miny, maxy = rad(min(xs)), rad(max(xs)), rad(min(ys)), rad(max(ys))
    head = struct.pack('<9fii', rad(label.y), rad(label.x), 0, 0, CEILING,
                       (miny + maxy) / 2, (minx + maxx) / 2,
                       (maxy - miny) / 2 + 1e-6, (maxx - minx) / 2 + 1e-6, 0, len(ring))
    points = np.radians(np.array(ring)[:, ::-1]).astype('<f4').tobytes()
    return name, head + struct.pack('<Hii', 1, len(ring), 0) + points


def block(records):
    """The block of records, smallest ring first."""
    records.sort(key=lambda r: r[0])
    out = [struct.pack('<i', len(records))]
    for _, (name, rest) in records:
        text = cp1252(name) or name.encode('cp1252', 'replace')
        out += [struct.pack('<H', len(text)), text, rest]
    return b''.join(out)


def outlines(topology, g):
    """The country's land as polygons without holes within -180..180 degrees of longitude,
    none wider than 180 degrees."""
    out = []
    for rings in topology.polygons(g):
        rings = [unwrapped(r) for r in rings if len(r) >= 4]
        # A ring around a pole (Antarctica's coast) closes through the pole; of several such
        # rings of one polygon the largest is the land.
        caps = [cap(r) for r in rings if abs(r[-1][0] - r[0][0]) > 180]
        if caps:
            shape = max(caps, key=lambda p: p.area)
        elif rings:
            shape = Polygon(rings[0])
        else:
            continue
        for piece in wrapped(valid(shape)):
            out += narrow(Polygon(piece.exterior))
    return out


def land_block(topology, names):
    return [(p.area, record(name, p)) for g, name in zip(topology.geometries, names)
            for p in outlines(topology, g)]


def water_block(topology, names):
    land = unary_union([p for g in topology.geometries for p in outlines(topology, g)])
    records = []
    for g, name in zip(topology.geometries, names):
        coast = topology.coast(g)
        if not coast or g['properties']['name'] == 'Antarctica':
            continue
        zone = unary_union(wrapped(coast_buffer(coast).simplify(SIMPLIFY))).difference(land)
        for piece in parts(zone):
            for p in without_holes(piece, land):
                for q in narrow(p):
                    if q.area >= LEAST_AREA:
                        records.append((q.area, record(name, q)))
    return records


def main(normal, high, iso_json, out):
    normal, high = Topology(normal), Topology(high)
    countries = Countries(iso_json, {g['id']: g['properties']['name']
                                     for g in high.geometries if g.get('id')})
    normal_names, high_names = names_of(normal, countries), names_of(high, countries)
    blocks = [water_block(normal, normal_names), land_block(normal, normal_names),
              land_block(high, high_names)]
    with open(out, 'wb') as f:
        for b in blocks:
            f.write(block(b))
    print('%d water, %d land and %d high-detail land records' % tuple(len(b) for b in blocks))


if __name__ == '__main__':
    if len(sys.argv) != 5:
        sys.exit('usage: countries.py COUNTRIES_50M COUNTRIES_10M ISO_3166_JSON OUT_BIN')
    main(*sys.argv[1:])
