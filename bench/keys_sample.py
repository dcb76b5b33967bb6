#!/usr/bin/env python3
"""Draws keyboard findings at random, repeatably, to judge them by hand: reads the JSON Lines of
`quillmark --check PATH --keys --format json` (files or standard input), keeps the Keys findings,
draws N of them with a fixed seed (all of them when there are fewer) and prints each with its
details and the lines of its form around it.

Usage: keys_sample.py [JSONL ...] [--count N] [--seed N] [--context LINES]
  --count N        findings to draw (default 20)
  --seed N         seed of the draw (default 24)
  --context LINES  lines of the form shown before and after the finding's line (default 6)
"""
import argparse, json, random, sys
from collections import Counter

parser = argparse.ArgumentParser()
parser.add_argument("inputs", nargs="*")
parser.add_argument("--count", type=int, default=20)
parser.add_argument("--seed", type=int, default=24)
parser.add_argument("--context", type=int, default=6)
args = parser.parse_args()

findings = []
for stream in [open(name, encoding="utf-8") for name in args.inputs] or [sys.stdin]:
    for line in stream:
        if line.strip():
            finding = json.loads(line)
            if finding["category"] == "Keys":
                findings.append(finding)

print("Keys findings by code:", dict(sorted(Counter(f["code"] for f in findings).items())))
drawn = random.Random(args.seed).sample(findings, min(args.count, len(findings)))
for number, finding in enumerate(drawn, 1):
    print(f"\n#{number} {finding['code']} {finding['file']}({finding['line']}): "
          f"{finding['context']}: {finding['message']}")
    if finding["details"]:
        print("  " + finding["details"].replace("\n", "\n  "))
    try:
        with open(finding["file"], encoding="utf-8", errors="replace") as form:
            lines = form.read().splitlines()
    except OSError as error:
        print(f"  (form not read: {error})")
        continue
    first = max(1, finding["line"] - args.context)
    for line in range(first, min(len(lines), finding["line"] + args.context) + 1):
        print(f"  {'>' if line == finding['line'] else ' '}{line:6} {lines[line - 1]}")
