#!/usr/bin/env python3
"""Writes the tree the window benchmarks open: 2,000 sources in 20 module folders, each with
comments and string literals, a few of them misspelt, and 500 forms of ten edits, every fourth
with its TabOrder shuffled.

Usage: gen_window_tree.py FOLDER
"""
import os, random, sys
root = sys.argv[1]
rnd = random.Random(9)
words = ("the value of each field is read from the form before the record is saved and "
         "checked against its limits when the user leaves the control").split()
typos = ["recieve", "adress", "seperate", "occured", "lenght", "paramter"]
correct = ["receive", "address", "separate", "occurred", "length", "parameter"]

def sentence(n):
    picked = [rnd.choice(words) for _ in range(n)]
    if rnd.random() < 0.3:
        picked[rnd.randrange(n)] = rnd.choice(typos)
    return " ".join(picked)

for i in range(2000):
    folder = os.path.join(root, "module%02d" % (i // 100))
    os.makedirs(folder, exist_ok=True)
    lines = ['#include "Unit%04d.h"' % i, ""]
    if i == 0:
        # The project writes each word right somewhere, so its misspellings are slips of it.
        lines += ["// " + " ".join(correct), ""]
    for f in range(12):
        lines += ["// " + sentence(10), "void Function%d(int count)" % f, "{",
                  '    ShowMessage("%s");' % sentence(5), "    count += %d;" % f, "}", ""]
    with open(os.path.join(folder, "Unit%04d.cpp" % i), "w") as out:
        out.write("\n".join(lines))

for i in range(500):
    folder = os.path.join(root, "module%02d" % (i // 25))
    lines = ["object Form%d: TForm%d" % (i, i), "  Caption = '%s'" % sentence(3)]
    order = list(range(10))
    if i % 4 == 0:
        rnd.shuffle(order)
    for c in range(10):
        lines += ["  object Edit%d: TEdit" % c, "    Left = %d" % (16 + 200 * (c % 2)),
                  "    Top = %d" % (16 + 30 * (c // 2)), "    Hint = '%s'" % sentence(4),
                  "    TabOrder = %d" % order[c], "  end"]
    lines.append("end")
    with open(os.path.join(folder, "Form%04d.dfm" % i), "w") as out:
        out.write("\n".join(lines) + "\n")
