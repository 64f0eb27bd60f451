#!/usr/bin/python3
"""Runs the game headless against a table of bad inputs and judges each run.

Cases: save files (corrupt, truncated, binary, huge, leading white space, a directory, unreadable,
a symlinked temporary, gold at its limit), data directories (read-only, relative, missing, a
file, a file named by the environment, held by another running copy), replay files (a directory,
a pipe, a link to /dev/zero, oversized) and the replays kept (replays/ a link; best.replay a
directory, a pipe, a link to /dev/zero), content (each kind of file deleted, corrupted, oversized; a deep layout, a huge picture),
flags and locales (a whole seeded game, with the Java VM the desktop starts, under comma-decimal
locales). Every case runs headless for a bounded number of frames in each tree asked for.

A case passes when the program either runs on and says what was wrong in a module-prefixed log
line, or refuses to start with a clear message, never crashes or hangs, and the save it started
with is never lost. A locale case passes when its game is the C locale's game of the same seed:
the same log lines, save, replay and events (the locales are made with localedef in the
workspace; without localedef those rows are skipped, saying so). Exit 1 when any row fails.
"""

import argparse
import base64
import concurrent.futures
import fcntl
import glob
import itertools
import os
import re
import shutil
import struct
import sys
import threading
import time
import zlib


sys.dont_write_bytecode = True  # the tools leave no bytecode beside them
import trialkit  # noqa: E402

GOOD_TEXT = "0:123;1:456;2:1;3:0;4:1;5:1;6:1;7:1;100:2;201:1;301:1;302:1;303:1;304:1;"
CLEAR_LINE = re.compile(r"^(WARN|ERROR) [A-Za-z]+: .+", re.M)
CRASH_SIGNS = ("AddressSanitizer", "LeakSanitizer", "runtime error:", "Segmentation fault", "core dumped")
UNPRIVILEGED = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"]


def encode_save(text):
    return base64.b64encode(text.encode("ascii") + b"\0")


def decode_loose(raw):
    """The entry text of a save the way the game reads it, or None."""
    try:
        data = base64.b64decode(raw.split()[0] if raw.split() else b"", validate=True)
    except ValueError:
        return None
    return data.split(b"\0")[0].decode("ascii", "replace")


def entries(text):
    return dict(re.findall(r"(-?\d+):([^:;]*);", text or ""))


def huge_png():
    """A PNG that claims 40000 x 40000 RGBA pixels and holds a few rows."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    rows = b"".join(b"\0" + b"\0" * 40000 * 4 for _ in range(4))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 40000, 40000, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def deep_layout(depth):
    lines = ["Node name=Cover size=750,1334"]
    lines += ["%sNode name=n%d" % ("  " * level, level) for level in range(1, depth)]
    return ("\n".join(lines) + "\n").encode()


class Case:
    """One row: how to prepare it, what to run and what it is expected to say."""

    def __init__(self, name, kind, prepare=None, flags=(), frames=90, autoplay=False, line=None,
                 fast=False, as_user=False, before="good", check=None, refused=False, env=None, window=False,
                 locale=None):
        self.name, self.kind = name, kind
        self.window = window  # full screen in a window tall enough for the 2x set (under Xvfb)
        self.prepare = prepare or (lambda ctx: None)
        self.flags, self.frames, self.autoplay = list(flags), frames, autoplay
        self.line = re.compile(line) if line else None  # what the log or message must mention
        self.fast, self.as_user = fast, as_user
        self.before = before  # the save the case starts with: "good", "none" or bytes
        self.check = check    # extra judgement of the data directory after the run: ctx -> problem or None
        self.refused = refused  # the program must refuse to run (exit 1), not play on
        self.env = env or {}    # extra environment; a value may name the case's paths: {data}, {base}
        self.locale = locale    # for a locale case: the locale variables it runs with, over none at all


class Context:
    """The paths of one case: its data directory, content root and log."""

    def __init__(self, base, content):
        self.base = base
        self.data = os.path.join(base, "data")
        self.res = os.path.join(base, "res-root")
        self.log = os.path.join(base, "game.log")
        self.content = content
        self.data_flag = self.data
        self.res_copied = False
        self.held = None  # a lock held on the data directory while the case runs

    def save_path(self, suffix=""):
        return os.path.join(self.data, trialkit.SAVE_NAME + suffix)

    def own_content(self):
        """A private content tree of hard links; files are replaced, never written through."""
        if not self.res_copied:
            shutil.copytree(self.content, self.res, copy_function=os.link)
            self.res_copied = True

    def replace(self, relative, data):
        self.own_content()
        path = os.path.join(self.res, relative)
        os.remove(path)
        if data is not None:
            with open(path, "wb") as handle:
                handle.write(data)

    def matching(self, pattern):
        """The content files a pattern names, relative to the content root."""
        return sorted(os.path.relpath(p, self.content) for p in glob.glob(os.path.join(self.content, pattern)))

    def original(self, relative):
        with open(os.path.join(self.content, relative), "rb") as handle:
            return handle.read()


def write(path, data):
    with open(path, "wb") as handle:
        handle.write(data)


def content_cases():
    """Each kind of content file deleted, corrupted and oversized (a pattern takes every file it matches)."""
    kinds = [
        ("layout", "res/Cover.csb", r"Cover\.csb"),
        ("sprite sheet", "res/gametex.plist", r"gametex\.plist"),
        ("picture", "res/ui/logo.png", r"logo\.png"),
        ("bitmap font", "res/font/scoretext.fnt", r"scoretext\.fnt"),
        ("particles", "res/particle/*.plist", r"particle/\w+\.plist"),
        ("armature", "res/animal/animal0.ExportJson", r"animal0\.ExportJson"),
        ("pay data", "res/paydata.xml", r"paydata\.xml"),
        ("shop data", "res/shopdata.xml", r"shopdata\.xml"),
        ("task data", "res/taskdata.xml", r"taskdata\.xml"),
        ("sound", "res/audio/*.mp3", None),
    ]

    def each(pattern, change):
        return lambda c: [c.replace(r, change(c, r)) for r in c.matching(pattern)]

    cases = []
    for kind, pattern, mentioned in kinds:
        cases.append(Case("%s deleted" % kind, "content", each(pattern, lambda c, r: None),
                          frames=600, autoplay=True, line=mentioned))
        cases.append(Case("%s corrupted" % kind, "content",
                          each(pattern, lambda c, r: bytes((b * 7 + 13) % 256 for b in c.original(r))),
                          frames=600, autoplay=True, line=mentioned))
        cases.append(Case("%s oversized" % kind, "content",
                          each(pattern, lambda c, r: c.original(r) + b"\n" + b"\x01" * (16 << 20)),
                          frames=600, autoplay=True))
    cases.append(Case("layout nested 6000 deep", "content", lambda c: c.replace("res/Cover.csb", deep_layout(6000)),
                      frames=120, line=r"Cover\.csb"))
    cases.append(Case("picture claiming 40000 x 40000", "content",
                      lambda c: c.replace("res/ui/logo.png", huge_png()), frames=120, line=r"logo\.png"))
    return cases + two_times_cases()


def two_times_cases():
    """The 2x set damaged, run where it is chosen: it is refused with a line naming the file by its
    path in the set, and the game runs on from the 1x set."""
    def corrupt(c, r):
        return bytes((b * 7 + 13) % 256 for b in c.original(r))

    def deleted_folder(c):
        c.own_content()
        shutil.rmtree(os.path.join(c.res, "x2/res/bk"))

    def x2(name, prepare, mentioned):
        return Case(name, "2x set", prepare, frames=120, line=mentioned, window=True)
    cases = []
    for kind, relative in (("sprite sheet", "res/gametex.plist"), ("picture", "res/ui/logo.png"),
                           ("bitmap font", "res/font/scoretext.fnt"), ("font page", "res/font/scoretext.png")):
        mentioned = re.escape("x2/" + relative)
        cases.append(x2("x2 %s deleted" % kind, lambda c, r=relative: c.replace("x2/" + r, None), mentioned))
        cases.append(x2("x2 %s corrupted" % kind, lambda c, r=relative: c.replace("x2/" + r, corrupt(c, "x2/" + r)),
                        mentioned))
    for kind, relative in (("sheet", "res/gametex.plist"), ("font", "res/font/scoretext.fnt")):
        cases.append(x2("1x %s copied into x2" % kind, lambda c, r=relative: c.replace("x2/" + r, c.original(r)),
                        re.escape("x2/" + relative)))
    cases.append(x2("x2 bk/ deleted", deleted_folder, r"x2/res/bk/"))
    cases.append(x2("x2 set.txt garbage", lambda c: c.replace("x2/set.txt", b"\x00\xffnot a scale\n"),
                    r"x2/set\.txt"))
    return cases


def symlinked_temp(ctx):
    write(os.path.join(ctx.base, "victim"), b"keep me")
    os.symlink(os.path.join(ctx.base, "victim"), ctx.save_path(".tmp"))


def victim_untouched(ctx):
    return None if trialkit.read_text(os.path.join(ctx.base, "victim")) == "keep me" else "wrote through the link"


def unreadable(ctx):
    os.chmod(ctx.data, 0o777)
    os.chmod(ctx.save_path(), 0)


def read_only_dir(ctx):
    os.chmod(ctx.data, 0o555)


def relative_dir(ctx):
    ctx.data = os.path.join(ctx.base, "rel", "data")
    os.makedirs(ctx.data)
    write(ctx.save_path(), encode_save(GOOD_TEXT))
    ctx.data_flag = os.path.join("rel", "data")


def missing_dir(ctx):
    shutil.rmtree(ctx.data)
    ctx.data = os.path.join(ctx.base, "not", "yet", "there")


def dir_is_file(ctx):
    shutil.rmtree(ctx.data)
    write(ctx.data, b"a file")


def replays_dir_linked(ctx):
    os.makedirs(os.path.join(ctx.base, "elsewhere"))
    os.symlink(os.path.join(ctx.base, "elsewhere"), os.path.join(ctx.data, "replays"))


def nothing_elsewhere(ctx):
    written = os.listdir(os.path.join(ctx.base, "elsewhere"))
    return "wrote through the replays link: %s" % ", ".join(written) if written else None


def best_replay(make):
    def prepare(ctx):
        os.makedirs(os.path.join(ctx.data, "replays"))
        make(os.path.join(ctx.data, "replays", "best.replay"))
    return prepare


def best_replaced(ctx):
    """None when the game's end put a replay file in place of what was there."""
    path = os.path.join(ctx.data, "replays", "best.replay")
    return None if os.path.isfile(path) and not os.path.islink(path) else "best.replay was not replaced"


def replay_flag(make, name="given.replay"):
    """Prepares the file handed to --replay (in the case's own directory)."""
    def prepare(ctx):
        make(os.path.join(ctx.base, name))
    return prepare


def oversized(path):
    with open(path, "wb") as handle:
        handle.truncate(200 << 20)  # sparse: no disk, but more than any replay may hold


def another_copy(ctx):
    """Holds the data directory's lock as a running copy does, and notes what is there."""
    ctx.held = open(os.path.join(ctx.data, "threeboards.lock"), "a")
    fcntl.flock(ctx.held, fcntl.LOCK_EX | fcntl.LOCK_NB)
    ctx.files_before = directory_state(ctx.data)


def directory_state(top):
    found = {}
    for here, _, names in os.walk(top):
        for name in names:
            info = os.lstat(os.path.join(here, name))
            found[os.path.relpath(os.path.join(here, name), top)] = (info.st_ino, info.st_size, info.st_mtime_ns)
    return found


def nothing_written(ctx):
    after = directory_state(ctx.data)
    changed = sorted(n for n in set(after) | set(ctx.files_before) if after.get(n) != ctx.files_before.get(n))
    return "wrote in a directory another copy holds: %s" % ", ".join(changed) if changed else None


def data_file_in_env(ctx):
    shutil.rmtree(ctx.data)
    write(ctx.data, b"a file")
    ctx.data_flag = None


def save_cases():
    good = encode_save(GOOD_TEXT)
    return [
        Case("save valid (control)", "save", fast=True),
        Case("no save yet", "save", before="none", fast=True),
        Case("save empty", "save", before=b"", fast=True),
        Case("save corrupt text", "save", before=b"this is not base64 at all!", line="savedata", fast=True),
        Case("save truncated", "save", before=good[:len(good) // 2 - 1], line="savedata", fast=True),
        Case("save binary", "save", before=bytes(range(256)) * 16, line="savedata", fast=True),
        Case("save huge (64 MiB)", "save", before=b"QUFB" * (16 << 20), line="savedata"),
        Case("save with leading white space", "save", before=b"  \n" + good, fast=True),
        Case("save with a NUL inside", "save", before=encode_save("0:5;\0" + GOOD_TEXT[4:]), fast=True),
        Case("save without its NUL", "save", before=base64.b64encode(GOOD_TEXT.encode()), fast=True),
        Case("save is a directory", "save", before="dir", line="savedata", fast=True),
        Case("save unreadable", "save", unreadable, as_user=True, line="savedata", fast=True),
        Case("temporary save is a symlink", "save", symlinked_temp, fast=True, check=victim_untouched),
        Case("gold at its limit", "save", before=encode_save(GOOD_TEXT.replace("0:123;", "0:2147483647;")),
             frames=2400, autoplay=True, check=lambda c: gold_kept(c, 2147483647)),
        Case("data dir read-only", "data dir", read_only_dir, as_user=True, line="savedata", fast=True),
        Case("data dir relative", "data dir", relative_dir, fast=True),
        Case("data dir missing (made)", "data dir", missing_dir, before="none", fast=True),
        Case("data dir is a file", "data dir", dir_is_file, before="none", line="data directory", fast=True),
        Case("data dir env names a file", "data dir", data_file_in_env, before="none", line="data directory",
             fast=True, refused=True, env={"THREEBOARDS_DATA_DIR": "{data}"}),
        Case("data dir held by another copy", "data dir", another_copy, frames=12000, autoplay=True,
             flags=["--games", "1"], before="none", line="another copy", fast=True, check=nothing_written),
    ]


def replay_cases():
    def given(name, make, line, fast=True):
        return Case("replay file %s" % name, "replay", replay_flag(make), flags=["--replay", "{base}/given.replay"],
                    line=line, fast=fast, refused=True)
    # One self-played game from a fresh start (about 7500 frames), which keeps its replays as it ends.
    game = dict(frames=12000, autoplay=True, flags=["--games", "1"], before="none")
    return [
        given("is a directory", os.makedirs, "directory"),
        given("is a pipe", os.mkfifo, "pipe"),
        given("links to /dev/zero", lambda p: os.symlink("/dev/zero", p), "link"),
        given("oversized (200 MiB)", oversized, "too large"),
        Case("replays/ is a link", "replay", replays_dir_linked, line="replays", check=nothing_elsewhere, fast=True,
             **game),
        Case("best.replay is a directory", "replay", best_replay(os.makedirs), line="best.replay", fast=True, **game),
        Case("best.replay is a pipe", "replay", best_replay(os.mkfifo), check=best_replaced, **game),
        Case("best.replay links to /dev/zero", "replay", best_replay(lambda p: os.symlink("/dev/zero", p)),
             check=best_replaced, **game),
    ]


MAX_GOLD = 999999999  # the most gold a save holds; more is brought down to it


def gold_kept(ctx, start):
    """None when the gold neither wrapped nor fell below what the player had (or the cap)."""
    text = decode_loose(open(ctx.save_path(), "rb").read()) if os.path.isfile(ctx.save_path()) else None
    gold = int(entries(text).get("0", "0") or 0)
    return None if gold >= min(start, MAX_GOLD) else "gold went from %d to %d" % (start, gold)


def flag_cases():
    def flags(name, given, line=None):
        return Case("flags: %s" % name, "flags", flags=given, line=line, fast=True)
    return [
        flags("unknown option", ["--no-such-flag"], "unknown option"),
        flags("--frames 0", ["--frames", "0"], "positive whole number"),
        flags("--frames not a number", ["--frames", "ten"], "positive whole number"),
        flags("--seed not a number", ["--seed", "x"], "whole number"),
        flags("--games 0", ["--autoplay", "--games", "0"], "games"),
        flags("--every without --screenshot", ["--every", "5"], "--screenshot"),
        flags("--res missing", ["--res", "/nonexistent/res-root"], "content root"),
        flags("--log in a missing directory", ["--log", "/nonexistent/dir/game.log"], "log file"),
        flags("--screenshot under a file", ["--screenshot", "/dev/null/shots"], "screenshot"),
        flags("value missing", ["--data-dir"], "needs a value"),
    ]


LOCALES = ("de_DE.UTF-8", "tr_TR.UTF-8")  # a comma for the decimal point in both; Turkish cases "I" apart
WHOLE_GAME_FRAMES = 40000  # far more than the seeded game takes (about 7300): a game that never ends is cut


def locale_cases():
    """A whole seeded game under each way a comma-decimal locale reaches the program."""
    def case(name, env, fast=False):
        return Case("locale: %s" % name, "locale", flags=["--games", "1", "--frame-stats", "frames.txt"],
                    frames=WHOLE_GAME_FRAMES, autoplay=True, fast=fast, locale=env, check=same_game_as_in_c)
    return [
        case("LC_ALL=de_DE.UTF-8", {"LC_ALL": "de_DE.UTF-8"}, fast=True),
        case("LC_ALL=tr_TR.UTF-8", {"LC_ALL": "tr_TR.UTF-8"}),
        case("LANG=de_DE.UTF-8 alone", {"LANG": "de_DE.UTF-8"}),
        case("LC_NUMERIC=de_DE.UTF-8 alone", {"LC_NUMERIC": "de_DE.UTF-8"}),
    ]


class LocaleRuns:
    """The locales the locale cases need, made once, and each tree's game in the C locale."""

    def __init__(self, workspace):
        self.workspace = workspace
        self.folder = workspace.sub("locales")
        self.lock = threading.Lock()
        self.made = None      # (skip, error) once tried
        self.controls = {}    # tree -> (problem, record)
        self.tree_locks = {}

    def locales(self):
        with self.lock:
            if self.made is None:
                self.made = trialkit.make_locales(self.folder, LOCALES)
            return self.made

    def control(self, case, tree, args):
        """The record of `case`'s game in the C locale in `tree` (run once), or why there is none."""
        with self.lock:
            tree_lock = self.tree_locks.setdefault(tree, threading.Lock())
        with tree_lock:
            if tree not in self.controls:
                ctx = Context(self.workspace.sub("%s-locale-control" % os.path.basename(tree)), args.content)
                os.makedirs(ctx.data)
                write(ctx.save_path(), encode_save(GOOD_TEXT))
                env = trialkit.without_locale(trialkit.quiet_env({"TZ": night_zone()}))
                code, out, err = trialkit.run_bounded(game_argv(case, tree, ctx), env, args.case_seconds, ctx.base)
                problem = None if code == 0 else "the C-locale game itself failed (exit %s)" % code
                self.controls[tree] = (problem, game_record(ctx))
            return self.controls[tree]


def game_record(ctx):
    """What a game leaves to compare: its log lines (but the memory figures, the start-up time and the
    language shown, which follows the system's and is display only), save, replay and events."""
    def data(relative):
        path = os.path.join(ctx.data, relative)
        return open(path, "rb").read() if os.path.isfile(path) else None
    events = trialkit.read_text(os.path.join(ctx.data, "events.log")).splitlines()
    return {
        "log lines": [line for line in trialkit.read_text(ctx.log).splitlines()
                      if "rss-kib" not in line and not line.startswith("INFO Languages: showing")
                      and not line.startswith("INFO platform: first frame shown")],
        "events": [line.split(" ", 1)[-1] for line in events],  # less the time of each
        "save": data(trialkit.SAVE_NAME),
        "replay": data(os.path.join("replays", "last.replay")),
        "frame stats": trialkit.read_text(os.path.join(ctx.base, "frames.txt")).splitlines(),
    }


FRAME_STAT = re.compile(r"^[a-z0-9.-]+ \d+(\.\d+)?$")


def same_game_as_in_c(ctx):
    """None when the game in the case's locale is the C locale's, else the first difference."""
    problem, control = ctx.locale_runs.control(ctx.case, ctx.tree, ctx.args)
    if problem:
        return problem
    mine = game_record(ctx)
    if not any(" over with " in line for line in control["log lines"]):
        return "the C-locale game did not end"
    for what in ("log lines", "events"):
        for index, (got, want) in enumerate(itertools.zip_longest(mine[what], control[what])):
            if got != want:
                return "%s differ from the C locale's at %d: %r, not %r" % (what, index + 1, got, want)
    for what in ("save", "replay"):
        if mine[what] != control[what]:
            return "the %s is not the C locale's" % what
    odd = [line for line in mine["frame stats"] if not FRAME_STAT.match(line)]
    if not mine["frame stats"] or odd:
        return "frame stats not in the C locale's form: %r" % (odd[:1] or "none written")
    return None


def all_cases():
    return save_cases() + replay_cases() + flag_cases() + content_cases() + locale_cases()


def run_case(case, tree, args, workspace, index):
    ctx = Context(workspace.sub("%s-%03d" % (os.path.basename(tree), index)), args.content)
    os.makedirs(ctx.data)
    if case.before == "dir":
        os.makedirs(ctx.save_path())
    elif isinstance(case.before, bytes):
        write(ctx.save_path(), case.before)
    elif case.before == "good":
        write(ctx.save_path(), encode_save(GOOD_TEXT))
    case.prepare(ctx)
    before = snapshot(ctx)
    env = trialkit.quiet_env(dict({"TZ": night_zone()},
                                  **{name: value.format(data=ctx.data, base=ctx.base) for name, value in case.env.items()}))
    if case.window:
        if not shutil.which("xvfb-run"):
            return skipped(case, "no Xvfb on this machine")
        env.pop("SDL_VIDEODRIVER")
    if case.locale is not None:
        skip, error = args.locale_runs.locales()
        if skip or error:
            return {"case": case.name, "exit": "-", "crash": False, "outcome": "-", "line": "", "before": before[0],
                    "after": "kept", "verdict": "skip" if skip else "FAIL", "why": skip or error}
        env = dict(trialkit.without_locale(env), LOCPATH=args.locale_runs.folder, **case.locale)
        ctx.case, ctx.tree, ctx.args, ctx.locale_runs = case, tree, args, args.locale_runs

    argv = game_argv(case, tree, ctx)
    if case.as_user and os.getuid() == 0:
        # Permissions mean nothing to root: the case runs as nobody.
        for top, dirs, files in os.walk(ctx.base):
            for name in dirs:
                os.chmod(os.path.join(top, name), os.stat(os.path.join(top, name)).st_mode | 0o005)
        os.chmod(ctx.base, 0o777)
        os.chmod(workspace.path, 0o711)
        argv = UNPRIVILEGED + argv
    if case.window:
        argv = ["xvfb-run", "-a", "-s", "-screen 0 1600x1400x24"] + argv
    code, out, err = trialkit.run_bounded(argv, env, args.case_seconds, ctx.base)
    if ctx.held:
        ctx.held.close()
    return judge(case, ctx, before, code, out + err)


def skipped(case, why):
    return {"case": case.name, "exit": None, "crash": False, "outcome": "-", "line": "", "before": case.before,
            "after": "-", "verdict": "skip", "why": why}


def game_argv(case, tree, ctx):
    argv = [trialkit.program_in(tree), "--fullscreen" if case.window else "--headless", "--frames", str(case.frames),
            "--log", ctx.log]
    if ctx.data_flag is not None:
        argv += ["--data-dir", ctx.data_flag]
    if case.autoplay:
        argv += ["--autoplay", "--seed", "3"]
    if ctx.res_copied:
        argv += ["--res", ctx.res]
    return argv + [flag.format(data=ctx.data, base=ctx.base) for flag in case.flags]


def night_zone():
    """A time zone where it is 22:00 now: the night scene loads the same content on every run."""
    offset = (time.gmtime().tm_hour - 22) % 24
    return "TRIAL%+d" % (offset if offset <= 12 else offset - 24)


def snapshot(ctx):
    """The save as the case starts: its entries, or its bytes when it does not decode."""
    path = ctx.save_path()
    if os.path.isdir(path):
        return ("dir", None)
    if not os.path.isfile(path):
        return ("none", None)
    try:
        raw = open(path, "rb").read()
    except OSError:
        os.chmod(path, 0o600)
        raw = open(path, "rb").read()
        os.chmod(path, 0)
    if not raw:
        return ("none", None)
    text = decode_loose(raw)
    return ("good", entries(text)) if text and entries(text) else ("bytes", raw)


def save_lost(ctx, before):
    """What became of the save the case started with: None when it is still there."""
    kind, value = before
    if kind == "none":
        return None
    if kind == "dir":
        return None if os.path.isdir(ctx.save_path()) else "the directory in its place went"
    for suffix in ("", ".bad"):
        path = ctx.save_path(suffix)
        try:
            if os.path.isdir(path) and not os.path.islink(path):
                continue
            os.chmod(path, 0o600)
            raw = open(path, "rb").read()
        except OSError:
            continue
        if kind == "bytes" and raw == value:
            return None
        if kind == "good":
            after = entries(decode_loose(raw))
            if all(key in after for key in value):
                return None
    return "the save it started with is gone"


def judge(case, ctx, before, code, output):
    crashed = code is None or code < 0 or any(sign in output for sign in CRASH_SIGNS)
    said = [l for l in output.splitlines() if CLEAR_LINE.match(l) or (code not in (0, None) and l.strip())]
    mentioned = [l for l in said if not case.line or case.line.search(l)]
    problems = []
    if code is None:
        problems.append("hung (cut off)")
    elif crashed:
        problems.append("crashed (exit %s)" % code)
    elif case.line and not mentioned:
        problems.append("no clear line about it")
    elif case.refused and code != 1:
        problems.append("played on (exit %s) instead of refusing" % code)
    lost = save_lost(ctx, before)
    if lost:
        problems.append(lost)
    if case.check and not crashed:
        extra = case.check(ctx)
        if extra:
            problems.append(extra)
    passed = not problems
    verdict = "pass" if passed else "FAIL"
    outcome = "refused" if code not in (0, None) and not crashed else ("ran on" if code == 0 else "-")
    # The line shown: the first error about the case, else the first line said at all.
    shown = sorted(mentioned or said or [""], key=lambda l: not l.startswith("ERROR"))
    first = shown[0][:70]
    return {
        "case": case.name, "exit": code, "crash": crashed, "outcome": outcome, "line": first,
        "before": before[0], "after": "lost" if lost else "kept", "verdict": verdict,
        "why": "; ".join(problems),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--trees", default="build-release,build-asan",
                        help="comma-separated build trees to run in (default build-release,build-asan)")
    parser.add_argument("--fast", action="store_true", help="only the quick rows (save files, data dirs, flags)")
    parser.add_argument("--only", default="", help="only cases whose name holds this text")
    parser.add_argument("--jobs", type=int, default=3, help="cases run side by side (default 3)")
    parser.add_argument("--case-seconds", type=float, default=240.0, help="longest one case may run (default 240)")
    parser.add_argument("--list", action="store_true", help="list the cases and stop")
    args = parser.parse_args()
    cases = [c for c in all_cases() if (not args.fast or c.fast) and args.only in c.name]
    if args.list:
        for case in cases:
            print("%-10s %-36s %s" % (case.kind, case.name, "fast" if case.fast else ""))
        return 0
    trees = [t for t in args.trees.split(",") if t]
    for tree in trees:
        if not os.access(trialkit.program_in(tree), os.X_OK):
            parser.error("no program in %s (build the tree first)" % tree)
    args.content = os.path.join(trialkit.ROOT, trees[0], "res-root")
    if args.jobs < 1:
        parser.error("--jobs must be at least 1")

    verdicts = {}
    started = time.monotonic()
    with trialkit.Workspace("bad-input") as workspace:
        args.locale_runs = LocaleRuns(workspace)
        for tree in trees:
            print("== %s: %d cases" % (tree, len(cases)))
            print("%-36s %-5s %-6s %-8s %-6s %-5s %-10s %s" % ("case", "exit", "crash", "outcome", "save", "after",
                                                                "verdict", "line / why"))
            with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
                futures = [pool.submit(run_case, case, tree, args, workspace, i) for i, case in enumerate(cases)]
                for future in futures:
                    row = future.result()
                    verdicts[row["verdict"]] = verdicts.get(row["verdict"], 0) + 1
                    print("%-36s %-5s %-6s %-8s %-6s %-5s %-10s %s" % (
                        row["case"][:36], row["exit"], "yes" if row["crash"] else "no", row["outcome"],
                        row["before"], row["after"], row["verdict"], row["why"] or row["line"]))
                    sys.stdout.flush()
    print("bad input: " + ", ".join("%s %d" % item for item in sorted(verdicts.items()))
          + "; took %.0f s" % (time.monotonic() - started))
    return 1 if verdicts.get("FAIL") else 0


if __name__ == "__main__":
    sys.exit(main())
