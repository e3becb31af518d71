#!/usr/bin/env python3
"""A stand-in of the event-tracking service on 127.0.0.1 at a free port.

It keeps the number of the last package it received, answers the package-number request
(POST .../get_last_sent_package_id.php) with "200|n" and every other POST, a package, with "200".
With --packages DIR each package body is written there as package_NNNN.json in order of arrival.
The first line on stdout is "port N"; the server runs until it is ended by its pid.
"""
import argparse
import http.server
import json
import os
import sys

PACKAGE_ID_PATH = "/get_last_sent_package_id.php"


class Service:
    def __init__(self, last, packages):
        self.last = last
        self.packages = packages
        self.received = 0


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or self.headers.get("Content-length") or 0)
        body = self.rfile.read(length)
        service = self.server.service
        if self.path.endswith(PACKAGE_ID_PATH):
            self.answer(200, "200|%d" % service.last)
            return
        try:
            number = int(json.loads(body.decode("utf-8"))["pkg_id"])
        except (ValueError, KeyError, TypeError):
            self.answer(400, "malformed package")
            return
        service.received += 1
        if service.packages:
            name = os.path.join(service.packages, "package_%04d.json" % service.received)
            with open(name, "wb") as out:
                out.write(body)
        service.last = max(service.last, number)
        self.answer(200, "200")

    def answer(self, status, text):
        data = text.encode("ascii")
        self.send_response(status)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(data)
        self.close_connection = True

    def log_message(self, *args):
        pass  # the requests carry the device id: nothing of them is logged


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--last", type=int, default=-1, help="the last package received")
    parser.add_argument("--packages", default="", help="folder for the package bodies")
    args = parser.parse_args()
    if args.packages:
        os.makedirs(args.packages, exist_ok=True)
    server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
    server.service = Service(args.last, args.packages)
    print("port %d" % server.server_address[1], flush=True)
    sys.stdout.close()
    server.serve_forever()


if __name__ == "__main__":
    main()
