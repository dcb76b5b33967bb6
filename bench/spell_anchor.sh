#!/usr/bin/env bash
# Anchors the spelling speed of quillmark against two common spell checkers for source code,
# on the same tree of real C++ headers (QtCore of Debian's qt6-base-dev):
#
#   quillmark --check COPY --spell     target: >= 5x faster than codespell, >= 40x than cspell,
#   codespell COPY                     peak memory < 40 MB
#   cspell 9.8 (npm), en_US
#
# Usage: bench/spell_anchor.sh [path/to/quillmark]
#   QUILLMARK      the executable, when not given as argument (default: build/quillmark)
#   CSPELL_PREFIX  npm prefix folder for cspell, kept between runs (default: a folder in /tmp)
#   QT_CORE_DIR    the header tree to check
#   RUNS           timed runs of each tool after one untimed warm-up round, the median counts
#                  (default 5; the machine may be shared)
# codespell is installed with apt-get and cspell with npm when missing.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
quillmark=${1:-${QUILLMARK:-$repo/build/quillmark}}
source_tree=${QT_CORE_DIR:-/usr/include/x86_64-linux-gnu/qt6/QtCore}
cspell_prefix=${CSPELL_PREFIX:-${TMPDIR:-/tmp}/quillmark-anchor-cspell-9.8}
cspell_version=9.8
runs=${RUNS:-5}

die() {
    echo "spell_anchor: $*" >&2
    exit 2
}

[[ -x $quillmark ]] || die "no executable at $quillmark (build it, or pass its path)"
[[ -d $source_tree ]] || die "$source_tree not found (apt-get install qt6-base-dev)"
[[ -x /usr/bin/time ]] || apt-get install -y time >/dev/null
command -v codespell >/dev/null || apt-get install -y codespell >/dev/null
cspell=$cspell_prefix/node_modules/.bin/cspell
if [[ ! -x $cspell ]]; then
    echo "Installing cspell@$cspell_version into $cspell_prefix ..."
    npm install --prefix "$cspell_prefix" --no-audit --no-fund "cspell@$cspell_version" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy=$work/QtCore
cp -r "$source_tree" "$copy"
file_count=$(find "$copy" -type f | wc -l)
byte_count=$(du -sb "$copy" | cut -f1)

# run NAME COMMAND...: one run under /usr/bin/time -v, keeping the output (a finding makes every
# tool here exit non-zero, so the status is not used) and the wall-clock time in nanoseconds
# (time -v reports hundredths only).
run() {
    local name=$1 start end
    shift
    start=$(date +%s%N)
    /usr/bin/time -v -o "$work/$name.$round.time" "$@" >"$work/$name.out" 2>"$work/$name.err" ||
        true
    end=$(date +%s%N)
    ((round == 0)) || echo $((end - start)) >>"$work/$name.ns"
}

# The median run of NAME, in seconds.
elapsed() {
    sort -n "$work/$1.ns" | awk '{ t[NR] = $1 } END {
        m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.3f", m / 1e9 }'
}

# The largest peak resident memory of the runs of NAME, in kilobytes.
peak_kb() {
    sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/$1".*.time | sort -n | tail -n 1
}

# The tools take turns, so that a passing load on the machine does not favour one of them. Round 0
# warms the caches and is not counted.
for ((round = 0; round <= runs; round++)); do
    run quillmark "$quillmark" --check "$copy" --spell
    run codespell codespell "$copy"
    # cspell leaves out files outside its root folder, the current one by default.
    (cd "$work" && run cspell "$cspell" --no-progress --no-summary --no-cache --locale en-US \
        "QtCore/**")
done

quillmark_findings=$(grep -cE '^.+\([0-9]+\): \[' "$work/quillmark.out" || true)
codespell_findings=$(grep -cE '^.+:[0-9]+: ' "$work/codespell.out" || true)
cspell_findings=$(grep -c 'Unknown word' "$work/cspell.out" || true)

t_quillmark=$(elapsed quillmark)
t_codespell=$(elapsed codespell)
t_cspell=$(elapsed cspell)
peak_mb=$(awk -v kb="$(peak_kb quillmark)" 'BEGIN { printf "%.1f", kb / 1024 }')

verdict() { awk -v v="$1" -v t="$2" -v op="$3" 'BEGIN {
    ok = (op == ">=") ? v >= t : v < t; print ok ? "met" : "MISSED" }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b > 0) ? a / b : 0 }'; }

r_codespell=$(ratio "$t_codespell" "$t_quillmark")
r_cspell=$(ratio "$t_cspell" "$t_quillmark")

echo "Tree: $source_tree ($file_count files, $byte_count bytes); median of $runs runs"
printf '%-10s %9s %10s\n' tool seconds findings
printf '%-10s %9s %10s\n' quillmark "$t_quillmark" "$quillmark_findings"
printf '%-10s %9s %10s\n' codespell "$t_codespell" "$codespell_findings"
printf '%-10s %9s %10s\n' cspell "$t_cspell" "$cspell_findings"
echo "codespell / quillmark: ${r_codespell}x (target >= 5x: $(verdict "$r_codespell" 5 '>='))"
echo "cspell / quillmark:    ${r_cspell}x (target >= 40x: $(verdict "$r_cspell" 40 '>='))"
echo "quillmark peak memory: ${peak_mb} MB (target < 40 MB: $(verdict "$peak_mb" 40 '<'))"
echo "quillmark summary: $(tail -n 1 "$work/quillmark.out")"
