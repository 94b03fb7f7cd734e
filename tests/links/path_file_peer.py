#!/usr/bin/python3
"""An independent reader and writer of the path file, from the file's own layout tables.

  decode FILE        prints every member, one "name=value" line each
  reencode IN OUT    decodes IN and writes it again as OUT
  sample OUT         writes a two-path file of known values (see sample())
"""
import struct
import sys

SETUP = ("Preset TimeStep Date Time Location Lat Lon Alt Speed Angle Heading StartAngle EndAngle "
         "StartAlt EndAlt ThrustLimit LiftLimit Brake EarthPark MoonPark Abort Mass Parachute").split()
ROW = ("Mass Dry Thrust Delay Fuel Area Length Control ControlP ControlI ControlD LiftToDrag DragCf "
       "InertiaX InertiaY InertiaZ CenterX CenterY CenterZ Battery Imax Vmax Power Tmin Tmax "
       "Emissivity IspS IspV Model").split()
PLAIN = "<16d2id"  # members 2 to 20
BODIES = "Sun Earth Moon Vehicle Mercury Venus Mars Jupiter Saturn Uranus Neptune Pluto".split()
RUNS = {  # every plain run of the layout and its size in bytes
    "members 2 to 20": (PLAIN, 144), "target ref": ("<2i", 8), "stage head": ("<15di4x", 128),
    "stage middle": ("<17d", 136), "thrust point": ("<2d", 16), "curve count": ("<i", 4),
    "drag value": ("<d", 8), "stage tail": ("<did", 20), "body state": ("<12d", 96),
    "released object": ("<6d", 48), "snapshot counts": ("<4i", 16),
    "snapshot values": ("<3di8d", 92), "rotation block": ("<9d", 72),
    "snapshot tail": ("<24d16B", 208), "snapshot fields": ("<3i", 12),
    "path point": ("<11d2i", 96), "point fields": ("<4i", 16)}
for name, (fmt, size) in RUNS.items():
    assert struct.calcsize(fmt) == size, name


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        values = struct.unpack_from(fmt, self.data, self.at)
        self.at += struct.calcsize(fmt)
        return values

    def text(self):
        (n,) = self.take("<H")
        s = self.data[self.at:self.at + n]
        assert len(s) == n, "string past the end"
        self.at += n
        return s.decode("cp1252")

    def array(self, element):
        (dims,) = self.take("<H")
        if dims == 0:
            return None
        assert dims == 1
        count, lower = self.take("<Ii")
        return (lower, [element(self) for _ in range(count)])


class Writer:
    def __init__(self):
        self.out = bytearray()

    def put(self, fmt, *values):
        self.out += struct.pack(fmt, *values)

    def text(self, s):
        b = s.encode("cp1252")
        self.put("<H", len(b))
        self.out += b

    def array(self, a, element):
        if a is None:
            self.put("<H", 0)
            return
        lower, items = a
        self.put("<HIi", 1, len(items), lower)
        for item in items:
            element(self, item)


def read_stage(r):
    return {"head": r.take("<15di4x"), "FuelName": r.text(), "middle": r.take("<17d"),
            "CurvePoints": r.array(lambda r: r.take("<2d")), "CurvePointCount": r.take("<i"),
            "DragTable": r.array(lambda r: r.take("<d")), "tail": r.take("<did")}


def write_stage(w, s):
    w.put("<15di4x", *s["head"])
    w.text(s["FuelName"])
    w.put("<17d", *s["middle"])
    w.array(s["CurvePoints"], lambda w, p: w.put("<2d", *p))
    w.put("<i", *s["CurvePointCount"])
    w.array(s["DragTable"], lambda w, d: w.put("<d", *d))
    w.put("<did", *s["tail"])


def read_snapshot(r):
    s = {b: r.take("<12d") for b in BODIES}
    s["ReleasedObjects"] = r.array(lambda r: r.take("<6d"))
    s["counts"] = r.take("<4i")
    s["Name"] = r.text()
    s["values"] = r.take("<3di8d")
    s["Attitude"] = r.take("<9d")
    s["AttitudeDelta"] = r.take("<9d")
    s["tail"] = r.take("<24d16B")
    return s


def write_snapshot(w, s):
    for b in BODIES:
        w.put("<12d", *s[b])
    w.array(s["ReleasedObjects"], lambda w, o: w.put("<6d", *o))
    w.put("<4i", *s["counts"])
    w.text(s["Name"])
    w.put("<3di8d", *s["values"])
    w.put("<9d", *s["Attitude"])
    w.put("<9d", *s["AttitudeDelta"])
    w.put("<24d16B", *s["tail"])


def read_path(r):
    p = {"Setup": {k: r.text() for k in SETUP}}
    p["Setup"]["Jettison"] = r.take("<i")[0]
    p["Setup"]["Targets"] = r.array(lambda r: (r.text(), r.take("<i")[0]))
    p["Setup"]["StageRows"] = r.array(
        lambda r: dict([("Stage", r.take("<i")[0])] + [(k, r.text()) for k in ROW]))
    p["plain"] = r.take(PLAIN)
    p["TargetRefs"] = r.array(lambda r: r.take("<2i"))
    p["TargetRefCount"] = r.take("<i")
    p["StageList"] = r.array(read_stage)
    p["SnapshotList"] = r.array(read_snapshot)
    p["snapshot fields"] = r.take("<3i")
    p["Points"] = r.array(lambda r: r.take("<11d2i"))
    p["point fields"] = r.take("<4i")
    return p


def write_path(w, p):
    s = p["Setup"]
    for k in SETUP:
        w.text(s[k])
    w.put("<i", s["Jettison"])
    w.array(s["Targets"], lambda w, t: (w.text(t[0]), w.put("<i", t[1])))

    def row(w, r):
        w.put("<i", r["Stage"])
        for k in ROW:
            w.text(r[k])
    w.array(s["StageRows"], row)
    w.put(PLAIN, *p["plain"])
    w.array(p["TargetRefs"], lambda w, t: w.put("<2i", *t))
    w.put("<i", *p["TargetRefCount"])
    w.array(p["StageList"], write_stage)
    w.array(p["SnapshotList"], write_snapshot)
    w.put("<3i", *p["snapshot fields"])
    w.array(p["Points"], lambda w, q: w.put("<11d2i", *q))
    w.put("<4i", *p["point fields"])


def read_file(data):
    r = Reader(data)
    (n,) = r.take("<i")
    paths = [read_path(r) for _ in range(max(n, 0))]
    assert r.at == len(data), "bytes left after the last path"
    return paths


def write_file(paths):
    w = Writer()
    w.put("<i", len(paths))
    for p in paths:
        write_path(w, p)
    return bytes(w.out)


def lines(prefix, value):
    if isinstance(value, dict):
        for k, v in value.items():
            yield from lines(f"{prefix}.{k}" if prefix else k, v)
    elif isinstance(value, (list, tuple)):
        for i, v in enumerate(value):
            yield from lines(f"{prefix}[{i}]", v)
    else:
        yield f"{prefix}={value!r}"


def sample():
    """Two paths. Doubles of path k are k * 1000 + their place in the run; the second path has
    no targets array at all, a stage with curve points and drag values, and two snapshots."""
    paths = []
    for k in (1, 2):
        setup = {name: f"{name} {k}" for name in SETUP}
        setup["Lat"] = "12.5"
        setup["Location"] = "Kourou \u00e9"
        setup["Jettison"] = -1 if k == 1 else 0
        setup["Targets"] = (0, [("", 0), ("Moon", 6)]) if k == 1 else None
        rows = [dict([("Stage", i % 2)] + [(n, f"{n}{i}") for n in ROW]) for i in range(1, 8)]
        setup["StageRows"] = (1, rows)
        plain = [k * 1000 + i + 0.5 for i in range(16)] + [3, -1, k * 1000 + 19.25]
        stage = {"head": tuple(k * 1000 + i + 0.125 for i in range(15)) + (7,),
                 "FuelName": "LOX/RP-1", "middle": tuple(float(i) for i in range(17)),
                 "CurvePoints": (0, [(0.0, 100.0), (10.0, 50.0)]), "CurvePointCount": (2,),
                 "DragTable": (0, [(0.3,), (0.4,), (0.5,)]), "tail": (0.1, 3, 4.5)}
        empty = {"head": (0.0,) * 15 + (1,), "FuelName": "", "middle": (0.0,) * 17,
                 "CurvePoints": None, "CurvePointCount": (0,), "DragTable": None,
                 "tail": (0.0, 0, 0.0)}

        def snapshot(t, name):
            s = {b: tuple(float(j + i) for j in range(12)) for i, b in enumerate(BODIES)}
            s["ReleasedObjects"] = (0, [(1.0, 2.0, 3.0, 4.0, 5.0, 6.0)] * 2)
            s["counts"] = (1, 2, 1, 1)
            s["Name"] = name
            s["values"] = (500.0, 1e6, 1.0, -1, t, t / 2, 0.0, -1.0, -1.0, 1.5, 0.0, 9.8)
            s["Attitude"] = tuple(float(i) for i in range(9))
            s["AttitudeDelta"] = (0.0,) * 9
            s["tail"] = tuple(float(i) for i in range(24)) + tuple(range(15)) + (2,)
            return s
        paths.append({
            "Setup": setup, "plain": plain,
            "TargetRefs": (0, [(0, 0), (3, 6)]) if k == 1 else None,
            "TargetRefCount": (1 if k == 1 else 0,),
            "StageList": (0, [empty, stage]),
            "SnapshotList": (0, [snapshot(0.0, "0s  Launch"), snapshot(100.0, "1m40s")]
                                + [snapshot(0.0, "")] * (k - 1)),
            "snapshot fields": (2, 2, 100),
            "Points": (0, [tuple(float(i) for i in range(11)) + (5, 2), (1.0,) * 11 + (5, 0)]),
            "point fields": (2, 1, 10, 0)})
    return paths


if __name__ == "__main__":
    command = sys.argv[1]
    if command == "decode":
        with open(sys.argv[2], "rb") as f:
            for i, p in enumerate(read_file(f.read())):
                for line in lines(f"path[{i}]", p):
                    print(line)
    elif command == "reencode":
        with open(sys.argv[2], "rb") as f:
            data = write_file(read_file(f.read()))
        with open(sys.argv[3], "wb") as f:
            f.write(data)
    elif command == "sample":
        with open(sys.argv[2], "wb") as f:
            f.write(write_file(sample()))
