"""Shared pieces of the trial tools: finding the program, running it bounded, reading its save.

Every run gets a fresh data directory, a log copy and a deadline; nothing outlives a trial.
"""

import base64
import binascii
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SAVE_NAME = "savedata"
DEFAULT_KEYS = (4, 5, 201, 301, 302, 303, 304)
ENTRY = re.compile(r"(-?\d+):([^:;\s]+);")
SAVE_LINE = re.compile(r"^INFO PlayerData: Save 'savedata' Data: (\S*)$")
LOAD_LINE = re.compile(r"^INFO PlayerData: Load 'savedata' Data: (\S*)$")


def program_in(tree):
    """The desktop program of a build tree (a name under the project root or a path)."""
    path = tree if os.path.isabs(tree) else os.path.join(ROOT, tree)
    return os.path.join(path, "desktop", "threeboards")


def sanitizer_env(env=None):
    """The sanitizer options the project's tests use (the JVM needs SIGSEGV for itself)."""
    env = dict(os.environ if env is None else env)
    env.setdefault("ASAN_OPTIONS", "detect_leaks=1:handle_segv=0:allow_user_segv_handler=1")
    env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    env.setdefault("LSAN_OPTIONS", "suppressions=%s:print_suppressions=0"
                   % os.path.join(ROOT, "tests", "support", "lsan.supp"))
    return env


def quiet_env(extra=None):
    """A headless environment with no log server unless one is given."""
    env = sanitizer_env()
    env["SDL_VIDEODRIVER"] = "offscreen"
    env["SDL_AUDIODRIVER"] = "dummy"
    for name in ("THREEBOARDS_LOG_URL", "THREEBOARDS_LOG_PARAMS", "THREEBOARDS_LOG_KEY",
                 "THREEBOARDS_DATA_DIR", "THREEBOARDS_DEBUG"):
        env.pop(name, None)
    env.update(extra or {})
    return env


class Workspace:
    """A temporary directory removed at the end, whatever happens."""

    def __init__(self, prefix):
        self.path = tempfile.mkdtemp(prefix="threeboards-%s-" % prefix)
        # A tool stopped with SIGTERM still stops its games and removes its directory.
        signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))

    def __enter__(self):
        return self

    def __exit__(self, *_):
        # Directories a case made read-only must become writable again to be removed.
        for top, dirs, _files in os.walk(self.path):
            for name in dirs:
                try:
                    os.chmod(os.path.join(top, name), 0o755)
                except OSError:
                    pass
        shutil.rmtree(self.path, ignore_errors=True)

    def sub(self, *parts):
        return os.path.join(self.path, *parts)


def start(argv, env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=None):
    """Starts a program in its own process group, so it and its children stop together."""
    return subprocess.Popen(argv, env=env, stdout=stdout, stderr=stderr, stdin=subprocess.DEVNULL,
                            start_new_session=True, cwd=cwd)


def stop(process, sig=signal.SIGKILL):
    """Sends `sig` to the process group of `process` and reaps it."""
    if process.poll() is None:
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            pass
    try:
        process.wait(timeout=30)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()


def run_bounded(argv, env, seconds, cwd=None):
    """Runs to the end or to `seconds`; returns (exit code or None when cut off, stdout, stderr)."""
    process = start(argv, env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, cwd=cwd)
    try:
        out, err = process.communicate(timeout=seconds)
        return process.returncode, out.decode("utf-8", "replace"), err.decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        stop(process)
        out, err = process.communicate()
        return None, out.decode("utf-8", "replace"), err.decode("utf-8", "replace")
    finally:
        stop(process)


def without_locale(env):
    """`env` without the variables that choose a locale (LANG, LANGUAGE, LC_*): the C locale."""
    return {k: v for k, v in env.items() if k not in ("LANG", "LANGUAGE", "LOCPATH") and not k.startswith("LC_")}


def make_locales(folder, names):
    """Compiles locales ("de_DE.UTF-8") into `folder` with localedef, for LOCPATH (no root needed).

    Returns (skip, error): skip says why there is nothing to do it with (no localedef on the
    machine), error why localedef could not make one (the sources of Debian's locales package are
    missing, say); both None when every locale is there.
    """
    if shutil.which("localedef") is None:
        return "no localedef on this machine (Debian's libc-bin)", None
    os.makedirs(folder, exist_ok=True)
    for name in names:
        language, _, charmap = name.partition(".")
        target = os.path.join(folder, name)
        if os.path.isfile(os.path.join(target, "LC_NUMERIC")):
            continue
        made = subprocess.run(["localedef", "-c", "-i", language, "-f", charmap or "UTF-8", target],
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        if not os.path.isfile(os.path.join(target, "LC_NUMERIC")):
            said = made.stdout.decode("utf-8", "replace").strip().splitlines()
            return None, "localedef could not make %s (%s)" % (name, said[-1] if said else "exit %d" % made.returncode)
    return None, None


def read_text(path):
    try:
        with open(path, "rb") as handle:
            return handle.read().decode("utf-8", "replace")
    except OSError:
        return ""


def logged_saves(log_text):
    """The entry texts of every save the log reports, in order."""
    return [m.group(1) for m in map(SAVE_LINE.match, log_text.splitlines()) if m]


def logged_load(log_text):
    """The entry text the log reports as loaded, or None when nothing was loaded."""
    for line in log_text.splitlines():
        match = LOAD_LINE.match(line)
        if match:
            return match.group(1)
    return None


def strict_decode(data):
    """The entry text of a save file's bytes, or raises ValueError saying what is wrong.

    Strict: one line of standard Base64 with padding and nothing else, decoding to entry text
    and one final NUL, entries "key:value;" with ascending keys, every default key present.
    """
    try:
        raw = base64.b64decode(data, validate=True)
    except (binascii.Error, ValueError) as error:
        raise ValueError("not Base64: %s" % error)
    if base64.b64encode(raw) != data:
        raise ValueError("Base64 not in its one canonical form")
    if not raw.endswith(b"\0") or b"\0" in raw[:-1]:
        raise ValueError("no single NUL at the end")
    text = raw[:-1].decode("ascii", "strict")
    keys = []
    at = 0
    while at < len(text):
        match = ENTRY.match(text, at)
        if not match:
            raise ValueError("malformed entry at %d" % at)
        keys.append(int(match.group(1)))
        at = match.end()
    if keys != sorted(set(keys)):
        raise ValueError("keys not strictly ascending")
    missing = [key for key in DEFAULT_KEYS if key not in keys]
    if missing:
        raise ValueError("default keys missing: %s" % missing)
    return text


def rss_kib(pid):
    """Resident memory of a live process in KiB (0 when gone)."""
    for line in read_text("/proc/%d/status" % pid).splitlines():
        if line.startswith("VmRSS:"):
            return int(line.split()[1])
    return 0


def wait_for(predicate, seconds, step=0.05):
    """Polls `predicate` until it is true or `seconds` pass; returns its last value."""
    deadline = time.monotonic() + seconds
    while True:
        value = predicate()
        if value or time.monotonic() >= deadline:
            return value
        time.sleep(step)
