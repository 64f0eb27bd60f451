#!/usr/bin/env python3
"""System calls the desktop loop makes per frame in a real window, against a bare SDL loop.

Runs the program under Xvfb and strace twice (a short and a long run) and takes the difference, so
start-up and shut-down cancel out; the bare loop is a tiny SDL program that presents one window at
60 Hz with one SDL_WaitEventTimeout per frame. Prints calls per frame of both and their ratio.

usage: syscalls_per_frame.py PROGRAM [--renderer software] [--frames 300]
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

BARE_LOOP = r"""
#include <SDL.h>
int main(int argc, char** argv) {
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 480, 800, 0);
  SDL_Surface* s = SDL_GetWindowSurface(w);
  const int frames = atoi(argv[1]);
  Uint64 next = SDL_GetTicks64();
  for (int i = 0; i < frames; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {}
    SDL_FillRect(s, NULL, SDL_MapRGB(s->format, i & 255, 0, 0));
    SDL_UpdateWindowSurface(w);
    next += 16;
    Uint64 now = SDL_GetTicks64();
    if (next > now) SDL_WaitEventTimeout(NULL, (int)(next - now));
  }
  SDL_Quit();
  return 0;
}
"""


def count_calls(command, env):
    with tempfile.NamedTemporaryFile(suffix=".txt") as out:
        subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "strace", "-f", "-c", "-o", out.name]
                       + command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
        for line in open(out.name):
            if line.rstrip().endswith("total"):
                return int(line.split()[3])
    sys.exit("syscalls: strace printed no total")


def per_frame(make_command, frames, env):
    short, long = frames, 3 * frames
    return (count_calls(make_command(long), env) - count_calls(make_command(short), env)) / (long - short)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--renderer", default="software")
    parser.add_argument("--frames", type=int, default=300)
    args = parser.parse_args()
    for tool in ("xvfb-run", "strace", "cc"):
        if not shutil.which(tool):
            sys.exit("syscalls: needs %s" % tool)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    scratch = tempfile.mkdtemp(prefix="threeboards-syscalls-")
    try:
        bare = os.path.join(scratch, "bare")
        cflags = subprocess.run(["sdl2-config", "--cflags", "--libs"], capture_output=True, text=True).stdout.split()
        source = os.path.join(scratch, "bare.c")
        open(source, "w").write(BARE_LOOP)
        subprocess.run(["cc", "-O2", source, "-o", bare] + cflags, check=True)
        data = os.path.join(scratch, "data")
        ours = per_frame(lambda n: [args.program, "--renderer", args.renderer, "--frames", str(n), "--data-dir", data],
                         args.frames, env)
        plain = per_frame(lambda n: [bare, str(n)], args.frames, env)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("system calls per frame: ours %.1f, bare SDL loop %.1f, ratio %.2f (goal: ours <= 10)" % (ours, plain, ours / plain))


if __name__ == "__main__":
    main()
