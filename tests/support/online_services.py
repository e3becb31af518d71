#!/usr/bin/env python3
"""A stand-in of the online services on 127.0.0.1 at a free port.

Tracking: it keeps the number of the last package it received, answers the package-number
request (POST .../get_last_sent_package_id.php) with "200|n" and every other tracking POST, a
package, with "200". With --packages DIR each package body is written there as
package_NNNN.json in order of arrival.

Platform: the server configuration script (/ope/ServerConfig.php) and the components' script
(--script, /zn/api.php) take the request as the "b=" parameter of a GET or a POST body. The
stand-in decodes it with its own SSEncDec, keeps each request text, and answers from its reply
table by function id: "f|<id>|r|s|" for an id the table lacks. The configuration reply names the
stand-in's own script as the service URL, so the components' requests come back here.

Control (plain text, one line per entry):
  POST /control/replies  lines "<id> <reply>" replace those rows of the reply table;
                         "{service}" in a reply stands for the service URL
  GET  /control/requests the decoded request texts received, oldest first
  GET  /control/received the number of tracking packages received
  POST /control/errors   lines "<id> <error>" make those functions answer with the error
                         "f|<id>|r|e|<error>|"; the error is a number or a name of ERROR_IDS
  POST /control/clear    forgets the requests received
  POST /control/fault    one of FAULTS: how the platform and tracking requests are answered
                         from then on ("none", the default, answers them as above;
                         "no-content" answers 204 without a length on the kept connection;
                         "silent" reads each request and never answers)
With --replies FILE the table starts with that file's lines.

The first line on stdout is "port N"; the server runs until it is ended by its pid.
"""
import argparse
import http.server
import json
import os
import sys
import threading
import urllib.parse

PACKAGE_ID_PATH = "/get_last_sent_package_id.php"
CONFIG_PATH = "/ope/ServerConfig.php"
REPLIES_PATH = "/control/replies"
REQUESTS_PATH = "/control/requests"
CLEAR_PATH = "/control/clear"
ERRORS_PATH = "/control/errors"
RECEIVED_PATH = "/control/received"
FAULT_PATH = "/control/fault"
FAULTS = ("none", "no-content", "silent")

ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"
KEYS = {character: value for value, character in enumerate(ALPHABET)}
GROUP_BITS = 6

# The replies every run starts with, by function id. A row per function keeps the table easy to
# grow: the service URL is filled in when the reply is sent.
DEFAULT_REPLIES = {
    1: "f|1|r|s|ZoltnetURL|{service}|type|2|ZNPHPVerNo|3|configured|1|",
    # The social service's login, friends, avatar, trophy, leaderboard and wall answers.
    15: "f|15|r|s|u|321|t|7|tke|30|un|ann|n|42|",
    16: "f|16|r|s|x|9|",
    17: "f|17|r|s|",
    61: "f|61|r|s|x|3|y|7^ann^FR^4.5,1,9^120^1^g^3^fr^k1^d1|8^bob^US^0,0,0^0^0^^0^en^^|"
        "9^cat^DE^0,0,0^0^0^^0^de^^|",
    70: "f|70|r|s|n|42|d|key9|t|2026|url|http://avatars/key9.png|",
    85: "f|85|r|s|",
    101: "f|101|r|s|#iVBORwAB/v8=|",
    110: "f|110|r|s|l|12|p|4|",
    111: "f|111|r|s|y|5|x|FR|100|1|ann|US|300|2|bob|DE|250|",
    128: "f|128|r|s|",
}

# The platform's error ids the tests make functions answer with: no response, time-out,
# wrong credentials and a second login of one account.
ERROR_IDS = {"no-response": 27, "timeout": 41, "credentials": 49, "same-account": 16464}


def decode_blob(blob):
    """The bytes of an SSEncDec text: 6-bit groups, least significant first, padding dropped."""
    out = bytearray()
    bits = 0
    count = 0
    for character in blob:
        bits |= KEYS.get(character, 0) << count
        count += GROUP_BITS
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    return bytes(out)


def function_id(text):
    fields = text.split("|")
    try:
        return int(fields[1]) if len(fields) > 1 else None
    except ValueError:
        return None


def parse_replies(text):
    table = {}
    for line in text.splitlines():
        number, _, reply = line.partition(" ")
        if number.strip():
            table[int(number)] = reply
    return table


class Service:
    def __init__(self, last, packages, script, replies):
        self.last = last
        self.packages = packages
        self.script = script
        self.received = 0
        self.lock = threading.Lock()
        self.replies = dict(DEFAULT_REPLIES)
        self.replies.update(replies)
        self.requests = []
        self.service_url = ""
        self.fault = "none"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def target(self):
        """The path and query; the configuration request names the whole URL."""
        parts = urllib.parse.urlsplit(self.path)
        return parts.path, parts.query

    def do_GET(self):
        path, query = self.target()
        service = self.server.service
        if path == REQUESTS_PATH:
            with service.lock:
                self.answer(200, "".join(text + "\n" for text in service.requests))
            return
        if path == RECEIVED_PATH:
            with service.lock:
                self.answer(200, "%d" % service.received)
            return
        if path in (CONFIG_PATH, service.script):
            self.platform(query)
            return
        self.answer(404, "unknown path")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or self.headers.get("Content-length") or 0)
        body = self.rfile.read(length)
        path, query = self.target()
        service = self.server.service
        if path == REPLIES_PATH:
            with service.lock:
                service.replies.update(parse_replies(body.decode("utf-8")))
            self.answer(200, "ok")
        elif path == ERRORS_PATH:
            with service.lock:
                for number, error in parse_replies(body.decode("utf-8")).items():
                    code = ERROR_IDS.get(error.strip(), error.strip())
                    service.replies[number] = "f|%d|r|e|%s|" % (number, code)
            self.answer(200, "ok")
        elif path == CLEAR_PATH:
            with service.lock:
                service.requests.clear()
            self.answer(200, "ok")
        elif path == FAULT_PATH:
            fault = body.decode("utf-8").strip()
            if fault not in FAULTS:
                self.answer(400, "unknown fault")
                return
            with service.lock:
                service.fault = fault
            self.answer(200, "ok")
        elif path in (CONFIG_PATH, service.script):
            self.platform(body.decode("latin-1") + "&" + query)
        else:
            with service.lock:
                self.tracking(path, body)

    def platform(self, query):
        """Decodes the b= parameter, keeps its text and answers from the reply table."""
        service = self.server.service
        parameters = urllib.parse.parse_qs(query.strip(), keep_blank_values=True)
        blobs = parameters.get("b")
        if not blobs:
            self.answer(400, "no request")
            return
        text = decode_blob(blobs[0]).split(b"\0", 1)[0].decode("latin-1")
        number = function_id(text)
        if number is None:
            self.answer(400, "no function id")
            return
        with service.lock:
            service.requests.append(text)
            reply = service.replies.get(number, "f|%d|r|s|" % number)
        self.serve(reply.replace("{service}", service.service_url))

    def tracking(self, path, body):
        service = self.server.service
        if path.endswith(PACKAGE_ID_PATH):
            self.serve("200|%d" % service.last)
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
        self.serve("200")

    def serve(self, text):
        """A service's answer, as the fault switch has it."""
        fault = self.server.service.fault
        if fault == "none":
            self.answer(200, text)
            return
        # Both faults keep the connection open: the client has to end the exchange itself.
        self.close_connection = False
        if fault == "no-content":
            self.send_response(204)
            try:
                self.end_headers()
            except (BrokenPipeError, ConnectionResetError):
                pass

    def answer(self, status, text):
        data = text.encode("latin-1")
        self.send_response(status)
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Connection", "close")
        self.close_connection = True
        try:
            self.end_headers()
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client cancelled the request (a logout ends a waiting keep-alive)

    def log_message(self, *args):
        pass  # the requests carry device ids and passwords: nothing of them is logged


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--last", type=int, default=-1, help="the last package received")
    parser.add_argument("--packages", default="", help="folder for the package bodies")
    parser.add_argument("--script", default="/zn/api.php", help="the components' script path")
    parser.add_argument("--replies", default="", help="a reply table file, lines '<id> <reply>'")
    args = parser.parse_args()
    if args.packages:
        os.makedirs(args.packages, exist_ok=True)
    replies = {}
    if args.replies:
        with open(args.replies, encoding="utf-8") as table:
            replies = parse_replies(table.read())
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.service = Service(args.last, args.packages, args.script, replies)
    port = server.server_address[1]
    server.service.service_url = "http://127.0.0.1:%d%s" % (port, args.script)
    print("port %d" % port, flush=True)
    sys.stdout.close()
    server.serve_forever()


if __name__ == "__main__":
    main()
