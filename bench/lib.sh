# shellcheck shell=bash
# Helpers shared by the bench scripts; source it after `set -euo pipefail`:
#
#   source "$(dirname "$0")/lib.sh"
#   bench_args NAME "$@"   # sets program, baseline and rest (the arguments left over)
#
# Every script that uses it takes the program to measure (default build/quillmark) and, with
# `--baseline PATH`, a second program measured the same way for comparison. The scripts print
# their figures with a target and PASS or FAIL, and exit 0 whatever the figures: they measure,
# they do not test. Only a run that cannot be done (no program, a bad argument) exits 2.

bench_repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

bench_die() {
    echo "$bench_name: $*" >&2
    exit 2
}

# bench_args NAME ARGS...: the first argument that is no option and no folder is the program,
# `--baseline PATH` (or `--baseline=PATH`) the program to compare with; anything else is left in
# rest for the script. Both programs are made absolute paths and must be executable.
bench_args() {
    bench_name=$1
    shift
    program='' baseline='' rest=()
    while (($#)); do
        case $1 in
        --baseline)
            (($# >= 2)) || bench_die "--baseline needs the path of a program"
            baseline=$2
            shift 2
            ;;
        --baseline=*)
            baseline=${1#*=}
            shift
            ;;
        *)
            if [[ -z $program && $1 != -* && ! -d $1 ]]; then
                program=$1
            else
                rest+=("$1")
            fi
            shift
            ;;
        esac
    done
    program=${program:-$bench_repo/build/quillmark}
    [[ -x $program ]] || bench_die "no executable at $program (build it, or pass its path)"
    program=$(realpath "$program")
    if [[ -n $baseline ]]; then
        [[ -x $baseline ]] || bench_die "no executable at $baseline (--baseline)"
        baseline=$(realpath "$baseline")
    fi
}

# The programs to measure, each as "label path": the program, then the baseline if one was given.
bench_programs() {
    echo "program $program"
    [[ -z $baseline ]] || echo "baseline $baseline"
}

# bench_need COMMAND [PACKAGE]: installs the Debian package (default: named as the command) when
# the command is missing.
bench_need() {
    command -v "$1" >/dev/null && return
    echo "$bench_name: installing ${2:-$1} ..." >&2
    DEBIAN_FRONTEND=noninteractive apt-get install -y "${2:-$1}" >/dev/null ||
        bench_die "cannot install ${2:-$1}"
}

# bench_hyperfine JSON RUNS WARMUP COMMAND...: medians for the figures, programs run without a
# shell. Exit status 1 means findings were printed, which is what the trees are for, so failing
# runs are not refused (and hyperfine's warnings about them are not shown).
bench_hyperfine() {
    local json=$1 runs=$2 warmup=$3
    shift 3
    hyperfine -N -i --style none --warmup "$warmup" --runs "$runs" --export-json "$json" "$@" \
        >/dev/null 2>"$json.err" || { cat "$json.err" >&2; bench_die "hyperfine failed"; }
}

# bench_times JSON: one line per command of a hyperfine export, in its order: the median wall
# time and the mean CPU time (user + system), both in milliseconds.
bench_times() {
    python3 - "$1" <<'PY'
import json, statistics, sys
for r in json.load(open(sys.argv[1]))["results"]:
    print(f"{statistics.median(r['times']) * 1000:.3f} {(r['user'] + r['system']) * 1000:.3f}")
PY
}

# bench_ratio A B: A / B with two decimals (0 when B is 0).
bench_ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? a / b : 0 }'
}

# bench_verdict VALUE OP TARGET: PASS or FAIL, OP one of >= <= > <.
bench_verdict() {
    awk -v v="$1" -v op="$2" -v t="$3" 'BEGIN {
        ok = (op == ">=") ? v >= t : (op == "<=") ? v <= t : (op == ">") ? v > t : v < t
        print ok ? "PASS" : "FAIL" }'
}

# bench_target LABEL VALUE UNIT OP TARGET: one line "LABEL: VALUE UNIT (target OP TARGET UNIT):
# PASS|FAIL".
bench_target() {
    printf '%s: %s%s (target %s %s%s): %s\n' "$1" "$2" "$3" "$4" "$5" "$3" \
        "$(bench_verdict "$2" "$4" "$5")"
}
