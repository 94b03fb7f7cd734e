#!/usr/bin/python3
"""A controller in the loop for the control link's tests, written from the protocol alone.

It takes INIT and DATA messages over UDP or a serial line, unpacks the binary ones with struct
at the protocol's offsets, prints one JSON line per message, and answers every DATA message with
a CTRL reply for the DATA's time. A plan (JSON list, one entry per DATA) can change a reply:
"tag", "shift" (added to the time), "size" (UDP datagram size), "port" (send from another port),
"silent" (no reply), "text" (the reply's text as given).
"""
import argparse
import json
import socket
import struct
import sys

INIT_TEXT = ["time_step", "date", "time", "latitude", "longitude", "altitude", "speed",
             "heading", "start", "end", "start_altitude", "end_altitude"]


def unpack_init(data, real):
    f = "<" + real
    w = struct.calcsize(f)
    out = {"tag": data[0:4].decode(), "length": len(data),
           "time_step": struct.unpack_from(f, data, 4)[0]}
    if len(data) <= 4 + w:
        return out
    at = 4 + w
    out["date"] = data[at:at + 10].decode()
    out["time"] = data[at + 10:at + 18].decode()
    out["time_pad"] = list(data[at + 18:at + 20])
    at += 20
    names = ["latitude", "longitude", "altitude", "speed", "heading", "start", "end",
             "start_altitude", "end_altitude", "reserved", "payload"]
    for name in names:
        out[name] = struct.unpack_from(f, data, at)[0]
        at += w
    out["abort"] = data[at]
    out["padding"] = list(data[at + 1:at + 4])
    at += 4
    stages = []
    padded = data + bytes(4)  # the last delay is not sent
    for k in range(5):
        stages.append(list(struct.unpack_from("<4" + real, padded, at + k * 4 * w)))
    out["stages"] = stages
    return out


def unpack_data(data, real):
    w = struct.calcsize("<" + real)
    count = (len(data) - 4) // w
    return {"tag": data[0:4].decode(), "length": len(data),
            "values": list(struct.unpack_from("<%d%s" % (count, real), data, 4))}


def reply(time, form, plan):
    tag = plan.get("tag", "CTRL")
    t = time + plan.get("shift", 0)
    throttle, x, y, z = plan.get("values", [0.5, 1, 2, 3])
    if form == "text":
        text = plan.get("text", "%s,%r,1,1,%r,%r,%r,%r;" % (tag, t, throttle, x, y, z))
        return text.encode()
    real = "d" if form == "double" else "f"
    body = struct.pack("<4s" + real + "BBxx4" + real, tag.encode(), t, 1, 1, throttle, x, y, z)
    return body


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--udp", help="own host:port")
    p.add_argument("--to", help="the program's host:port")
    p.add_argument("--serial")
    p.add_argument("--form", default="text")
    p.add_argument("--count", type=int, default=1)
    p.add_argument("--plan", default="[]")
    a = p.parse_args()
    plans = json.loads(a.plan)
    real = "d" if a.form == "double" else "f"
    if a.udp:
        host, port = a.udp.split(":")
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        sock.bind((host, int(port)))
        sock.settimeout(10)
        to = a.to.split(":")
        to = (to[0], int(to[1]))
    else:
        import serial
        line = serial.Serial(a.serial, timeout=10)
    print("ready", flush=True)
    datas = 0

    def receive():
        if a.udp:
            return sock.recvfrom(4096)[0]
        head = line.read(4)
        if a.form == "text":
            rest = line.read_until(b"\n" if head == b"$GPG" else b";")
            return head + rest
        w = struct.calcsize("<" + real)
        if head == b"INIT":
            return head + line.read(280 - 4 if a.form == "double" else 152 - 4)
        return head + line.read(21 * w)

    try:
        while datas < a.count:
            data = receive()
            if a.form == "text" or data.startswith(b"$"):
                text = data.rstrip(b" ").decode("latin-1")
                msg = {"text": text}
                tag = text[0:4]
                time = float(text.split(",")[1].rstrip(";")) if tag == "DATA" else None
            else:
                tag = data[0:4].decode()
                msg = unpack_init(data, real) if tag == "INIT" else unpack_data(data, real)
                time = msg["values"][0] if tag == "DATA" else None
            print(json.dumps(msg), flush=True)
            if tag != "DATA":
                continue
            plan = plans[datas] if datas < len(plans) else {}
            datas += 1
            if plan.get("silent"):
                continue
            r = reply(time, a.form, plan)
            if a.udp:
                size = plan.get("size", 128 if a.form == "text" else len(r))
                r = (r + b" " * size)[:size]
                if "port" in plan:
                    other = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                    other.bind((host, plan["port"]))
                    other.sendto(r, to)
                    other.close()
                else:
                    sock.sendto(r, to)
            else:
                line.write(r)
                line.flush()
    except (socket.timeout, OSError) as e:
        print(json.dumps({"error": str(e)}), flush=True)


if __name__ == "__main__":
    main()
