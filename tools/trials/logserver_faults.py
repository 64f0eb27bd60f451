#!/usr/bin/python3
"""Plays seeded self-playing games against log servers on 127.0.0.1 that misbehave.

Each case starts one server that misbehaves in one way (never answers, never accepts, 500, a
wrong result, a short body, slow, one byte at a time, closes early, resets, garbage, a 100 MB
body, a header flood, a redirect, refused; plus a well-behaved control, also with a data directory
whose name holds a space and bytes that are not UTF-8), points the game at it
and plays a bounded number of frames. Per case it prints the longest frame (the game's own
--frame-stats), the resident memory at the end, the posts the game sent and the ones dropped,
whether a redirect was followed, and whether the key shows up in any file the game wrote or any
request it sent. The odd-directory case also fails unless its events log is written in that very
directory and nothing beside it.

A case fails when the game sent no post, when the server saw no request where it accepts them (or
one where it cannot), when a frame took longer than --stall-ms, memory grew past --rss-mb, a
redirect was followed, the key was written anywhere, or the game crashed or hung. Exit 1 when any
case fails.
"""

import argparse
import os
import re
import socket
import sys
import threading
import time


sys.dont_write_bytecode = True  # the tools leave no bytecode beside them
import trialkit  # noqa: E402

RESULT_OK = b"\0\0\0\0"
KEY = "trial-key-5f3a9c"  # looked for in every file and request of a case: it must appear nowhere
CRLF = b"\r\n"


def http_response(status, body, headers=()):
    head = [b"HTTP/1.1 " + status, b"Content-Length: " + str(len(body)).encode(), b"Connection: close"]
    return CRLF.join(head + [h.encode() for h in headers]) + CRLF + CRLF + body


def read_request(conn):
    """Reads one request (headers and the body its length gives); returns its bytes."""
    conn.settimeout(10)
    data = b""
    try:
        while b"\r\n\r\n" not in data:
            chunk = conn.recv(65536)
            if not chunk:
                return data
            data += chunk
        head, _, body = data.partition(b"\r\n\r\n")
        match = re.search(rb"(?i)content-length:\s*(\d+)", head)
        want = int(match.group(1)) if match else 0
        while len(body) < want:
            chunk = conn.recv(65536)
            if not chunk:
                break
            body += chunk
    except OSError:
        pass
    return data


class FaultServer:
    """A server on 127.0.0.1 that answers every connection the way `behaviour` says."""

    def __init__(self, behaviour, stop):
        self.behaviour = behaviour
        self.stop = stop
        self.requests = 0
        self.received = []  # every request's bytes, to look for the key in
        self.redirect_hits = 0
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        self.target = None
        self.threads = []
        if behaviour == "refused":
            self.listener.close()  # the port is known and nobody listens on it
            return
        self.listener.listen(0 if behaviour == "never accepts" else 16)
        if behaviour == "redirect":
            self.target = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            self.target.bind(("127.0.0.1", 0))
            self.target.listen(16)
            self.spawn(self.count_redirect_hits)
        if behaviour != "never accepts":
            self.spawn(self.accept_loop)

    def spawn(self, target, *args):
        thread = threading.Thread(target=target, args=args, daemon=True)
        thread.start()
        self.threads.append(thread)

    def accept_loop(self):
        self.listener.settimeout(0.2)
        while not self.stop.is_set():
            try:
                conn, _ = self.listener.accept()
            except OSError:
                continue
            self.spawn(self.answer, conn)

    def count_redirect_hits(self):
        self.target.settimeout(0.2)
        while not self.stop.is_set():
            try:
                conn, _ = self.target.accept()
                self.redirect_hits += 1
                conn.close()
            except OSError:
                continue

    def send_slowly(self, conn, data, pause):
        for i in range(len(data)):
            if self.stop.is_set():
                return
            conn.sendall(data[i:i + 1])
            time.sleep(pause)

    def answer(self, conn):
        try:
            self.received.append(read_request(conn))
            self.requests += 1
            b = self.behaviour
            if b == "control":
                conn.sendall(http_response(b"200 OK", RESULT_OK))
            elif b == "never answers":
                self.stop.wait()
            elif b == "500":
                conn.sendall(http_response(b"500 Internal Server Error", b"oops"))
            elif b == "wrong result":
                conn.sendall(http_response(b"200 OK", b"\0\0\0\x02"))
            elif b == "short":
                conn.sendall(http_response(b"200 OK", b"\0\0"))
            elif b == "slow":
                self.stop.wait(8)
                conn.sendall(http_response(b"200 OK", RESULT_OK))
            elif b == "one byte at a time":
                self.send_slowly(conn, http_response(b"200 OK", RESULT_OK), 0.1)
            elif b == "closes early":
                conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: 4\r\n")
            elif b == "reset":
                conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, b"\1\0\0\0\0\0\0\0")
            elif b == "garbage":
                conn.sendall(bytes((i * 37 + 11) % 256 for i in range(4096)))
            elif b == "100 MB body":
                size = 100 << 20
                conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\nConnection: close\r\n\r\n" % size)
                block = b"\0" * (1 << 20)
                for _ in range(100):
                    if self.stop.is_set():
                        break
                    conn.sendall(block)
            elif b == "header flood":
                conn.sendall(b"HTTP/1.1 200 OK\r\n")
                line = b"X-Flood: " + b"a" * 100 + CRLF
                for _ in range(200000):
                    if self.stop.is_set():
                        break
                    conn.sendall(line * 10)
            elif b == "redirect":
                location = "Location: http://127.0.0.1:%d/log" % self.target.getsockname()[1]
                conn.sendall(http_response(b"302 Found", b"", [location]))
        except OSError:
            pass
        finally:
            conn.close()

    def close(self):
        self.stop.set()
        for sock in (self.listener, self.target):
            if sock:
                try:
                    sock.close()
                except OSError:
                    pass
        for thread in self.threads:
            thread.join(timeout=5)


def key_leaks(base, requests):
    """Where the key shows up: any file of the case (log, save, event log, frame stats) or a request."""
    found = []
    for top, _dirs, files in os.walk(base):
        for name in files:
            with open(os.path.join(top, name), "rb") as handle:
                if KEY.encode() in handle.read():
                    found.append(os.path.relpath(os.path.join(top, name), base))
    if any(KEY.encode() in request for request in requests):
        found.append("a request")
    return found


# Every case's game sends its posts whatever the server does; they reach a server that accepts them.
MIN_POSTS = 1
UNREACHABLE = {"never accepts", "refused"}
ODD_DIR = "odd data dir"  # the control server
ODD_DIR_NAME = b"data \xff\xfe"  # a space and bytes that are not UTF-8

def stat_ms(frame, name):
    """A figure of the frame stats; NaN (so the case fails) when missing or not a number."""
    try:
        return float(frame.get(name, "nan"))
    except ValueError:
        return float("nan")


def odd_dir_problems(base, data_dir):
    """The events log must be in the data directory itself, with no look-alike directory beside it."""
    problems = []
    if not os.path.isfile(os.path.join(data_dir, b"events.log")):
        problems.append("no events.log in the data directory")
    beside = [name for name in os.listdir(base) if name.startswith(b"data") and name != os.path.basename(data_dir)]
    if beside:
        problems.append("made beside it: " + ", ".join(os.fsdecode(name) for name in beside))
    return problems


CASES = ["control", ODD_DIR, "never answers", "never accepts", "500", "wrong result", "short", "slow",
         "one byte at a time", "closes early", "reset", "garbage", "100 MB body", "header flood",
         "redirect", "refused"]


def run_case(behaviour, args, workspace):
    stop = threading.Event()
    server = FaultServer("control" if behaviour == ODD_DIR else behaviour, stop)
    base = workspace.sub(re.sub(r"\W+", "-", behaviour))
    os.makedirs(base)
    stats = os.path.join(base, "frames.txt")
    log = os.path.join(base, "game.log")
    env = trialkit.quiet_env({"THREEBOARDS_LOG_URL": "http://127.0.0.1:%d/log" % server.port,
                              "THREEBOARDS_LOG_PARAMS": "&trial=1", "THREEBOARDS_LOG_KEY": KEY})
    data_dir = os.path.join(os.fsencode(base), ODD_DIR_NAME if behaviour == ODD_DIR else b"data")
    argv = [args.program, "--headless", "--autoplay", "--seed", str(args.seed), "--frames", str(args.frames),
            "--data-dir", data_dir, "--log", log, "--frame-stats", stats]
    process = trialkit.start(argv, env)
    rss = 0
    deadline = time.monotonic() + args.case_seconds
    try:
        while process.poll() is None and time.monotonic() < deadline:
            rss = trialkit.rss_kib(process.pid) or rss
            time.sleep(0.1)
        hung = process.poll() is None
    finally:
        trialkit.stop(process)
        server.close()
    text = trialkit.read_text(log)
    frame = dict(line.split() for line in trialkit.read_text(stats).splitlines() if len(line.split()) == 2)
    posts = text.count("INFO StatisticsLog: log post:")
    unanswered = sum(int(n) for n in re.findall(r"shut down with (\d+) requests unanswered", text))
    dropped = text.count("WARN StatisticsLog: response failed") + text.count("request not queued") + unanswered
    max_ms = stat_ms(frame, "max-ms")
    problems = []
    if hung:
        problems.append("hung")
    elif process.returncode != 0:
        problems.append("exit %s" % process.returncode)
    if not max_ms <= args.stall_ms:
        problems.append("frame of %.1f ms" % max_ms)
    if rss > args.rss_mb * 1024:
        problems.append("RSS %d MiB" % (rss // 1024))
    if server.redirect_hits:
        problems.append("followed the redirect")
    if posts < MIN_POSTS:
        problems.append("%d posts sent, expected at least %d" % (posts, MIN_POSTS))
    if behaviour in UNREACHABLE and server.requests:
        problems.append("%d requests reached a server that takes none" % server.requests)
    elif behaviour not in UNREACHABLE and server.requests < MIN_POSTS:
        problems.append("no request reached the server")
    if behaviour == ODD_DIR:
        problems += odd_dir_problems(os.fsencode(base), data_dir)
    leaks = key_leaks(base, server.received)
    if leaks:
        problems.append("the key is written in " + ", ".join(leaks))
    return {"case": behaviour, "max_ms": max_ms, "p99_ms": stat_ms(frame, "p99-ms"), "rss_mib": rss / 1024,
            "posts": posts, "dropped": dropped, "served": server.requests, "problems": problems}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tree", default="build-release", help="build tree holding the program (default build-release)")
    parser.add_argument("--cases", default="", help="comma-separated cases (default all): " + ", ".join(CASES))
    parser.add_argument("--frames", type=int, default=1800, help="frames each game plays (default 1800)")
    parser.add_argument("--seed", type=int, default=2, help="the game's seed (default 2)")
    parser.add_argument("--stall-ms", type=float, default=250.0,
                        help="longest frame allowed, in ms (default 250: well above an ordinary frame)")
    parser.add_argument("--rss-mb", type=float, default=600.0, help="most resident memory allowed, MiB (default 600)")
    parser.add_argument("--case-seconds", type=float, default=300.0, help="longest a case may run (default 300)")
    args = parser.parse_args()
    cases = [c.strip() for c in args.cases.split(",") if c.strip()] or CASES
    unknown = [c for c in cases if c not in CASES]
    if unknown:
        parser.error("unknown case %s" % ", ".join(unknown))
    args.program = trialkit.program_in(args.tree)
    if not os.access(args.program, os.X_OK):
        parser.error("no program at %s (build the tree first)" % args.program)

    failed = 0
    started = time.monotonic()
    print("%-20s %9s %9s %8s %6s %8s %7s  %s" % ("case", "max ms", "p99 ms", "RSS MiB", "posts", "dropped", "served",
                                                 "verdict"))
    with trialkit.Workspace("logserver") as workspace:
        for behaviour in cases:
            row = run_case(behaviour, args, workspace)
            failed += bool(row["problems"])
            print("%-20s %9.1f %9.1f %8.0f %6d %8d %7d  %s" % (
                row["case"], row["max_ms"], row["p99_ms"], row["rss_mib"], row["posts"], row["dropped"], row["served"],
                "FAIL: " + "; ".join(row["problems"]) if row["problems"] else "pass"))
            sys.stdout.flush()
    print("log-server faults: %d of %d cases failed; took %.0f s" % (failed, len(cases), time.monotonic() - started))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
