#!/usr/bin/python3
"""What a home device answers about its names, for the LAN tests: a multicast DNS
responder answering unicast questions on UDP port 5353 (any reverse name: the --mdns-name
host in .local; _services._dns-sd._udp.local: each of --services) and a NetBIOS name
service answering node status requests on UDP port 137 (--netbios-name as workstation and
file server, --workgroup as group). Prints "ready" once it listens; runs until it is
terminated. The tests start it inside a namespace of their own.

As a module, its reply builders also make the crafted answers of the fuzz corpora."""
import argparse
import select
import socket
import struct

SERVICES_NAME = "_services._dns-sd._udp.local"
TYPE_PTR = 12
TYPE_NBSTAT = 0x21
CLASS_IN = 1
CACHE_FLUSH = 0x8000


def encoded_name(text):
    return b"".join(bytes([len(label)]) + label.encode() for label in text.split(".")) + b"\0"


def question_of(query):
    """The question after the header: its bytes, its name in dots, its type."""
    at, labels = 12, []
    while query[at]:
        labels.append(query[at + 1:at + 1 + query[at]].decode("latin-1"))
        at += 1 + query[at]
    end = at + 5
    qtype, = struct.unpack(">H", query[at + 1:at + 3])
    return query[12:end], ".".join(labels), qtype


def mdns_reply(query, records):
    """The reply repeating the query's question, with one PTR answer (pointing back at
    the question's name) per (target, flush) in records."""
    question, _, _ = question_of(query)
    answers = b""
    for target, flush in records:
        data = encoded_name(target)
        answers += b"\xc0\x0c" + struct.pack(">HHIH", TYPE_PTR, CLASS_IN | (CACHE_FLUSH if flush else 0), 120, len(data))
        answers += data
    header = query[:2] + struct.pack(">HHHHH", 0x8400, 1, len(records), 0, 0)
    return header + question + answers


def mdns_answer(query, host, services):
    question, name, qtype = question_of(query)
    if qtype != TYPE_PTR:
        return None
    if name.lower().endswith(".in-addr.arpa") and host:
        return mdns_reply(query, [(host + ".local", True)])
    if name.lower() == SERVICES_NAME and services:
        return mdns_reply(query, [(service + ".local", False) for service in services])
    return None


def netbios_entry(name, suffix, flags):
    return name.encode("latin-1")[:15].ljust(15, b" ") + bytes([suffix]) + struct.pack(">H", flags)


def netbios_reply(ident, entries):
    """A node status reply: the name "*" encoded, the table of (name, suffix, flags), then
    the statistics (a hardware address and zeros)."""
    star = b"\x20" + b"CK" + b"A" * 30 + b"\0"
    table = bytes([len(entries)]) + b"".join(netbios_entry(*entry) for entry in entries)
    data = table + bytes.fromhex("021a2b000043") + bytes(40)
    header = struct.pack(">HHHHHH", ident, 0x8400, 0, 1, 0, 0)
    return header + star + struct.pack(">HHIH", TYPE_NBSTAT, CLASS_IN, 0, len(data)) + data


def netbios_answer(query, name, workgroup):
    if len(query) < 50 or struct.unpack(">H", query[46:48])[0] != TYPE_NBSTAT:
        return None
    ident, = struct.unpack(">H", query[:2])
    entries = [(name, 0x00, 0x0400), (workgroup, 0x00, 0x8400), (name, 0x20, 0x0400), (workgroup, 0x1e, 0x8400)]
    return netbios_reply(ident, entries)


def serve(options):
    mdns = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    mdns.bind(("0.0.0.0", 5353))
    netbios = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    netbios.bind(("0.0.0.0", 137))
    services = [service for service in options.services.split(",") if service]
    print("ready", flush=True)
    while True:
        readable, _, _ = select.select([mdns, netbios], [], [])
        for server in readable:
            data, peer = server.recvfrom(9000)
            try:
                if server is mdns:
                    reply = mdns_answer(data, options.mdns_name, services)
                else:
                    reply = netbios_answer(data, options.netbios_name, options.workgroup)
            except (IndexError, struct.error, UnicodeDecodeError):
                reply = None
            if reply:
                server.sendto(reply, peer)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--mdns-name", default="")
    parser.add_argument("--services", default="")
    parser.add_argument("--netbios-name", default="")
    parser.add_argument("--workgroup", default="")
    serve(parser.parse_args())
