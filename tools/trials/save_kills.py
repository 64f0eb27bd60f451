#!/usr/bin/python3
"""Kills a self-playing game while it saves and checks that the save survives.

Each trial plays in a fresh data directory and is killed (SIGKILL) at one moment:
  random    a random time into the run
  temp      right after the temporary save file appears (inotify)
  rename    right after the temporary file is renamed over the save (inotify)
  syscalls  at each system call of the k-th save, one trial per call (strace fault injection)
Then the save file is decoded strictly and compared with the last save the log reported, and a
relaunch must load exactly what the file holds. Each trial counts as one of:
  same      the file holds the last logged save
  newer     the file holds a save that was written but not yet logged (killed after the rename)
  none-yet  no save was logged and there is no file
  corrupt   the file does not decode strictly
  lost      the file is missing or older than the last logged save, or the relaunch loaded
            something else
Exit 1 when any trial is corrupt or lost, or a planned kill missed its moment.
"""

import argparse
import os
import random
import re
import subprocess
import sys
import time


sys.dont_write_bytecode = True  # the tools leave no bytecode beside them
import trialkit  # noqa: E402

GAME_FLAGS = ["--headless", "--autoplay", "--games", "3"]
SAVE_CALLS = ("mkdir", "unlink", "openat", "write", "fsync", "close", "rename")
TRACE_LINE = re.compile(r"^(\w+)\(")


def game_argv(program, data, log, seed):
    return [program] + GAME_FLAGS + ["--seed", str(seed), "--data-dir", data, "--log", log]


def traced_paths(data):
    """strace options that trace only the save's calls: the save, its temporary and the directory."""
    options = ["-y", "-e", "trace=" + ",".join(SAVE_CALLS)]
    for path in (os.path.join(data, trialkit.SAVE_NAME), os.path.join(data, trialkit.SAVE_NAME + ".tmp"), data):
        options += ["-P", path]
    return options


def save_calls(trace_text, save_index):
    """The calls of the save_index-th save (1-based) in a trace, as (name, occurrence of that name, line).

    A save runs from the directory check and the removal of a stale temporary before it opens
    the temporary file to the close of the directory it synced: two closes after the open.
    """
    calls = []
    seen = {}
    for line in trace_text.splitlines():
        match = TRACE_LINE.match(line)
        if match:
            name = match.group(1)
            seen[name] = seen.get(name, 0) + 1
            calls.append((name, seen[name], line))
    opens = [i for i, (name, _n, line) in enumerate(calls)
             if name == "openat" and '%s.tmp"' % trialkit.SAVE_NAME in line]
    if len(opens) < save_index:
        return []
    first = opens[save_index - 1]
    for before in ("unlink", "mkdir"):
        if first > 0 and calls[first - 1][0] == before:
            first -= 1
    closes = 0
    for last in range(first, len(calls)):
        closes += calls[last][0] == "close"
        if closes == 2:
            return calls[first:last + 1]
    return []


class Trial:
    """One run killed at one moment, then judged."""

    def __init__(self, args, workspace, number):
        self.args = args
        self.dir = workspace.sub("trial-%03d" % number)
        self.data = os.path.join(self.dir, "data")
        self.log = os.path.join(self.dir, "game.log")
        os.makedirs(self.data)
        self.env = trialkit.quiet_env()
        self.note = ""

    def argv(self):
        return game_argv(self.args.program, self.data, self.log, self.args.seed)

    def kill_at_random(self, rng):
        delay = rng.uniform(1.0, self.args.random_max)
        process = trialkit.start(self.argv(), self.env)
        time.sleep(delay)
        self.note = "after %.1f s" % delay
        trialkit.stop(process)

    def kill_on_event(self, event, nth):
        """Kills the game right after the nth `event` ("CREATE" or "MOVED_TO") on the save files."""
        name = trialkit.SAVE_NAME + (".tmp" if event == "CREATE" else "")
        watch = subprocess.Popen(["inotifywait", "-m", "-e", "create,moved_to", "--format", "%e %f", self.data],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)
        try:
            # The watch must be in place before the game starts.
            while "Watches established" not in watch.stderr.readline():
                pass
            process = trialkit.start(self.argv(), self.env)
            count = 0
            deadline = time.monotonic() + self.args.trial_seconds
            os.set_blocking(watch.stdout.fileno(), False)
            while count < nth and time.monotonic() < deadline and process.poll() is None:
                line = watch.stdout.readline()
                if not line:
                    time.sleep(0.001)
                    continue
                if line.split() == [event, name]:
                    count += 1
            trialkit.stop(process)
            self.note = "%s %s #%d%s" % (event.lower(), name, nth, "" if count == nth else " (never came)")
        finally:
            trialkit.stop(watch)

    def kill_at_call(self, name, occurrence, expected):
        """Kills the game on entering the occurrence-th traced call `name` (strace fault injection)."""
        trace = os.path.join(self.dir, "trace.txt")
        argv = ["strace", "-o", trace] + traced_paths(self.data) + [
            "-e", "inject=%s:signal=KILL:when=%d" % (name, occurrence)] + self.argv()
        code, _out, _err = trialkit.run_bounded(argv, self.env, self.args.trial_seconds)
        lines = [l for l in trialkit.read_text(trace).splitlines() if TRACE_LINE.match(l)]
        hit = lines[-1] if lines else ""
        # The killed call is the one planned: same name and the same file or directory.
        paths = {quoted or bracketed for quoted, bracketed in re.findall(r'"([^"]*)"|<([^>]*)>', hit)}
        planned = hit.startswith(name + "(") and bool(paths & set(expected))
        self.note = "at %s #%d%s" % (name, occurrence, "" if planned else " (missed: %s)" % (hit or code))
        return planned

    def judge(self):
        """The trial's outcome and a detail line."""
        saves = trialkit.logged_saves(trialkit.read_text(self.log))
        path = os.path.join(self.data, trialkit.SAVE_NAME)
        if not os.path.exists(path):
            return ("none-yet" if not saves else "lost"), "no file after %d logged saves" % len(saves)
        with open(path, "rb") as handle:
            raw = handle.read()
        try:
            text = trialkit.strict_decode(raw)
        except ValueError as error:
            return "corrupt", str(error)
        outcome = "same"
        if not saves or text != saves[-1]:
            outcome = "lost" if text in saves else "newer"
        reloaded = self.relaunch()
        if reloaded != text:
            return "lost", "relaunch loaded %r, the file holds %r" % (reloaded, text)
        return outcome, "%d logged saves" % len(saves)

    def relaunch(self):
        log = os.path.join(self.dir, "relaunch.log")
        argv = [self.args.program, "--headless", "--frames", "5", "--data-dir", self.data, "--log", log]
        trialkit.run_bounded(argv, self.env, self.args.trial_seconds)
        return trialkit.logged_load(trialkit.read_text(log))


def plan(args, rng):
    """The trials to run: (mode, parameter) pairs."""
    trials = []
    for mode in args.modes:
        if mode == "random":
            trials += [("random", None)] * args.trials
        elif mode in ("temp", "rename"):
            trials += [(mode, rng.randint(1, args.save)) for _ in range(args.trials)]
        elif mode == "syscalls":
            trials.append(("syscalls", args.save))
    return trials


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--tree", default="build-release", help="build tree holding the program (default build-release)")
    parser.add_argument("--modes", default="random,temp,rename,syscalls",
                        help="comma-separated kill moments (default all four)")
    parser.add_argument("--trials", type=int, default=5, help="trials per random, temp and rename mode (default 5)")
    parser.add_argument("--save", type=int, default=2,
                        help="syscalls: the save whose calls are killed; temp/rename: the highest save number (default 2)")
    parser.add_argument("--calls", default="",
                        help="syscalls: only these calls of the save, by name, NAME:K for its K-th one "
                             "(e.g. write,rename,fsync:2 is the directory sync; default all)")
    parser.add_argument("--seed", type=int, default=1, help="the game's seed (default 1)")
    parser.add_argument("--random-max", type=float, default=30.0, help="random: latest kill, in seconds (default 30)")
    parser.add_argument("--trial-seconds", type=float, default=120.0, help="longest a trial may run (default 120)")
    parser.add_argument("--budget", type=float, default=1800.0, help="stop starting trials after this many seconds")
    args = parser.parse_args()
    args.modes = [m for m in args.modes.split(",") if m]
    unknown = set(args.modes) - {"random", "temp", "rename", "syscalls"}
    if unknown or args.trials < 0 or args.save < 1:
        parser.error("unknown mode %s" % ", ".join(sorted(unknown)) if unknown else "--trials >= 0, --save >= 1")
    if not all(re.fullmatch(r"[a-z]+(:[1-9]\d*)?", n) for n in args.calls.split(",") if n):
        parser.error("--calls takes call names such as write,rename,fsync:2")
    if "syscalls" in args.modes and subprocess.run(["strace", "-o", os.devnull, "true"]).returncode != 0:
        print("save kills: strace cannot trace on this machine; the syscalls mode is skipped")
        args.modes.remove("syscalls")
    args.program = trialkit.program_in(args.tree)
    if not os.access(args.program, os.X_OK):
        parser.error("no program at %s (build the tree first)" % args.program)

    rng = random.Random(args.seed)
    counts = {key: 0 for key in ("trials", "same", "newer", "none-yet", "corrupt", "lost")}
    missed = 0  # planned kills that did not happen where planned: the trial proves nothing
    started = time.monotonic()

    def over_budget():
        return time.monotonic() - started > args.budget

    with trialkit.Workspace("save-kills") as workspace:
        trials = iter(range(1, 1 << 30))
        for mode, parameter in plan(args, rng):
            if over_budget():
                print("budget of %.0f s spent; stopping" % args.budget)
                break
            if mode == "syscalls":
                missed += kill_each_call(args, workspace, trials, parameter, counts, over_budget)
                continue
            trial = Trial(args, workspace, next(trials))
            if mode == "random":
                trial.kill_at_random(rng)
            else:
                trial.kill_on_event("CREATE" if mode == "temp" else "MOVED_TO", parameter)
            record(counts, mode, trial)
    print("save kills: " + ", ".join("%s %d" % item for item in counts.items())
          + (", MISSED %d" % missed if missed else ""))
    print("took %.0f s" % (time.monotonic() - started))
    return 1 if counts["corrupt"] or counts["lost"] or missed else 0


def kill_each_call(args, workspace, trials, save_index, counts, over_budget):
    """One trial per call of the save (or the calls picked); returns how many kills missed."""
    calls = dry_run(args, workspace, next(trials), save_index)
    if args.calls:
        calls = pick_calls(calls, args.calls)
    if not calls:
        return 1
    missed = 0
    for name, occurrence, _line in calls:
        if over_budget():
            break
        trial = Trial(args, workspace, next(trials))
        expected = [os.path.join(trial.data, trialkit.SAVE_NAME + suffix) for suffix in ("", ".tmp")] + [trial.data]
        if trial.kill_at_call(name, occurrence, expected):
            record(counts, "syscalls", trial)
        else:
            print("%-9s %-28s MISSED the planned call" % ("syscalls", trial.note))
            missed += 1
    return missed


def pick_calls(calls, wanted):
    """The calls named in `wanted` ("write,fsync:2": the write, the second fsync), in the save's order."""
    picked = []
    for token in wanted.split(","):
        name, _, nth = token.partition(":")
        same = [call for call in calls if call[0] == name]
        if len(same) >= int(nth or 1):
            picked.append(same[int(nth or 1) - 1])
    return sorted(picked, key=calls.index)


def dry_run(args, workspace, number, save_index):
    """Traces one untouched run up to the save `save_index` and returns that save's calls."""
    trial = Trial(args, workspace, number)
    trace = os.path.join(trial.dir, "trace.txt")
    argv = ["strace", "-o", trace] + traced_paths(trial.data) + trial.argv()
    process = trialkit.start(argv, trial.env)
    # The save is over when its directory sync is closed: one more save started, or the run ended.
    trialkit.wait_for(lambda: len(trialkit.logged_saves(trialkit.read_text(trial.log))) > save_index
                      or process.poll() is not None, args.trial_seconds, step=0.2)
    trialkit.stop(process)
    calls = save_calls(trialkit.read_text(trace), save_index)
    if not calls:
        print("syscalls: the traced run never reached save %d" % save_index)
    return calls


def record(counts, mode, trial):
    outcome, detail = trial.judge()
    counts["trials"] += 1
    counts[outcome] += 1
    print("%-9s %-28s %-8s %s" % (mode, trial.note, outcome, detail))
    sys.stdout.flush()


if __name__ == "__main__":
    sys.exit(main())
