#!/usr/bin/python3
"""Builds one stage of the game's content tree from assets/ into <out>/res.

usage: build_content.py STAGE --assets DIR --out DIR --stamp FILE

Every stage writes the same bytes for the same sources, records the files it wrote in its stamp
and deletes files it wrote last time that it no longer makes."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from content import stages  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("stage", choices=sorted(stages.STAGES))
    ap.add_argument("--assets", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--stamp", required=True)
    args = ap.parse_args()
    assets = os.path.abspath(args.assets)
    out = os.path.abspath(args.out)
    writer = stages.Writer(out)
    stages.STAGES[args.stage](assets, writer)
    writer.finish(args.stamp)


if __name__ == "__main__":
    main()
