#!/usr/bin/env bash
# Anchors the spelling speed of quillmark against two common spell checkers for source code,
# on the same tree of real C++ headers (QtCore of Debian's qt6-base-dev):
#
#   quillmark --check COPY --spell     target: >= 6x faster than codespell, >= 40x than cspell,
#   codespell COPY                     peak memory (/usr/bin/time -f %M) <= 28 MB
#   cspell 9.8 (npm), en_US
#
# Usage: bench/spell_anchor.sh [path/to/quillmark] [--baseline path/to/other/quillmark]
#   CSPELL         0: leave cspell out (it is installed with npm, which needs the registry)
#   CSPELL_PREFIX  npm prefix folder for cspell, kept between runs (default: a folder in /tmp)
#   QT_CORE_DIR    the header tree to check
#   RUNS           timed runs of each tool after one untimed warm-up round, the median counts
#                  (default 5; the machine may be shared)
# codespell and qt6-base-dev are installed with apt-get and cspell with npm when missing.
set -euo pipefail
# shellcheck source=bench/lib.sh
source "$(dirname "$0")/lib.sh"
bench_args spell_anchor "$@"
((${#rest[@]} == 0)) || bench_die "unknown argument: ${rest[0]}"
source_tree=${QT_CORE_DIR:-/usr/include/x86_64-linux-gnu/qt6/QtCore}
cspell_prefix=${CSPELL_PREFIX:-${TMPDIR:-/tmp}/quillmark-anchor-cspell-9.8}
cspell_version=9.8
runs=${RUNS:-5}

[[ -d $source_tree || -n ${QT_CORE_DIR:-} ]] ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y qt6-base-dev >/dev/null || true
[[ -d $source_tree ]] || bench_die "$source_tree not found (apt-get install qt6-base-dev)"
[[ -x /usr/bin/time ]] || bench_need /usr/bin/time time
bench_need codespell
cspell=
if [[ ${CSPELL:-1} != 0 ]]; then
    cspell=$cspell_prefix/node_modules/.bin/cspell
    if [[ ! -x $cspell ]]; then
        echo "Installing cspell@$cspell_version into $cspell_prefix ..."
        npm install --prefix "$cspell_prefix" --no-audit --no-fund "cspell@$cspell_version" \
            >/dev/null
    fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
copy=$work/QtCore
cp -r "$source_tree" "$copy"
file_count=$(find "$copy" -type f | wc -l)
byte_count=$(du -sb "$copy" | cut -f1)

# run NAME COMMAND...: one run under /usr/bin/time, keeping the output (a finding makes every
# tool here exit non-zero, so the status is not used), the peak resident memory in KB and the
# wall-clock time in nanoseconds (time reports hundredths only).
run() {
    local name=$1 start end
    shift
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$work/$name.$round.kb" "$@" >"$work/$name.out" 2>"$work/$name.err" ||
        true
    end=$(date +%s%N)
    ((round == 0)) || echo $((end - start)) >>"$work/$name.ns"
}

# The median run of NAME, in seconds.
elapsed() {
    sort -n "$work/$1.ns" | awk '{ t[NR] = $1 } END {
        m = (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2; printf "%.3f", m / 1e9 }'
}

# The largest peak resident memory of the runs of NAME, in MB.
peak_mb() {
    tail -q -n 1 "$work/$1".*.kb | sort -n | tail -n 1 | awk '{ printf "%.1f", $1 / 1024 }'
}

# The tools take turns, so that a passing load on the machine does not favour one of them. Round 0
# warms the caches and is not counted.
for ((round = 0; round <= runs; round++)); do
    run program "$program" --check "$copy" --spell
    [[ -z $baseline ]] || run baseline "$baseline" --check "$copy" --spell
    run codespell codespell "$copy"
    # cspell leaves out files outside its root folder, the current one by default.
    [[ -z $cspell ]] || (cd "$work" && run cspell "$cspell" --no-progress --no-summary \
        --no-cache --locale en-US "QtCore/**")
done

quillmark_findings() { grep -cE '^.+\([0-9]+\): \[' "$work/$1.out" || true; }

echo "Tree: $source_tree ($file_count files, $byte_count bytes); median of $runs runs"
printf '%-10s %9s %10s\n' tool seconds findings
printf '%-10s %9s %10s\n' program "$(elapsed program)" "$(quillmark_findings program)"
[[ -z $baseline ]] ||
    printf '%-10s %9s %10s\n' baseline "$(elapsed baseline)" "$(quillmark_findings baseline)"
printf '%-10s %9s %10s\n' codespell "$(elapsed codespell)" \
    "$(grep -cE '^.+:[0-9]+: ' "$work/codespell.out" || true)"
[[ -z $cspell ]] || printf '%-10s %9s %10s\n' cspell "$(elapsed cspell)" \
    "$(grep -c 'Unknown word' "$work/cspell.out" || true)"

while read -r label exe; do
    echo "$label: $exe"
    seconds=$(elapsed "$label")
    bench_target "  codespell / $label" "$(bench_ratio "$(elapsed codespell)" "$seconds")" x '>=' 6
    [[ -z $cspell ]] ||
        bench_target "  cspell / $label" "$(bench_ratio "$(elapsed cspell)" "$seconds")" x '>=' 40
    bench_target "  peak memory" "$(peak_mb "$label")" " MB" '<=' 28
    echo "  summary: $(tail -n 1 "$work/$label.out")"
done < <(bench_programs)
[[ -n $cspell ]] || echo "cspell: left out (CSPELL=0)"
[[ -z $baseline ]] || echo "baseline / program: $(bench_ratio "$(elapsed baseline)" \
    "$(elapsed program)")x (above 1: the program is faster)"
