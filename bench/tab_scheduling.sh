#!/usr/bin/env bash
# The TabOrder check on a tree shaped like a large C++Builder project: 7,678 files, of which
# 1,337 are text forms (bench/gen_forms.py: containers and controls with TabOrder, Left and Top)
# and 6,341 are C++ sources with comments and strings (bench/gen_prose_tree.py).
#
#   --check TREE --tab -j 2 against -j 1          target: -j 2 at least as fast (ratio >= 1)
#   --check TREE --tab against the same tree without its sources (both -j 2)
#                                                 target: within 1.1x (sources cost about nothing)
#
# The wall time (median) and the CPU time (user + system, mean) of each run are reported: CPU
# time about equal to the wall time means that one core did the work. The outputs of -j 1 and
# -j 2 must be the same bytes.
#
# Usage: bench/tab_scheduling.sh [path/to/quillmark] [--baseline path/to/other/quillmark]
#   RUNS   timed runs of each command after one warm-up run (default 10); medians are compared
#   KEEP   1: keep the generated trees (their folder is printed)
# hyperfine is installed with apt-get when missing.
set -euo pipefail
# shellcheck source=bench/lib.sh
source "$(dirname "$0")/lib.sh"
bench_args tab_scheduling "$@"
((${#rest[@]} == 0)) || bench_die "unknown argument: ${rest[0]}"
runs=${RUNS:-10}
bench_need hyperfine

work=$(mktemp -d)
if [[ ${KEEP:-} == 1 ]]; then
    echo "Trees kept in $work"
else
    trap 'rm -rf "$work"' EXIT
fi
tree=$work/project
forms_only=$work/forms-only
python3 "$bench_repo/bench/gen_forms.py" "$tree/Forms" --count 1337 --seed 1337
python3 "$bench_repo/bench/gen_prose_tree.py" "$tree/Source" --sources 6341 --seed 6341
mkdir "$forms_only"
cp -al "$tree/Forms" "$forms_only/Forms"
echo "Tree: $(find "$tree" -type f | wc -l) files ($(find "$tree/Forms" -type f | wc -l) forms," \
    "$(du -sm --apparent-size "$tree/Forms" | cut -f1) MB; $(find "$tree/Source" -type f | wc -l)" \
    "sources, $(du -sm --apparent-size "$tree/Source" | cut -f1) MB)"
echo "Median wall time of $runs runs and mean CPU time (user + system)"

declare -A parallel_ms
while read -r label exe; do
    "$exe" --check "$tree" --tab -j 1 >"$work/serial.out" 2>/dev/null || true
    "$exe" --check "$tree" --tab -j 2 >"$work/parallel.out" 2>/dev/null || true
    bench_hyperfine "$work/times.json" "$runs" 1 "$exe --check $tree --tab -j 1" \
        "$exe --check $tree --tab -j 2" "$exe --check $forms_only --tab -j 2"
    {
        read -r serial serial_cpu
        read -r parallel parallel_cpu
        read -r forms forms_cpu
    } < <(bench_times "$work/times.json")
    echo "$label: $exe"
    row() {
        printf '  %-30s %8.1f ms wall %8.1f ms CPU (%s cores busy)\n' "$1" "$2" "$3" \
            "$(bench_ratio "$3" "$2")"
    }
    row "tree, -j 1" "$serial" "$serial_cpu"
    row "tree, -j 2" "$parallel" "$parallel_cpu"
    row "forms only, -j 2" "$forms" "$forms_cpu"
    bench_target "  -j 1 / -j 2" "$(bench_ratio "$serial" "$parallel")" x '>=' 1
    bench_target "  tree / forms only" "$(bench_ratio "$parallel" "$forms")" x '<=' 1.1
    if cmp -s "$work/serial.out" "$work/parallel.out"; then
        echo "  outputs of -j 1 and -j 2: byte-identical ($(wc -c <"$work/serial.out") bytes): PASS"
    else
        echo "  outputs of -j 1 and -j 2: DIFFER: FAIL"
    fi
    echo "  summary: $(tail -n 1 "$work/serial.out")"
    parallel_ms[$label]=$parallel
done < <(bench_programs)

[[ -z $baseline ]] || echo "-j 2, baseline / program: $(bench_ratio "${parallel_ms[baseline]}" \
    "${parallel_ms[program]}")x (above 1: the program is faster)"
