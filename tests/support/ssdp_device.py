#!/usr/bin/python3
"""A UPnP device for the SSDP tests, run inside a test namespace: it answers every
M-SEARCH on UDP port 1900 with an SSDP answer whose LOCATION is the given URL, and serves
a device description over HTTP on the given port. Prints "ready" once both listen, then
one line per event: "search FROM" for each M-SEARCH, "get PATH" for each HTTP request.
Runs until it is terminated.

usage: ssdp_device.py LOCATION HTTP_PORT [MODE]
MODE: "description" (the default) serves the description; "redirect" answers with a
redirect to REDIRECT_URL (the environment variable); "huge" serves a description padded
past 1 MiB."""
import http.server
import os
import socket
import sys
import threading

location, http_port = sys.argv[1], int(sys.argv[2])
mode = sys.argv[3] if len(sys.argv) > 3 else "description"

DESCRIPTION = b"""<?xml version="1.0" encoding="utf-8"?>
<root xmlns="urn:schemas-upnp-org:device-1-0">
  <specVersion><major>1</major><minor>0</minor></specVersion>
  <device>
    <deviceType>urn:schemas-upnp-org:device:MediaRenderer:1</deviceType>
    <friendlyName>Living Room
      TV</friendlyName>
    <manufacturer>Acme &amp; Sons</manufacturer>
    <modelName>Vista 55</modelName>
    <deviceList>
      <device>
        <friendlyName>Embedded tuner</friendlyName>
        <manufacturer>Other</manufacturer>
        <modelName>Tuner 1</modelName>
      </device>
    </deviceList>
  </device>
</root>
"""

ANSWER = ("HTTP/1.1 200 OK\r\n"
          "CACHE-CONTROL: max-age=1800\r\n"
          "EXT:\r\n"
          "LOCATION: " + location + "\r\n"
          "SERVER: Linux/6.1 UPnP/1.0 test/1.0\r\n"
          "ST: upnp:rootdevice\r\n"
          "USN: uuid:4f535452-0000-0000-0000-000000000001::upnp:rootdevice\r\n"
          "\r\n").encode()

lock = threading.Lock()


def say(line):
    with lock:
        print(line, flush=True)


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        say("get " + self.path)
        if mode == "redirect":
            self.send_response(302)
            self.send_header("Location", os.environ["REDIRECT_URL"])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = DESCRIPTION
        if mode == "huge":
            body = body.replace(b"</root>", b"<!--" + b"x" * (1 << 20) + b"--></root>")
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def log_message(self, *arguments):
        pass


def answer_searches(ssdp):
    while True:
        data, peer = ssdp.recvfrom(8192)
        if data.startswith(b"M-SEARCH * HTTP/1.1\r\n"):
            say("search " + peer[0])
            ssdp.sendto(ANSWER, peer)


ssdp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
ssdp.bind(("0.0.0.0", 1900))
server = http.server.ThreadingHTTPServer(("0.0.0.0", http_port), Handler)
threading.Thread(target=answer_searches, args=(ssdp,), daemon=True).start()
say("ready")
server.serve_forever()
