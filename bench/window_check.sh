#!/usr/bin/env bash
# The window against the command line: one check over a generated tree of 2,000 sources and
# 500 forms, run from the main window with its tab on screen (build/ui_check_bench, offscreen),
# against `quillmark --check TREE --tab` and `--spell` on the same tree. Target: within 1.5x.
# Also the longest the window's event loop waits during Run all checks, a sort, a filter and a
# run cancelled at its first progress report. Target: 100 ms.
#
# Usage: bench/window_check.sh [build folder]   (default: build)
#   RUNS   timed runs of each command line after one warm-up run (default 5); medians compared
# hyperfine is installed with apt-get when missing.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$repo/build}
runs=${RUNS:-5}
for exe in quillmark ui_check_bench; do
  [[ -x $build/$exe ]] || { echo "window_check: no $exe in $build (build with scripts/build.sh)" >&2; exit 2; }
done
command -v hyperfine >/dev/null || apt-get install -y hyperfine >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/tree

python3 "$repo/bench/gen_window_tree.py" "$tree"

qm=$build/quillmark
hyperfine -N -i --warmup 1 --runs "$runs" --export-json "$work/cli.json" \
    "$qm --check $tree --tab" "$qm --check $tree --spell" >/dev/null
QM_BENCH_TREE=$tree "$build/ui_check_bench" --benchmark_format=json \
    --benchmark_out="$work/window.json" >/dev/null 2>&1

python3 - "$work/cli.json" "$work/window.json" <<'PY'
import json, statistics, sys
cli = [statistics.median(r["times"]) * 1000 for r in json.load(open(sys.argv[1]))["results"]]
every = [b for b in json.load(open(sys.argv[2]))["benchmarks"] if b.get("run_type") == "iteration"]
runs = [b for b in every if "worst_delay_ms" not in b]
window = [b["real_time"] for b in runs]
for b in every:
    if "worst_delay_ms" in b:
        delay = b["worst_delay_ms"]
        print(f"Event loop during Run all checks, sort, filter and a cancelled run: worst delay "
              f"{delay:.0f} ms (target <= 100 ms: {'met' if delay <= 100 else 'MISSED'})")
for name, c, w, b in zip(("TabOrder", "Spelling"), cli, window, runs):
    ratio = w / c
    print(f"{name}: window {w:.0f} ms ({b['findings']:.0f} findings, {b['files']:.0f} files), "
          f"--check {c:.0f} ms: {ratio:.2f}x (target <= 1.5x: {'met' if ratio <= 1.5 else 'MISSED'})")
PY
