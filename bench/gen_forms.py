#!/usr/bin/env python3
"""Writes text forms as the IDE writes them: CR LF line ends, nested panels and group boxes with
labelled edits, combo boxes with item lists, check boxes with hints, buttons with glyph data,
grids with column collections, each control with Left, Top and TabOrder (now and then a TabOrder
out of step). Sizes spread from 2 KB to about 300 KB, and the first form is the largest. The
output depends only on the arguments (fixed seed).

Usage: gen_forms.py FOLDER [--count N] [--largest BYTES] [--seed N]
  --count N         forms to write, form0000.dfm, form0001.dfm, ... (default 2000)
  --largest BYTES   size of the first form (default 400000)
  --seed N          seed of the generator (default 2024)
"""
import argparse, os, random

parser = argparse.ArgumentParser()
parser.add_argument("folder")
parser.add_argument("--count", type=int, default=2000)
parser.add_argument("--largest", type=int, default=400_000)
parser.add_argument("--seed", type=int, default=2024)
args = parser.parse_args()
folder = args.folder
rnd = random.Random(args.seed)
count = args.count
sizes = [args.largest] + [int(min(300_000, max(2_000, rnd.lognormvariate(9.6, 0.7))))
                          for _ in range(count - 1)]

class Form:
    def __init__(self):
        self.lines = []
        self.counter = 0

    def line(self, indent, text):
        self.lines.append("  " * indent + text)

    def name(self, prefix):
        self.counter += 1
        return f"{prefix}{self.counter}"

    def begin(self, indent, name, cls, left, top, width, height):
        self.line(indent, f"object {name}: {cls}")
        for key, value in (("Left", left), ("Top", top), ("Width", width), ("Height", height)):
            self.line(indent + 1, f"{key} = {value}")

    def control(self, indent, row, tab_order):
        top = 16 + row * 26 + rnd.randint(0, 3)
        self.begin(indent, self.name("lblField"), "TLabel", 12, top + 4, 80, 13)
        self.line(indent + 1, f"Caption = '&Field {row}:'")
        self.line(indent, "end")
        kind = rnd.randint(0, 4)
        if kind == 0:
            self.begin(indent, self.name("edValue"), "TEdit", 100, top, 200, 21)
            self.line(indent + 1, f"TabOrder = {tab_order}")
            self.line(indent + 1, "Text = 'Default text for the field'")
        elif kind == 1:
            self.begin(indent, self.name("cbChoice"), "TComboBox", 100, top, 160, 21)
            self.line(indent + 1, "Style = csDropDownList")
            self.line(indent + 1, "Items.Strings = (")
            self.line(indent + 2, "'First choice'")
            self.line(indent + 2, "'Second choice, which is ' +")
            self.line(indent + 3, "'longer'")
            self.line(indent + 2, "'Third'#9'choice')")
            self.line(indent + 1, f"TabOrder = {tab_order}")
        elif kind == 2:
            self.begin(indent, self.name("chkOption"), "TCheckBox", 320, top, 180, 17)
            self.line(indent + 1, "Hint = 'Switches the option on'#13#10'for every record'")
            self.line(indent + 1, "Caption = 'Enable this option'")
            self.line(indent + 1, f"TabOrder = {tab_order}")
        elif kind == 3:
            self.begin(indent, self.name("btnAction"), "TBitBtn", 500, top, 75, 25)
            self.line(indent + 1, "Anchors = [akTop, akRight]")
            self.line(indent + 1, "Caption = '&Apply'")
            self.line(indent + 1, f"TabOrder = {tab_order}")
            self.line(indent + 1, "Glyph.Data = {")
            for _ in range(8):
                self.line(indent + 2, "76010000424D7601000000000000760000002800000020000000100000000100")
            self.line(indent + 2, "0400000000000001000012}")
        else:
            self.begin(indent, self.name("grdRecords"), "TDBGrid", 100, top, 400, 120)
            self.line(indent + 1, "Options = [dgTitles, dgIndicator, dgColumnResize, dgTabs]")
            self.line(indent + 1, f"TabOrder = {tab_order}")
            self.line(indent + 1, "Columns = <")
            for field in ("NAME", "CITY", "PHONE"):
                self.line(indent + 2, "item")
                self.line(indent + 3, f"FieldName = '{field}'")
                self.line(indent + 3, "Width = 120")
                self.line(indent + 2, "end")
            self.lines[-1] += ">"
        self.line(indent, "end")

    def container(self, indent, name, depth, tab_order):
        cls = "TPanel" if depth % 2 else "TGroupBox"
        self.begin(indent, name, cls, 8, 8 + tab_order * 130, 600, 120)
        self.line(indent + 1, f"Caption = ' {name} '")
        self.line(indent + 1, f"TabOrder = {tab_order}")
        controls = rnd.randint(6, 14)
        for i in range(controls):
            self.control(indent + 1, i, i + 1 if rnd.randint(0, 59) == 0 else i)
        if depth < 2:
            for i in range(rnd.randint(0, 1)):
                self.container(indent + 1, self.name("pnlDetail"), depth + 1, controls + i)
        self.line(indent, "end")

    def text(self, size):
        self.line(0, "object frmMain: TfrmMain")
        self.line(1, "Caption = 'Customer records'")
        self.line(1, "Font.Name = 'MS Sans Serif'")
        section = 0
        while sum(len(l) + 2 for l in self.lines) < size:
            self.container(1, f"grpSection{section}", 0, section)
            section += 1
        self.line(0, "end")
        return "\r\n".join(self.lines) + "\r\n"

os.makedirs(folder, exist_ok=True)
for index, size in enumerate(sizes):
    with open(os.path.join(folder, f"form{index:04d}.dfm"), "w", newline="") as out:
        out.write(Form().text(size))
