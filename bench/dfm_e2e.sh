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

# Forms as the IDE writes them (bench/gen_forms.py): sizes spread from 2 KB to about 400 KB; the
# largest is the first file, so the 200-file folder holds it too.
python3 "$repo/bench/gen_forms.py" "$all" --count 2000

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
