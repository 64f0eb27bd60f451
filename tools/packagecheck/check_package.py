#!/usr/bin/env python3
"""Builds the desktop package and the portable archive and checks them as a player would get them.

Checks: lintian (no error), the desktop entry and AppStream metadata, the file list, no build-machine
path inside the program; then a seeded self-played game from the unpacked package and from the
unpacked archive, each from an unrelated working directory with no Java, scoring what the build
tree's program scores; where it runs as root, an install with apt-get and a removal that leaves the
player's save alone.

usage: check_package.py [--tree build-release] [--seed 3]
"""
import argparse
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCORE = re.compile(r"game 1 over with (\d+) points")
REQUIRED = (
    "usr/games/threeboards",
    "usr/share/games/threeboards/res",
    "usr/share/games/threeboards/x2/res",
    "usr/share/applications/threeboards.desktop",
    "usr/share/metainfo/com.threeboards.game.metainfo.xml",
    "usr/share/icons/hicolor/scalable/apps/threeboards.svg",
    "usr/share/icons/hicolor/48x48/apps/threeboards.png",
    "usr/share/icons/hicolor/256x256/apps/threeboards.png",
    "usr/share/man/man6/threeboards.6.gz",
    "usr/share/doc/threeboards/copyright",
    "usr/share/doc/threeboards/changelog.gz",
)

failures = []


def check(ok, what):
    print("%-4s %s" % ("ok" if ok else "FAIL", what))
    if not ok:
        failures.append(what)


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, errors="replace", **kw)


def player_env(home):
    """A player's environment: no Java, no library path, no log server, a home of its own."""
    env = {k: v for k, v in os.environ.items()
           if not k.startswith(("JAVA", "LD_", "THREEBOARDS_", "XDG_", "ASAN", "LSAN", "UBSAN"))}
    env.update(HOME=home, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    return env


def play(program, scratch, seed, label, java_allowed=False):
    """Plays one seeded game headless from a fresh home in the scratch directory; returns (score, home)."""
    home = tempfile.mkdtemp(prefix="home-", dir=scratch)
    result = run([program, "--headless", "--autoplay", "--games", "1", "--seed", str(seed)],
                 cwd=home, env=player_env(home), timeout=300)
    log = result.stdout + result.stderr
    found = SCORE.search(log)
    check(result.returncode == 0 and found is not None, "%s: a seeded game plays to its end" % label)
    if not java_allowed:
        check("Java VM started" not in log, "%s: no Java VM started" % label)
    return (int(found.group(1)) if found else None), home


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tree", default="build-release", help="the build tree to package from")
    parser.add_argument("--seed", type=int, default=3)
    args = parser.parse_args()
    tree = os.path.join(ROOT, args.tree)
    scratch = tempfile.mkdtemp(prefix="threeboards-package-")
    try:
        dist = os.path.join(scratch, "dist")
        built = run([os.path.join(ROOT, "scripts", "package.sh"), "--build-dir", tree, "--out", dist])
        check(built.returncode == 0, "package.sh builds both outputs")
        if built.returncode != 0:
            print(built.stdout[-2000:], built.stderr[-2000:])
            return 1
        deb = glob.glob(os.path.join(dist, "threeboards_*.deb"))[0]
        archive = glob.glob(os.path.join(dist, "threeboards-*-linux-*.tar.gz"))[0]

        lint = run(["lintian", "--no-tag-display-limit", deb])
        errors = [line for line in lint.stdout.splitlines() if line.startswith("E:")]
        check(lint.returncode == 0 and not errors, "lintian reports no error" + "".join("\n     " + e for e in errors))

        unpacked = os.path.join(scratch, "deb-root")
        check(run(["dpkg-deb", "-x", deb, unpacked]).returncode == 0, "dpkg-deb unpacks the package")
        for path in REQUIRED:
            check(os.path.exists(os.path.join(unpacked, path)), "the package holds " + path)
        check(not glob.glob(os.path.join(unpacked, "**", "*.jar"), recursive=True), "the package ships no Java")
        depends = run(["dpkg-deb", "-f", deb, "Depends"]).stdout
        check("libsdl2-2.0-0" in depends and "jre" not in depends and "java" not in depends,
              "Depends names the libraries and no Java runtime")
        desktop = os.path.join(unpacked, "usr/share/applications/threeboards.desktop")
        check(run(["desktop-file-validate", desktop]).returncode == 0, "desktop-file-validate accepts the entry")
        metainfo = os.path.join(unpacked, "usr/share/metainfo/com.threeboards.game.metainfo.xml")
        check(run(["appstreamcli", "validate", "--no-net", metainfo]).returncode == 0,
              "appstreamcli accepts the metadata")
        installed = os.path.join(unpacked, "usr/games/threeboards")
        text = run(["strings", installed]).stdout
        check(ROOT not in text and tree not in text, "no build-machine path inside the program")

        portable = os.path.join(scratch, "portable")
        os.makedirs(portable)
        check(run(["tar", "-xzf", archive, "-C", portable]).returncode == 0, "the archive unpacks")
        portable_program = glob.glob(os.path.join(portable, "*", "threeboards"))[0]

        lonely = os.path.join(scratch, "lonely")
        os.makedirs(lonely)
        shutil.copy(installed, lonely)
        missing = run([os.path.join(lonely, "threeboards"), "--headless", "--frames", "1"], cwd=unpacked,
                      env=player_env(scratch))
        check(missing.returncode == 1 and "content is missing: looked in " + lonely in missing.stderr,
              "without its content the program says where it looked")

        expected, _ = play(os.path.join(tree, "desktop", "threeboards"), scratch, args.seed, "build tree",
                           java_allowed=True)
        for program, label in ((installed, "unpacked package"), (portable_program, "unpacked archive")):
            score, _ = play(program, scratch, args.seed, label)
            check(score is not None and score == expected,
                  "%s: seed %d scores %s, as the build tree's %s" % (label, args.seed, score, expected))

        if os.geteuid() != 0 or not shutil.which("apt-get"):
            print("skip apt-get install and removal: needs root")
        else:
            install = run(["apt-get", "install", "-y", "-q", "--no-install-recommends", deb],
                          env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
            check(install.returncode == 0, "apt-get installs the package")
            if install.returncode == 0:
                score, home = play("/usr/games/threeboards", scratch, args.seed, "installed")
                check(score == expected, "installed: seed %d scores %s" % (args.seed, score))
                save = os.path.join(home, ".local", "share", "threeboards", "savedata")
                check(os.path.isfile(save), "installed: the save is in the player's data directory")
                removed = run(["apt-get", "purge", "-y", "-q", "threeboards"],
                              env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
                check(removed.returncode == 0 and not os.path.exists("/usr/share/games/threeboards"),
                      "apt-get purge removes the game")
                check(os.path.isfile(save), "removal leaves the player's save")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("package check: %d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
