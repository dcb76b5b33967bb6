#!/usr/bin/env bash
# What the keyboard check adds to the form checks, in paired runs: A and B alternate, so that a
# busy machine slows both alike, and the medians are compared.
#
#   dfm_bench: parse + TabOrder (A) against parse + every form check (B), CPU time of each
#              Google Benchmark run                                   target: B / A <= 1.15
#   --check TREE --tab -j 1 (A) against --check TREE --tab --keys -j 1 (B) on 1,337 generated
#              forms (bench/gen_forms.py), CPU time (user + system) of each process, with
#              --min-severity error: the generated labels give 14 times as many keyboard
#              findings as TabOrder findings, whose printing is not what is measured here
#                                                                     target: B / A <= 1.15
#
# Usage: bench/form_checks.sh [path/to/quillmark]
#   RUNS   pairs of each comparison (default 10)
#   KEEP   1: keep the generated tree (its folder is printed)
set -euo pipefail
# shellcheck source=bench/lib.sh
source "$(dirname "$0")/lib.sh"
bench_args form_checks "$@"
((${#rest[@]} == 0)) || bench_die "unknown argument: ${rest[0]}"
runs=${RUNS:-10}
dfm_bench=$(dirname "$program")/bench/dfm_bench
[[ -x $dfm_bench ]] || bench_die "no dfm_bench beside the program at $dfm_bench (build it)"

work=$(mktemp -d)
if [[ ${KEEP:-} == 1 ]]; then
    echo "Tree kept in $work"
else
    trap 'rm -rf "$work"' EXIT
fi
python3 "$bench_repo/bench/gen_forms.py" "$work/Forms" --count 1337 --seed 1337

# paired RUNS A... -- B...: alternates the two commands RUNS times and prints the median CPU time
# (user + system, in ms) of A, then of B. A dfm_bench command is timed by the benchmark itself.
paired() {
    python3 - "$@" <<'PY'
import json, os, resource, statistics, subprocess, sys
args = sys.argv[1:]
runs = int(args[0])
split = args.index("--")
commands = [args[1:split], args[split + 1:]]

def cpu_ms(command):
    if os.path.basename(command[0]) == "dfm_bench":
        out = subprocess.run(command + ["--benchmark_format=json"], capture_output=True,
                             text=True, check=True).stdout
        return json.loads(out)["benchmarks"][0]["cpu_time"]
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return 1000 * (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime)

times = [[], []]
for _ in range(runs):
    for side in (0, 1):
        times[side].append(cpu_ms(commands[side]))
print(f"{statistics.median(times[0]):.2f} {statistics.median(times[1]):.2f}")
PY
}

report() {
    local label=$1 a=$2 b=$3
    printf '  %-44s A %8.2f ms  B %8.2f ms\n' "$label" "$a" "$b"
    bench_target "  $label, B / A" "$(bench_ratio "$b" "$a")" x '<=' 1.15
}

echo "Median CPU time of $runs paired runs (A and B alternate)"
read -r a b < <(paired "$runs" "$dfm_bench" --benchmark_filter='^BM_ParseAndTabOrder$' \
    --benchmark_min_time=1 -- "$dfm_bench" --benchmark_filter='^BM_ParseAndAllFormChecks$' \
    --benchmark_min_time=1)
report "dfm_bench: parse + TabOrder / + every form check" "$a" "$b"
read -r a b < <(paired "$runs" "$program" --check "$work/Forms" --tab -j 1 --min-severity error \
    -- "$program" --check "$work/Forms" --tab --keys -j 1 --min-severity error)
report "--check --tab / --tab --keys, 1,337 forms" "$a" "$b"
