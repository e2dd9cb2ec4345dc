#!/usr/bin/env python3
"""Writes the seed inputs of x11_event_fuzz: one short script of steps
per kind of outside input (see the step switch in x11_event_fuzz.cpp)."""
import os
import random
import struct

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "x11_event_fuzz")

# Atom indexes in the target's table.
SEND, REPLY, POST, PROTOCOLS, DELETE, PING, XEMBED, MANAGER = range(8)
CLIPBOARD, TARGETS, MULTIPLE, TIMESTAMP, INCR = 11, 12, 13, 14, 15
TELVANA_WINDOW, WM_STATE, FRAME_EXTENTS, NET_NAME = 21, 23, 26, 27


def u32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def client_message(window, atom, fmt=0, longs=(0, 0, 0, 0, 0), reply_is_foreign=0):
    return bytes([0, window, atom, fmt]) + b"".join(u32(v) for v in longs) + bytes([reply_is_foreign])


def prop(where, atom, type_atom, format_sel, payload):
    return bytes([2, where, atom, type_atom, format_sel, len(payload)]) + payload


def seeds():
    rng = random.Random(1)
    out = {}
    out["messages"] = b"".join([
        client_message(0, SEND, 0, (0x111, 20100, 5, 0, 1), 1),
        client_message(0, SEND, 0, (0x0C, 0, 0x41414141, 0, 2), 1),   # WM_SETTEXT with a "pointer"
        client_message(0, POST, 0, (0x10, 0, 0, 0, 0)),
        client_message(1, REPLY, 0, (1, 42, 0, 0, 0)),
        client_message(0, PROTOCOLS, 0, (0, 0, 0, 0, 0)),
        client_message(0, SEND, 210, (0x111, 1, 2, 3, 4)),             # format 8
        bytes([9]),
    ])
    out["properties"] = b"".join([
        prop(0, FRAME_EXTENTS, 19, 2, bytes(16) + b"\xff\xff\xff\xff"),
        prop(0, WM_STATE, WM_STATE, 2, b"\x03\x00\x00\x00"),
        prop(1, NET_NAME, 19, 0, b"\xc3\x28\xe2\x82\x00bad utf8"),
        prop(1, TELVANA_WINDOW, 19, 1, b"\x01\x02"),
        bytes([6, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0]),
        bytes([9]),
    ])
    out["selections"] = b"".join([
        bytes([7, 1]),
        bytes([4, 0, TARGETS, 30, 1, 3, TARGETS, MULTIPLE, 17, 1]),
        bytes([4, 0, 17, 30, 0, 1, 0, 0, 0, 0]),                        # image/png, INCR-sized
        bytes([5, 30]), bytes([9]), bytes([5, 30]), bytes([9]),
        bytes([4, 0, MULTIPLE, 30, 1, 11] + [MULTIPLE, 30] * 5 + [0, 0, 1, 0]),
        bytes([9]),
    ])
    out["clipboard_read"] = bytes([7, 0, 9, 7, 0, 9])
    out["tray"] = b"".join([
        bytes([8, 1]),
        client_message(4, XEMBED, 0, (0, 0, 0, 0, 0)),
        client_message(2, MANAGER, 0, (0, 0, 0, 0, 0)),
        bytes([8, 0, 9]),
    ])
    out["random"] = bytes(rng.randrange(256) for _ in range(400))
    return out


def main():
    os.makedirs(HERE, exist_ok=True)
    for name, data in seeds().items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
