#!/usr/bin/env python3
"""Writes the manual page threeboards.6 from the program's own --help table, so both list the same flags.

usage: manpage.py PROGRAM OUTPUT
"""
import re
import subprocess
import sys


def roff(text):
    """Escapes text for a roff line: backslashes, leading dots and quotes, and dashes."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text[:1] in (".", "'") else text


def flags(usage):
    """The (flag, help) pairs of the usage text's option lines."""
    pairs = []
    for line in usage.splitlines():
        match = re.match(r"^  (--\S+(?: \S+)?)\s{2,}(.*)$", line) or re.match(r"^  (--\S+(?: [A-Z]+)?) (.*)$", line)
        if match:
            pairs.append((match.group(1), match.group(2).strip()))
    return pairs


def page(version, pairs):
    out = [
        f'.TH THREEBOARDS 6 "" "threeboards {version}" "Games"',
        ".SH NAME",
        "threeboards \\- a basketball\\-throwing game with three backboards",
        ".SH SYNOPSIS",
        ".B threeboards",
        "[\\fIoptions\\fR]",
        ".SH DESCRIPTION",
        "Drag from the ball and let go: it flies under real physics, bounces off three backboards, rims "
        "and the ground, and scores when it drops through a net. Goals add score, seconds and gold; "
        "goals in a row build combos; wind pushes the ball.",
        ".PP",
        "Escape goes back: it closes the popup shown, resumes from the pause screen, pauses a game and asks "
        "before leaving on the cover. F11 or Alt+Enter toggles full screen.",
        ".SH OPTIONS",
    ]
    for flag, help_text in pairs:
        name, _, value = flag.partition(" ")
        out.append(".TP")
        out.append(f"\\fB{roff(name)}\\fR" + (f" \\fI{roff(value)}\\fR" if value else ""))
        out.append(roff(help_text))
    out += [
        ".SH FILES",
        ".TP",
        ".I $XDG_DATA_HOME/threeboards/",
        "The writable directory (else \\fI~/.local/share/threeboards/\\fR, or \\fB$THREEBOARDS_DATA_DIR\\fR): "
        "the save \\fIsavedata\\fR, the replays, the event log and share pictures. Removing the package leaves it.",
        ".TP",
        ".I /usr/share/games/threeboards/",
        "The game's content.",
    ]
    return "\n".join(out) + "\n"


def main():
    program, output = sys.argv[1], sys.argv[2]
    version = subprocess.run([program, "--version"], check=True, capture_output=True, text=True).stdout.split()[-1]
    usage = subprocess.run([program, "--help"], check=True, capture_output=True, text=True).stdout
    pairs = flags(usage)
    if not pairs:
        sys.exit(f"manpage: no options found in the output of {program} --help")
    with open(output, "w", encoding="utf-8") as f:
        f.write(page(version, pairs))


if __name__ == "__main__":
    main()
