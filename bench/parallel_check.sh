#!/usr/bin/env bash
# How much a second thread gives: `--check TREE` (both checks) with -j 2 against -j 1.
# Target: 1.7x faster. The output of both is compared first: it must be the same bytes.
#
# Usage: bench/parallel_check.sh TREE [path/to/quillmark]
#   RUNS   timed runs of each command after two warm-up runs (default 10); medians are compared
# hyperfine is installed with apt-get when missing.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
tree=${1:?usage: bench/parallel_check.sh TREE [path/to/quillmark]}
quillmark=${2:-$repo/build/quillmark}
runs=${RUNS:-10}

[[ -x $quillmark ]] || { echo "parallel_check: no executable at $quillmark" >&2; exit 2; }
command -v hyperfine >/dev/null || apt-get install -y hyperfine >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$quillmark" --check "$tree" -j 1 >"$work/serial.out" || true
"$quillmark" --check "$tree" -j 2 >"$work/parallel.out" || true
cmp -s "$work/serial.out" "$work/parallel.out" || { echo "parallel_check: outputs differ" >&2; exit 1; }

# Exit status 1 means findings were printed, which is what the tree is for.
hyperfine -N -i --warmup 2 --runs "$runs" --export-json "$work/times.json" \
    "$quillmark --check $tree -j 1" "$quillmark --check $tree -j 2" >/dev/null
python3 - "$work/times.json" "$(tail -n 1 "$work/serial.out")" <<'PY'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
serial, parallel = (statistics.median(r["times"]) for r in results)
ratio = serial / parallel
print(f"-j 1: {serial * 1000:.1f} ms, -j 2: {parallel * 1000:.1f} ms (medians)")
print(f"-j 1 / -j 2: {ratio:.2f}x (target >= 1.7x: {'met' if ratio >= 1.7 else 'MISSED'})")
print(f"summary: {sys.argv[2]}")
PY
