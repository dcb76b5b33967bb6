#!/usr/bin/env bash
# What a run costs before any work, each a new process: `--check` on an empty folder against
# /bin/true, and `--check` on one source file holding one comment (which loads the dictionaries)
# against the empty folder. Target: the one source file within 3x of the empty folder. The wall
# time (median) and the CPU time (user + system, mean) of each run are reported.
#
# Usage: bench/startup.sh [path/to/quillmark] [--baseline path/to/other/quillmark]
#   RUNS   timed runs of each command after three warm-up runs (default 20)
# hyperfine is installed with apt-get when missing.
set -euo pipefail
# shellcheck source=bench/lib.sh
source "$(dirname "$0")/lib.sh"
bench_args startup "$@"
((${#rest[@]} == 0)) || bench_die "unknown argument: ${rest[0]}"
runs=${RUNS:-20}
bench_need hyperfine

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/empty" "$work/one"
echo '// One comment to spell.' >"$work/one/a.cpp"

declare -A one_wall one_cpu
echo "Start-up, median wall time of $runs runs and mean CPU time (user + system)"
while read -r label exe; do
    bench_hyperfine "$work/$label.json" "$runs" 3 /bin/true \
        "$exe --check $work/empty" "$exe --check $work/one/a.cpp"
    {
        read -r true_ms true_cpu
        read -r empty_ms empty_cpu
        read -r one_ms one_cpu
    } < <(bench_times "$work/$label.json")
    echo "$label: $exe"
    printf '  %-34s %8.1f ms wall %8.1f ms CPU\n' /bin/true "$true_ms" "$true_cpu" \
        "--check empty folder" "$empty_ms" "$empty_cpu" \
        "--check one source, one comment" "$one_ms" "$one_cpu"
    printf '  empty folder / /bin/true: %sx (no target)\n' "$(bench_ratio "$empty_ms" "$true_ms")"
    bench_target "  one source / empty folder, wall" "$(bench_ratio "$one_ms" "$empty_ms")" x '<=' 3
    printf '  one source / empty folder, CPU: %sx\n' "$(bench_ratio "$one_cpu" "$empty_cpu")"
    one_wall[$label]=$one_ms one_cpu[$label]=$one_cpu
    echo "  summary: $("$exe" --check "$work/one/a.cpp" | tail -n 1)"
done < <(bench_programs)

if [[ -n $baseline ]]; then
    echo "One source, baseline / program:" \
        "$(bench_ratio "${one_wall[baseline]}" "${one_wall[program]}")x wall," \
        "$(bench_ratio "${one_cpu[baseline]}" "${one_cpu[program]}")x CPU" \
        "(above 1: the program is faster)"
fi
