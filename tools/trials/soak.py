#!/usr/bin/python3
"""Plays N seeded games in one process and watches the engine's live counts from game to game.

The self-playing game logs the live counts (nodes, textures, physics bodies, playing sounds and
resident memory) at the first piece of each game, when the field is fresh, and after each game.
The soak prints them per game and fails when a count trends up: after the warm-up games, every
game start of the later half holds more than any of the earlier half. It fails too when the run
crashes, reports a sanitizer finding or leak, or does not finish in time.
Runs in the sanitizer tree by default.
"""

import argparse
import os
import re
import sys
import time


sys.dont_write_bytecode = True  # the tools leave no bytecode beside them
import trialkit  # noqa: E402

LIVE = re.compile(r"^INFO autoplay: live (at game (\d+) start|after game (\d+)): nodes (\d+) textures (\d+) "
                  r"bodies (\d+) sounds (\d+) rss-kib (\d+)$")
COUNTS = ("nodes", "textures", "bodies", "sounds")
SANITIZER = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")


def parse(log_text):
    """Game-start and game-end samples: {game: {"start": {...}, "end": {...}}}."""
    games = {}
    for line in log_text.splitlines():
        match = LIVE.match(line)
        if not match:
            continue
        game = int(match.group(2) or match.group(3))
        values = dict(zip(COUNTS + ("rss",), map(int, match.groups()[3:])))
        games.setdefault(game, {})["start" if match.group(2) else "end"] = values
    return games


def rising(series):
    """True when every value of the later half is above every value of the earlier half."""
    half = len(series) // 2
    return half >= 2 and min(series[half:]) > max(series[:half])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tree", default="build-asan", help="build tree holding the program (default build-asan)")
    parser.add_argument("--games", type=int, default=20, help="games to play (default 20)")
    parser.add_argument("--seed", type=int, default=1, help="the game's seed (default 1)")
    parser.add_argument("--aim-error", type=int, default=20,
                        help="the player's aiming error in design points (default 20; 400 misses nearly every "
                             "throw, so each game lasts about its first minute)")
    parser.add_argument("--warm-up", type=int, default=2,
                        help="first games left out of the trend: content still loads then (default 2)")
    parser.add_argument("--seconds", type=float, default=7200.0, help="longest the run may take (default 7200)")
    args = parser.parse_args()
    if args.games < 1:
        parser.error("--games must be at least 1")
    program = trialkit.program_in(args.tree)
    if not os.access(program, os.X_OK):
        parser.error("no program at %s (build the tree first)" % program)

    started = time.monotonic()
    with trialkit.Workspace("soak") as workspace:
        log = workspace.sub("game.log")
        argv = [program, "--headless", "--autoplay", "--games", str(args.games), "--seed", str(args.seed),
                "--aim-error", str(args.aim_error), "--data-dir", workspace.sub("data"), "--log", log]
        code, _out, err = trialkit.run_bounded(argv, trialkit.quiet_env(), args.seconds)
        games = parse(trialkit.read_text(log))

    print("%-5s %-6s %7s %9s %7s %7s %9s" % ("game", "when", "nodes", "textures", "bodies", "sounds", "RSS MiB"))
    for game in sorted(games):
        for when in ("start", "end"):
            values = games[game].get(when)
            if values:
                print("%-5d %-6s %7d %9d %7d %7d %9.0f" % (game, when, values["nodes"], values["textures"],
                                                           values["bodies"], values["sounds"], values["rss"] / 1024))
    problems = []
    if code is None:
        problems.append("cut off after %.0f s" % args.seconds)
    elif code != 0:
        problems.append("exit %d" % code)
    findings = [line for line in err.splitlines() if any(sign in line for sign in SANITIZER)]
    if findings:
        problems.append("sanitizer: " + findings[0].strip())
    finished = sum(1 for game in games.values() if "end" in game)
    if finished < args.games:
        problems.append("%d of %d games finished" % (finished, args.games))
    starts = [games[g]["start"] for g in sorted(games) if g > args.warm_up and "start" in games[g]]
    for name in COUNTS:
        if rising([sample[name] for sample in starts]):
            problems.append("%s trend up: %s" % (name, " ".join(str(sample[name]) for sample in starts)))
    if len(starts) < 4:
        print("(%d game starts after the warm-up: too few to judge a trend)" % len(starts))
    print("soak: %d games, %s; took %.0f s" % (finished, "; ".join(problems) or "clean, no count trends up",
                                               time.monotonic() - started))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
