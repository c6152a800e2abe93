#!/usr/bin/python3
"""A DNS server on 127.0.0.1:53 whose every answer ends in a TSIG record that claims a
MAC of 65535 bytes, far past the end of the message. Queries of type A for names that
begin with "a." also get an A record (192.0.2.1) before it. Prints "ready" once it
listens; runs until it is terminated. The DNS tests start it inside a namespace of their
own."""
import socket
import struct
import sys


def name(text):
    return b"".join(bytes([len(label)]) + label.encode() for label in text.split(".")) + b"\0"


def answer(query):
    ident, = struct.unpack(">H", query[:2])
    end = query.index(b"\0", 12) + 5
    question = query[12:end]
    qname = question[:-4]
    qtype, = struct.unpack(">H", question[-4:-2])
    records = []
    if qtype == 1 and qname.startswith(b"\x01a"):
        records.append(b"\xc0\x0c" + struct.pack(">HHIH", 1, 1, 60, 4) + bytes([192, 0, 2, 1]))
    tsig = name("hmac-md5.sig-alg.reg.int") + bytes(6) + struct.pack(">HH", 300, 0xFFFF)
    records.append(b"\xc0\x0c" + struct.pack(">HHIH", 250, 255, 0, len(tsig)) + tsig)
    header = struct.pack(">HHHHHH", ident, 0x8180, 1, len(records), 0, 0)
    return header + question + b"".join(records)


server = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
server.bind(("127.0.0.1", 53))
print("ready", flush=True)
while True:
    data, peer = server.recvfrom(4096)
    try:
        server.sendto(answer(data), peer)
    except (ValueError, struct.error):
        pass
