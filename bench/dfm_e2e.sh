#!/usr/bin/env bash
# End-to-end timing of the TabOrder check over a folder of 2,000 generated form files (about
# 50 MB), compared with merely reading the same files with cat, and the peak memory of the check
# for 200 and for 2,000 of those files. Peak memory should follow the largest form, not the
# number of forms, since each tree is freed before the next file is read.
#
# Usage: bench/dfm_e2e.sh [path/to/quillmark]   (default: build/quillmark of this checkout)
# Set KEEP=1 to keep the generated folder.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
quillmark=${1:-$repo/build/quillmark}
if [[ ! -x $quillmark ]]; then
    echo "quillmark executable not found: $quillmark" >&2
    exit 2
fi
if [[ ! -x /usr/bin/time ]]; then
    echo "/usr/bin/time (GNU time) is needed for the memory figures" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/dfm_e2e.XXXXXX")
if [[ -z ${KEEP:-} ]]; then
    trap 'rm -rf "$work"' EXIT
fi
all=$work/forms2000
few=$work/forms200
mkdir -p "$all" "$few"

# Forms as the IDE writes them: CR LF line ends, nested panels and group boxes with labelled
# edits, combo boxes with item lists, check boxes with hints, buttons with glyph data, grids
# with column collections. Sizes spread from 2 KB to about 400 KB; the largest is the first
# file, so the 200-file folder holds it too.
python3 - "$all" <<'PYTHON'
import os, random, sys

folder = sys.argv[1]
rnd = random.Random(2024)
count = 2000
sizes = [400_000] + [int(min(300_000, max(2_000, rnd.lognormvariate(9.6, 0.7))))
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

for index, size in enumerate(sizes):
    with open(os.path.join(folder, f"form{index:04d}.dfm"), "w", newline="") as out:
        out.write(Form().text(size))
PYTHON

for ((i = 0; i < 200; ++i)); do
    cp "$all/form$(printf %04d $i).dfm" "$few/"
done

total_bytes=$(cat "$all"/*.dfm | wc -c)
largest_bytes=$(wc -c "$all"/*.dfm | sort -n | tail -2 | head -1 | awk '{print $1}')

now() { date +%s.%N; }
seconds() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
# Peak resident memory of a --check run, in KB.
peak_rss() {
    /usr/bin/time -v -o "$work/time.txt" "$quillmark" --check "$1" --tab >/dev/null || true
    awk -F': ' '/Maximum resident set size/ { print $2 }' "$work/time.txt"
}

# Read everything once so that both timed runs find the files in the page cache.
cat "$all"/*.dfm >/dev/null

start=$(now)
cat "$all"/*.dfm >/dev/null
cat_seconds=$(seconds "$start" "$(now)")

start=$(now)
"$quillmark" --check "$all" --tab >"$work/findings.txt" || true
check_seconds=$(seconds "$start" "$(now)")

mkdir -p "$work/largest"
cp "$all/form0000.dfm" "$work/largest/"
rss_one=$(peak_rss "$work/largest")
rss_few=$(peak_rss "$few")
rss_all=$(peak_rss "$all")

awk -v files=2000 -v total="$total_bytes" -v largest="$largest_bytes" \
    -v cat_s="$cat_seconds" -v check_s="$check_seconds" \
    -v rss_one="$rss_one" -v rss_few="$rss_few" -v rss_all="$rss_all" -v summary="$(tail -1 "$work/findings.txt")" '
BEGIN {
    printf "forms:        %d files, %.1f MB, largest %.0f KB\n", files, total / 1048576, largest / 1024
    printf "cat:          %.3f s\n", cat_s
    printf "quillmark:    %.3f s  (--check --tab, %.1f MB/s)\n", check_s, total / 1048576 / check_s
    printf "ratio:        %.1fx cat (target: at most 6x)\n", (cat_s > 0 ? check_s / cat_s : 0)
    printf "summary:      %s\n", summary
    printf "peak RSS:     %.1f MB for the largest form alone, %.1f MB for 200 files, %.1f MB for 2000 files\n", rss_one / 1024, rss_few / 1024, rss_all / 1024
}'
