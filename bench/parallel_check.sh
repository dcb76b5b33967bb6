#!/usr/bin/env bash
# How much a second thread gives: `--check TREE` (both checks) with -j 2 against -j 1, on two
# trees:
#   a given tree (default: ../shared/real-sources/EightyOne/Source beside the checkout)
#                                                                    target: 1.7x faster
#   2,000 generated sources whose comments and string literals hold English prose with a few
#   misspellings (bench/gen_prose_tree.py)                           target: 1.8x faster
# Before timing, the outputs of -j 1 and -j 2 are compared: they must be the same bytes.
#
# Usage: bench/parallel_check.sh [path/to/quillmark] [--baseline path/to/other/quillmark]
#                                [--tree TREE | TREE]
#   RUNS   timed runs of each command after two warm-up runs (default 10); medians are compared
# hyperfine is installed with apt-get when missing.
set -euo pipefail
# shellcheck source=bench/lib.sh
source "$(dirname "$0")/lib.sh"
bench_args parallel_check "$@"
tree=$bench_repo/../shared/real-sources/EightyOne/Source
set -- "${rest[@]}"
while (($#)); do
    case $1 in
    --tree)
        (($# >= 2)) || bench_die "--tree needs a folder"
        tree=$2
        shift 2
        ;;
    *)
        [[ -d $1 ]] || bench_die "unknown argument: $1"
        tree=$1
        shift
        ;;
    esac
done
runs=${RUNS:-10}
bench_need hyperfine

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$bench_repo/bench/gen_prose_tree.py" "$work/prose" --sources 2000

declare -A parallel_ms
# measure NAME TREE TARGET: both programs on one tree.
measure() {
    local name=$1 tree=$2 target=$3 label exe serial serial_cpu parallel parallel_cpu
    echo "$name: $tree ($(find "$tree" -type f | wc -l) files)"
    while read -r label exe; do
        "$exe" --check "$tree" -j 1 >"$work/serial.out" 2>/dev/null || true
        "$exe" --check "$tree" -j 2 >"$work/parallel.out" 2>/dev/null || true
        bench_hyperfine "$work/times.json" "$runs" 2 \
            "$exe --check $tree -j 1" "$exe --check $tree -j 2"
        {
            read -r serial serial_cpu
            read -r parallel parallel_cpu
        } < <(bench_times "$work/times.json")
        echo "  $label: $exe"
        printf '    -j 1: %8.1f ms wall %8.1f ms CPU\n' "$serial" "$serial_cpu"
        printf '    -j 2: %8.1f ms wall %8.1f ms CPU\n' "$parallel" "$parallel_cpu"
        bench_target "    -j 1 / -j 2" "$(bench_ratio "$serial" "$parallel")" x '>=' "$target"
        if cmp -s "$work/serial.out" "$work/parallel.out"; then
            echo "    outputs of -j 1 and -j 2: byte-identical" \
                "($(wc -c <"$work/serial.out") bytes): PASS"
        else
            echo "    outputs of -j 1 and -j 2: DIFFER: FAIL"
            diff "$work/serial.out" "$work/parallel.out" | head -n 6 | sed 's/^/      /'
        fi
        echo "    summary: $(tail -n 1 "$work/serial.out")"
        parallel_ms[$label]=$parallel
    done < <(bench_programs)
    [[ -z $baseline ]] || echo "  -j 2, baseline / program: $(bench_ratio \
        "${parallel_ms[baseline]}" "${parallel_ms[program]}")x (above 1: the program is faster)"
}

echo "Median wall time of $runs runs and mean CPU time (user + system)"
if [[ -d $tree ]]; then
    measure "Given tree" "$(realpath "$tree")" 1.7
else
    echo "Given tree: $tree not found: not measured"
fi
measure "Generated prose tree" "$work/prose" 1.8
