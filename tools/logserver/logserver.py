#!/usr/bin/python3
"""Development log server for the game's event records.

Listens on 127.0.0.1 only. Each POST body is
    verifyKey=<md5(key + time)>&action=<time>,<name>,<payload>,<extra>;&cached=false<extra params>
A record is accepted when its verifyKey matches the key and its time lies within the window around
the server's clock; accepted records are appended to the store (one JSON object per line). Every
answer is HTTP 200 with a four-byte big-endian result code: 0 accepted, 1 malformed, 2 wrong
verifyKey, 3 time outside the window. GET /records lists what was accepted, as JSON.

    logserver.py serve [--port N] [--key-file FILE] [--window S] [--store FILE]
    logserver.py list [--store FILE]

The key comes from THREEBOARDS_LOG_KEY or --key-file; it is never printed or stored.
"""

import argparse
import hashlib
import hmac
import http.server
import json
import os
import re
import struct
import sys
import threading
import time

ACCEPTED, MALFORMED, BAD_KEY, STALE = 0, 1, 2, 3
MAX_BODY = 64 * 1024
BODY_PATTERN = re.compile(r"verifyKey=([0-9a-f]{32})&action=(.*?)&cached=(true|false)(.*)\Z", re.S)


def verify_value(key, when):
    """The digest the game sends: MD5 of the key followed by the decimal time."""
    return hashlib.md5((key + str(when)).encode("utf-8")).hexdigest()


def parse_body(body):
    """Splits a body into (verifyKey, time, name, payload, extra, params); None when malformed."""
    match = BODY_PATTERN.match(body)
    if not match:
        return None
    verify_key, action, _cached, params = match.groups()
    if not action.endswith(";"):
        return None
    fields = action[:-1].split(",")
    if len(fields) < 4 or not re.fullmatch(r"-?\d+", fields[0]):
        return None
    # The payload may hold commas itself: name is the second field, extra the last.
    return verify_key, int(fields[0]), fields[1], ",".join(fields[2:-1]), fields[-1], params


def check_record(body, key, window, now):
    """Returns (result code, record dict or None)."""
    parsed = parse_body(body)
    if parsed is None:
        return MALFORMED, None
    verify_key, when, name, payload, extra, params = parsed
    if not hmac.compare_digest(verify_key, verify_value(key, when)):
        return BAD_KEY, None
    if abs(now - when) > window:
        return STALE, None
    return ACCEPTED, {"time": when, "name": name, "payload": payload, "extra": extra, "params": params}


class RecordStore:
    """Accepted records, kept in memory and appended to a JSON-lines file."""

    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()
        self.records = read_records(path) if path else []

    def add(self, record):
        with self.lock:
            self.records.append(record)
            if self.path:
                with open(self.path, "a", encoding="utf-8") as out:
                    out.write(json.dumps(record, ensure_ascii=False) + "\n")

    def all(self):
        with self.lock:
            return list(self.records)


def read_records(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as source:
        return [json.loads(line) for line in source if line.strip()]


def make_handler(key, window, store, clock=time.time):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            length = int(self.headers.get("Content-Length") or 0)
            if length < 0 or length > MAX_BODY:
                self.answer(MALFORMED)
                return
            body = self.rfile.read(length).decode("utf-8", errors="replace")
            code, record = check_record(body, key, window, int(clock()))
            if record is not None:
                store.add(record)
            self.log_message("record %s: result %d", record["name"] if record else "-", code)
            self.answer(code)

        def do_GET(self):
            if self.path != "/records":
                self.send_error(404)
                return
            data = json.dumps(store.all(), ensure_ascii=False).encode("utf-8")
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def answer(self, code):
            data = struct.pack(">I", code)
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def log_message(self, fmt, *args):
            sys.stderr.write("logserver: " + (fmt % args) + "\n")

    return Handler


def make_server(port, key, window, store, clock=time.time):
    """A threaded server on 127.0.0.1; port 0 picks a free one."""
    return http.server.ThreadingHTTPServer(("127.0.0.1", port), make_handler(key, window, store, clock))


def read_key(key_file):
    if key_file:
        with open(key_file, encoding="utf-8") as source:
            return source.read().strip()
    return os.environ.get("THREEBOARDS_LOG_KEY", "")


def main(argv):
    parser = argparse.ArgumentParser(description="Development log server for the game's event records.")
    commands = parser.add_subparsers(dest="command", required=True)
    serve = commands.add_parser("serve", help="receive records")
    serve.add_argument("--port", type=int, default=8765)
    serve.add_argument("--key-file", help="file holding the key (default: $THREEBOARDS_LOG_KEY)")
    serve.add_argument("--window", type=int, default=300, help="accepted clock difference in seconds")
    serve.add_argument("--store", default="logserver-records.jsonl")
    listing = commands.add_parser("list", help="print the stored records")
    listing.add_argument("--store", default="logserver-records.jsonl")
    args = parser.parse_args(argv)

    if args.command == "list":
        for record in read_records(args.store):
            print(record["time"], record["name"], record["payload"], record["extra"], record["params"])
        return 0
    server = make_server(args.port, read_key(args.key_file), args.window, RecordStore(args.store))
    print("logserver: listening on http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
